#include "classroom/Similarity.h"
#include "SimilarClass.h"
#include "TempIdeFolder.h"
#include "app/Environment.h"
#include "app/JdkTool.h"
#include "classroom/SimilarTable.h"
#include "classroom/SimilarWorks.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <random>

namespace {

using Similarity::Pair;

// The class compared as the class check compares it: the real checker's tokens.
struct Compared {
    explicit Compared(const QList<SimilarClass::Pupil>& pupils,
                      const QByteArray& skeleton = SimilarClass::kSkeleton) {
        QStringList files;
        for (const SimilarClass::Pupil& p : pupils) {
            files << folder.write(QString::fromUtf8(p.name) + "/Main.java", p.source);
            names << QString::fromUtf8(p.name);
        }
        const QString starter = folder.write("task/заготовка.java", skeleton);
        QSignalSpy done(&similar, &SimilarWorks::finished);
        similar.start(JdkToolPath(Environment(), "java"), QStringLiteral(OMBREL_CHECKER_JAR), files,
                      starter);
        EXPECT_TRUE(done.wait(120000));
        EXPECT_EQ(similar.failure(), QString());
    }
    // The pair of the two named works; ofSmaller 0 where they are no pair at all.
    Pair pair(const char* first, const char* second) const {
        const int a = int(names.indexOf(QString::fromUtf8(first)));
        const int b = int(names.indexOf(QString::fromUtf8(second)));
        for (const Pair& p : similar.pairs())
            if ((p.a == a && p.b == b) || (p.a == b && p.b == a))
                return p;
        return Pair{std::min(a, b), std::max(a, b)};
    }
    TempIdeFolder folder;
    QStringList names;
    SimilarWorks similar;
};

// How much of a range of the text the stretches on that side cover.
double Covered(const QList<Similarity::Stretch>& stretches, bool sideA, int start, int end) {
    int covered = 0;
    for (int at = start; at < end; ++at)
        for (const Similarity::Stretch& s : stretches)
            if (sideA ? (at >= s.startA && at < s.endA) : (at >= s.startB && at < s.endB)) {
                ++covered;
                break;
            }
    return double(covered) / double(end - start);
}

} // namespace

// Every copy pairs with the solution over the threshold, however it was disguised; the
// solution of its own and the two works sharing only the skeleton stay below it.
TEST(SimilarityTest, CopiesPairOverTheThresholdAndTheSkeletonAloneNever) {
    const Compared c(SimilarClass::Works());
    const double threshold = Similarity::kDefaultThresholdPercent / 100.0;
    for (const char* copy : {"Борис", "Вера", "Гриша"}) {
        SCOPED_TRACE(copy);
        const Pair p = c.pair("Аня", copy);
        EXPECT_GE(p.ofSmaller, threshold);
        EXPECT_GE(p.common, Similarity::kLeastCommon);
    }
    // Renamed loses nothing; reordered only the runs across the ends of methods, the
    // inserted statements a few more.
    EXPECT_DOUBLE_EQ(c.pair("Аня", "Борис").ofSmaller, 1.0);
    EXPECT_DOUBLE_EQ(c.pair("Аня", "Борис").ofBoth, 1.0);
    EXPECT_GE(c.pair("Аня", "Вера").ofSmaller, 0.85); // runs across a method's end differ
    EXPECT_LT(c.pair("Аня", "Гриша").ofBoth, 1.0);
    for (const auto& [first, second] : {std::pair{"Аня", "Дима"}, std::pair{"Ева", "Жора"},
                                        std::pair{"Дима", "Ева"}, std::pair{"Аня", "Ева"}}) {
        SCOPED_TRACE(std::string(first) + " " + second);
        EXPECT_LT(c.pair(first, second).ofSmaller, threshold);
    }
    // The most similar first.
    for (size_t i = 1; i < c.similar.pairs().size(); ++i)
        EXPECT_GE(c.similar.pairs()[i - 1].ofSmaller, c.similar.pairs()[i].ofSmaller);
}

// Without the skeleton taken out, the two works that share only it would pair: what takes
// them apart is the skeleton, not luck.
TEST(SimilarityTest, TheSkeletonIsWhatKeepsItsSharersApart) {
    const Compared without(SimilarClass::Works(), "");
    EXPECT_GE(without.pair("Ева", "Жора").ofSmaller, 0.3);
    const Compared with(SimilarClass::Works());
    EXPECT_LT(with.pair("Ева", "Жора").ofSmaller, without.pair("Ева", "Жора").ofSmaller);
}

