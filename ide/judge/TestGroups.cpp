/*
 * Turns the teacher's lines about test groups into points. Parse reads one line into a TestGroup,
 * Score matches tests to groups by number through TestGroup::holds and adds up what was earned,
 * and Lines writes the outcome as text. Tests and results are matched by position, so both lists
 * must keep the same order.
 */
#include "judge/TestGroups.h"

#include "judge/JudgeTexts.h"

#include <QRegularExpression>

namespace {

// The number a test's name spells: "01" and "1" are the same test.
std::optional<int> testNumber(const QString& name) {
    bool ok = false;
    // toInt fails for a name beyond the range of int; such a test belongs to no group.
    const int n = name.toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

constexpr int kMaxPoints = 100000;

} // namespace

bool TestGroup::holds(const TestCase& test) const {
    const std::optional<int> n = testNumber(test.name);
    return n && *n >= first && *n <= last;
}

namespace TestGroups {

std::optional<TestGroup> Parse(const QString& value) {
    // Accepts a hyphen, an en dash or an em dash between the numbers. Six digits at most keep each
    // number within int, so the conversions below cannot fail.
    static const QRegularExpression form(
        QStringLiteral("^\\s*(\\d{1,6})\\s*(?:[-–—]\\s*(\\d{1,6}))?\\s*:\\s*(\\d{1,6})\\s*$"));
    const QRegularExpressionMatch m = form.match(value);
    if (!m.hasMatch())
        return std::nullopt;
    TestGroup group;
    group.first = m.captured(1).toInt();
    // "4 : 10" is a group of one test, with first and last both 4.
    group.last = m.captured(2).isEmpty() ? group.first : m.captured(2).toInt();
    group.points = m.captured(3).toInt();
    // A reversed range such as "3-1 : 5" is refused, as are points that fit six digits but pass
    // the cap.
    if (group.last < group.first || group.points > kMaxPoints)
        return std::nullopt;
    // The label keeps the teacher's leading zeros but always uses an en dash: "01-03" becomes
    // "01–03".
    group.label = m.captured(2).isEmpty() ? m.captured(1)
                                          : m.captured(1) + QStringLiteral("–") + m.captured(2);
    return group;
}

Scoring Score(const QList<TestGroup>& groups, const QList<TestCase>& tests,
              const QList<TestResult>& results) {
    Scoring scoring;
    // A test without a result yet counts as not passed, so a shorter results list is fine.
    const auto passed = [&results](qsizetype i) {
        return i < results.size() && results[i].verdict == Verdict::Ok;
    };
    if (groups.isEmpty()) {
        for (qsizetype i = 0; i < tests.size(); ++i) {
            if (tests[i].own)
                continue;
            ++scoring.maxPoints;
            scoring.points += passed(i);
        }
        return scoring;
    }
    for (const TestGroup& group : groups) {
        GroupScore score;
        score.group = group;
        // Each group goes through all tests again, so a test that lies in two overlapping groups
        // counts in both.
        for (qsizetype i = 0; i < tests.size(); ++i) {
            if (tests[i].own || !group.holds(tests[i]))
                continue;
            ++score.tests;
            score.passed += passed(i);
        }
        // A group whose tests are missing earns nothing: there is nothing it was shown to pass.
        score.earned = score.tests > 0 && score.passed == score.tests ? group.points : 0;
        scoring.points += score.earned;
        scoring.maxPoints += group.points;
        scoring.groups << score;
    }
    return scoring;
}

QStringList Lines(const Scoring& scoring) {
    if (scoring.groups.isEmpty())
        return {};
    QStringList lines;
    // Each arg fills the lowest-numbered place marker left in the text, so the order of this chain
    // must match the numbering in kGroupLine.
    for (const GroupScore& g : scoring.groups)
        lines << QString::fromUtf8(JudgeTexts::kGroupLine)
                     .arg(g.group.label)
                     .arg(g.passed)
                     .arg(g.tests)
                     .arg(g.earned)
                     .arg(g.group.points);
    lines << QString::fromUtf8(JudgeTexts::kPointsLine).arg(scoring.points).arg(scoring.maxPoints) +
                 QStringLiteral(". ") + QString::fromUtf8(JudgeTexts::kGroupRule);
    return lines;
}

} // namespace TestGroups
