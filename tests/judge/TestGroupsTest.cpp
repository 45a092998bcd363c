/*
 * Checks how point groups are parsed from text, scored against test verdicts and turned into lines
 * for the pupil. The scoring tests build a list of test cases and a list of results in the same
 * order, then pass both to the scorer with the parsed groups. Without groups the scorer falls back
 * to one point per task test. Nothing is compiled or run here, since the verdicts are given
 * directly.
 */
#include "judge/TestGroups.h"

#include <gtest/gtest.h>

namespace {

QList<TestCase> testsNamed(const QStringList& names) {
    QList<TestCase> tests;
    for (const QString& name : names)
        tests << TestCase{name, "/t/" + name, "/t/" + name + ".a"};
    return tests;
}

// Results are matched to tests by position, so the list must follow the order of the test names.
// Fields other than the verdict keep their defaults.
QList<TestResult> verdicts(std::initializer_list<Verdict> list) {
    QList<TestResult> results;
    for (Verdict v : list) {
        TestResult r;
        r.verdict = v;
        results << r;
    }
    return results;
}

TEST(TestGroupsTest, GroupsAreReadAsTheTeacherWritesThem) {
    // Both a hyphen and an en dash are accepted, with blanks around the parts. The label keeps the
    // leading zeros as typed but has an en dash and no blanks: " 05 – 10 :  0 " gives 5, 10 and
    // "05–10". Zero points are allowed.
    const struct {
        const char* text;
        int first, last, points;
        const char* label;
    } good[] = {
        {"01-03 : 30", 1, 3, 30, "01–03"},
        {"4:10", 4, 4, 10, "4"},
        {" 05 – 10 :  0 ", 5, 10, 0, "05–10"},
    };
    for (const auto& g : good) {
        const std::optional<TestGroup> group = TestGroups::Parse(QString::fromUtf8(g.text));
        ASSERT_TRUE(group) << g.text;
        EXPECT_EQ(group->first, g.first) << g.text;
        EXPECT_EQ(group->last, g.last) << g.text;
        EXPECT_EQ(group->points, g.points) << g.text;
        EXPECT_EQ(group->label, QString::fromUtf8(g.label)) << g.text;
    }
    // Refused are a range without points, a reversed range, letters, negative points, trailing
    // words, empty text, points without a range and a number of points that is too large.
    for (const char* bad : {"01-03", "03-01 : 5", "a-b : 3", "1-3 : -5", "1-3 : 30 баллов", "",
                            ": 30", "1-3 : 1000000"})
        EXPECT_FALSE(TestGroups::Parse(QString::fromUtf8(bad))) << bad;
}

TEST(TestGroupsTest, AGroupEarnsItsPointsOnlyWhenAllItsTestsPass) {
    const QList<TestGroup> groups = {*TestGroups::Parse("01-03 : 30"),
                                     *TestGroups::Parse("04-05 : 70")};
    QList<TestCase> tests = testsNamed({"01", "02", "03", "04", "05", "06"});
    // 06 lies outside every group: it gives nothing, passed or not.
    const Scoring scoring =
        TestGroups::Score(groups, tests,
                          verdicts({Verdict::Ok, Verdict::Ok, Verdict::Ok, Verdict::Ok,
                                    Verdict::WrongAnswer, Verdict::Ok}));
    ASSERT_EQ(scoring.groups.size(), 2);
    // Group 01–03 passes 3 of 3 and earns 30; group 04–05 passes 1 of 2 and earns 0, not half of
    // 70. The maximum is still 30 + 70 = 100.
    EXPECT_EQ(scoring.groups[0].passed, 3);
    EXPECT_EQ(scoring.groups[0].earned, 30);
    EXPECT_EQ(scoring.groups[1].tests, 2);
    EXPECT_EQ(scoring.groups[1].passed, 1);
    EXPECT_EQ(scoring.groups[1].earned, 0);
    EXPECT_EQ(scoring.points, 30);
    EXPECT_EQ(scoring.maxPoints, 100);
    const QStringList lines = TestGroups::Lines(scoring);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], "Группа 01–03: пройдено 3 из 3 — 30 из 30 баллов");
    EXPECT_EQ(lines[1], "Группа 04–05: пройдено 1 из 2 — 0 из 70 баллов");
    EXPECT_EQ(lines[2], "Баллы: 30 из 100. Баллы за группу даются, только если пройдены все её "
                        "тесты.");
}

TEST(TestGroupsTest, WithoutGroupsEachTaskTestGivesOnePointAndOwnTestsNothing) {
    QList<TestCase> tests = testsNamed({"1", "2", "3", "4"});
    // Test 4 passes but is the pupil's own, so it adds to neither figure: 1 and 3 pass out of 1 to
    // 3, which is 2 of 3.
    tests[3].own = true;
    const Scoring scoring = TestGroups::Score(
        {}, tests, verdicts({Verdict::Ok, Verdict::TimeLimit, Verdict::Ok, Verdict::Ok}));
    EXPECT_EQ(scoring.points, 2);
    EXPECT_EQ(scoring.maxPoints, 3);
    EXPECT_TRUE(TestGroups::Lines(scoring).isEmpty());
}

TEST(TestGroupsTest, AGroupWithoutTestsOrWithAnOwnTestPassedEarnsNothing) {
    // The pupil's own test 02 may pass: the group still lacks the task's test 01.
    QList<TestCase> tests = testsNamed({"01", "02"});
    tests[1].own = true;
    const Scoring scoring =
        TestGroups::Score({*TestGroups::Parse("01-02 : 50"), *TestGroups::Parse("07-09 : 50")},
                          tests, verdicts({Verdict::WrongAnswer, Verdict::Ok}));
    EXPECT_EQ(scoring.groups[0].tests, 1);
    EXPECT_EQ(scoring.groups[0].earned, 0);
    // No test falls in 07–09. Zero passed out of zero must not count as all passed, or an empty
    // group would give away its 50 points.
    EXPECT_EQ(scoring.groups[1].tests, 0);
    EXPECT_EQ(scoring.groups[1].earned, 0);
    EXPECT_EQ(scoring.points, 0);
}

} // namespace