// The stretches shown side by side cover each copied method on both sides, in whatever order
// the copy has them, and never the skeleton's readNumbers.
TEST(SimilarityTest, TheStretchesCoverTheCopiedMethods) {
    const Compared c(SimilarClass::Works());
    const QByteArray original = SimilarClass::Original();
    for (const auto& [copy, least] :
         {std::pair{"Борис", 0.95}, std::pair{"Вера", 0.9}, std::pair{"Гриша", 0.6}}) {
        SCOPED_TRACE(copy);
        const int b = int(c.names.indexOf(QString::fromUtf8(copy)));
        const QList<Similarity::Stretch> stretches =
            Similarity::Stretches(c.similar.works()[0], c.similar.works()[size_t(b)]);
        ASSERT_FALSE(stretches.isEmpty());
        const QByteArray copied = c.similar.text(b);
        for (const QByteArray& method : SimilarClass::kMethods) {
            const int at = int(original.indexOf(method));
            ASSERT_GE(at, 0);
            const int start = at + 4; // the method's first word, after its indent
            EXPECT_GE(Covered(stretches, true, start, at + int(method.size()) - 1), least)
                << method.left(40).constData();
        }
        const int skeletonAt = int(original.indexOf(SimilarClass::kReadNumbers));
        EXPECT_LT(Covered(stretches, true, skeletonAt + 4,
                          skeletonAt + int(SimilarClass::kReadNumbers.size()) - 1),
                  0.5);
        // Each stretch has the same number of tokens on both sides and lies in the copy.
        for (const Similarity::Stretch& s : stretches) {
            EXPECT_LT(s.startA, s.endA);
            EXPECT_LT(s.startB, s.endB);
            EXPECT_LE(s.endB, copied.size());
        }
    }
}

// The winnowing rules of Schleimer, Wilkerson and Aiken, on the hashes of their own example
// and the edge cases.
TEST(SimilarityTest, WinnowingKeepsTheRightmostLeastOfEveryWindow) {
    struct Case {
        const char* what;
        std::vector<std::uint64_t> hashes;
        int window;
        std::vector<int> kept;
    };
    const std::vector<Case> cases = {
        {"the paper's example",
         {77, 74, 42, 17, 98, 50, 17, 98, 8, 88, 67, 39, 77, 74, 42, 17, 98},
         4,
         {3, 6, 8, 11, 15}},
        {"equal least: the rightmost, once per window", {5, 5, 5, 5, 5}, 3, {2, 3, 4}},
        {"one least kept for all windows it is in", {9, 1, 9, 9, 9}, 3, {1, 4}},
        {"shorter than a window: its least", {4, 2, 3}, 8, {1}},
        {"exactly one window", {4, 2, 3, 2}, 4, {3}},
        {"nothing", {}, 4, {}},
        {"a window of one keeps every position", {3, 1, 2}, 1, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Similarity::Winnow(c.hashes, c.window), c.kept);
    }
}

// The guarantee the window is chosen for: two token streams that share any run of
// kGram + kWindow - 1 tokens share a fingerprint, wherever the run stands in each.
TEST(SimilarityTest, AnyCommonRunOfGramPlusWindowLessOneTokensIsFound) {
    std::mt19937 random(43);
    const QList<QByteArray> kinds = {"IDENTIFIER", "SEMI", "LPAREN", "RPAREN", "PLUS",
                                     "INTLITERAL", "EQ",   "DOT",    "IF",     "LBRACE"};
    const auto stream = [&](int length) {
        QList<CheckToken> tokens;
        for (int i = 0; i < length; ++i)
            tokens << CheckToken{kinds[int(random() % kinds.size())], i, i + 1};
        return tokens;
    };
    const int run = Similarity::kGram + Similarity::kWindow - 1;
    for (int trial = 0; trial < 200; ++trial) {
        const QList<CheckToken> shared = stream(run);
        const QList<CheckToken> a = stream(int(random() % 60)) + shared + stream(30);
        const QList<CheckToken> b = stream(int(random() % 60)) + shared + stream(30);
        const Similarity::Work wa = Similarity::Prepare(a, {}), wb = Similarity::Prepare(b, {});
        bool found = false;
        for (std::uint64_t h : wa.prints)
            found |= std::binary_search(wb.prints.begin(), wb.prints.end(), h);
        ASSERT_TRUE(found) << "trial " << trial;
    }
}

// What every pupil has without writing it is no evidence: imports, the package line and an
// empty main leave no token to compare.
TEST(SimilarityTest, ImportsPackageAndAnEmptyMainAreLeftOut) {
    const Compared c(
        {{"Пустой", "package a.b;\nimport java.util.*;\nimport static java.lang.Math.max;\n"
                    "public class Main {\n    public static void main(String[] args)"
                    " throws Exception {\n    }\n}\n"},
         {"Тот же", "public class Main { }\n"}},
        "");
    ASSERT_EQ(c.similar.works().size(), 2u);
    QList<QByteArray> left;
    for (const Similarity::Token& t : c.similar.works()[0].tokens)
        left << c.similar.text(0).mid(t.start, t.end - t.start);
    EXPECT_EQ(left, (QList<QByteArray>{"public", "class", "Main", "{", "}"}));
    EXPECT_EQ(c.similar.works()[0].tokens.size(), c.similar.works()[1].tokens.size());
}

// The table's forms of the pairs: the CSV column, the --similar file (inert for a
// spreadsheet), and the threshold deciding what is shown.
TEST(SimilarityTest, TheColumnAndTheFileShowThePairsOverTheThreshold) {
    const QStringList names = {"Аня", "=Борис", "Вера", "Гриша"};
    const std::vector<Pair> pairs = {
        {0, 1, 40, 1.0, 1.0}, {0, 3, 30, 0.75, 0.6}, {2, 3, 10, 0.699, 0.5}};
    EXPECT_EQ(SimilarTable::SimilarColumn(pairs, names, 70),
              (QStringList{"=Борис (100 %)", "Аня (100 %)", "", "Аня (75 %)"}));
    EXPECT_EQ(SimilarTable::SimilarColumn(pairs, names, 60),
              (QStringList{"=Борис (100 %)", "Аня (100 %)", "Гриша (69 %)", "Аня (75 %)"}));
    EXPECT_EQ(SimilarTable::Csv(pairs, names, 70), "\xEF\xBB\xBF"
                                                   "Ученик 1,Ученик 2,\"Общее, %\"\r\n"
                                                   "Аня,'=Борис,100\r\n"
                                                   "Аня,Гриша,75\r\n");
    struct Field {
        QString in, out;
    };
    for (const Field& f : std::vector<Field>{{"=1+2", "'=1+2"},
                                             {"+7", "'+7"},
                                             {"-3", "'-3"},
                                             {"@SUM", "'@SUM"},
                                             {"\tx", "'\tx"},
                                             {"\rx", "\"'\rx\""},
                                             {"a,b", "\"a,b\""},
                                             {"Иванов", "Иванов"}})
        EXPECT_EQ(SimilarTable::CsvField(f.in), f.out);
    EXPECT_TRUE(
        SimilarTable::HtmlSection(pairs, names, 101).contains("Похожих пар (общее от 101 %) нет."));
    EXPECT_TRUE(SimilarTable::HtmlSection(pairs, names, 70)
                    .contains("<td>Аня</td><td>Гриша</td><td>75</td><td>60</td>"));
    EXPECT_FALSE(SimilarTable::HtmlSection(pairs, names, 70).contains("списал"));
}

// A checker that cannot start compares nothing, and says so: the class is not "without similar
// works", and nothing hangs.
TEST(SimilarityTest, WithoutACheckerTheClassIsNotComparedAndSaysWhy) {
    TempIdeFolder folder;
    const QStringList files = {folder.write("a/Main.java", SimilarClass::Original()),
                               folder.write("b/Main.java", SimilarClass::Renamed())};
    SimilarWorks similar;
    QSignalSpy done(&similar, &SimilarWorks::finished);
    similar.start(folder.file("нет/java"), QStringLiteral(OMBREL_CHECKER_JAR), files, {});
    ASSERT_TRUE(done.wait(60000));
    EXPECT_TRUE(similar.isDone());
    EXPECT_TRUE(similar.failedAll());
    EXPECT_FALSE(similar.failure().isEmpty());
    EXPECT_TRUE(similar.pairs().empty());
}
