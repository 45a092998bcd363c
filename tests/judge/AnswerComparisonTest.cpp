/*
 * Checks AnswerComparison, which decides whether a program's output matches the expected answer
 * and explains any mismatch in Russian. Tables of rows are fed through Compare under a chosen
 * rule, and the returned verdict, message and marked byte ranges are held against each row.
 * Further tests cover how the task's wording and tolerance text turn into a rule, and how a rule
 * is explained back to the reader. The tests share no state, so they can run in any order.
 */
#include "judge/AnswerComparison.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// One row of the table below. The defaulted members come last so that a row for an accepted answer
// can stop after the fifth value; a row that needs its own tolerance must spell out the two pieces
// before it.
struct Case {
    const char* what;
    Comparison kind;
    QByteArray expected, received;
    const char* difference; // '' when the answer is accepted; else a part of the text
    QByteArray expectedPiece = "", receivedPiece = ""; // the marked pieces when it is not
    // Used both as an absolute and as a relative bound. The row with 0.05 needs it: 1.54 is 0.04
    // from 1.5, which the default would reject.
    double tolerance = 1e-6;
};

// The numeric rows sit on both sides of the tolerance 1e-6. Against 0.5, the answer 0.5000009 is
// off by 9e-7 and passes, while 0.500002 is off by 2e-6 and fails. Against 1000000000, an error of
// 500 is far past the absolute bound but only 5e-7 relative, so it passes; an error of 2000 is
// 2e-6 relative and fails.
TEST(AnswerComparisonTest, EachComparisonAcceptsWhatItShouldAndNamesTheRest) {
    const std::vector<Case> cases = {
        // By lines: the line breaks matter, blanks at line ends and trailing empty lines do not.
        {"lines equal", Comparison::Lines, "1 2\n3\n", "1 2\n3\n", ""},
        {"lines with trailing blanks", Comparison::Lines, "1 2\n3\n", "1 2  \t\n3 \n\n\n", ""},
        {"lines without the final line end", Comparison::Lines, "a b\n", "a b", ""},
        {"lines with CR LF", Comparison::Lines, "a\r\nb\r\n", "a\nb", ""},
        {"lines split differently", Comparison::Lines, "1 2\n3\n", "1\n2 3\n",
         "строка 1: ожидалось «1 2», получено «1»", "1 2", "1"},
        {"lines with a blank inside", Comparison::Lines, "1 2\n", "1  2\n",
         "строка 1: ожидалось «1 2», получено «1  2»", "1 2", "1  2"},
        {"leading blanks matter", Comparison::Lines, "x\n", " x\n", "строка 1", "x", " x"},
        {"a line missing", Comparison::Lines, "a\nb\n", "a\n",
         "строка 2: ожидалось «b», а ответ программы кончился", "b", ""},
        {"a line too many", Comparison::Lines, "a\n", "a\nb\n",
         "строка 2: ответ должен был кончиться, а программа вывела ещё «b»", "", "b"},
        {"an empty line inside is a line", Comparison::Lines, "a\nb\n", "a\n\nb\n",
         "строка 2: ожидалось «b», получено «»", "b", ""},
        // Numbers: each word a number within the tolerance, absolute or relative.
        {"numbers equal", Comparison::Numbers, "3.14159 2\n", "3.14159\n2.000\n", ""},
        {"numbers within absolute error", Comparison::Numbers, "0.5", "0.5000009", ""},
        {"numbers past absolute error", Comparison::Numbers, "0.5", "0.500002",
         "строка 1: ожидалось «0.5», получено «0.500002» — число слишком далеко", "0.5",
         "0.500002"},
        {"numbers within relative error", Comparison::Numbers, "1000000000", "1000000500", ""},
        {"numbers past relative error", Comparison::Numbers, "1000000000", "1000002000",
         "число слишком далеко", "1000000000", "1000002000"},
        {"a wider tolerance", Comparison::Numbers, "1.5", "1.54", "", "", "", 0.05},
        {"exponent form", Comparison::Numbers, "0.000001", "1e-6", ""},
        {"a comma is no decimal point", Comparison::Numbers, "1.5", "1,5",
         "строка 1: ожидалось «1.5», получено «1,5» — здесь должно быть число", "1.5", "1,5"},
        {"not a number", Comparison::Numbers, "2", "two", "здесь должно быть число", "2", "two"},
        {"nan is no answer", Comparison::Numbers, "2", "nan", "здесь должно быть число", "2",
         "nan"},
        {"a number missing", Comparison::Numbers, "1 2", "1",
         "строка 1: ожидалось «2», а ответ программы кончился", "2", ""},
        {"a word in the answer must match", Comparison::Numbers, "Ответ: 2", "Ответ: 2.0000001",
         ""},
        {"negative numbers", Comparison::Numbers, "-1.25", "-1.2500001", ""},
        {"a sign matters", Comparison::Numbers, "-1.25", "1.25", "число слишком далеко", "-1.25",
         "1.25"},
        // Yes and no, in either language and any case.
        {"yes as yes", Comparison::YesNo, "YES\n", "yes", ""},
        {"no in mixed case", Comparison::YesNo, "NO", "No", ""},
        {"russian yes", Comparison::YesNo, "ДА", "да", ""},
        {"yes for да", Comparison::YesNo, "ДА", "Yes", ""},
        {"нет for no", Comparison::YesNo, "NO", "НеТ", ""},
        {"several answers", Comparison::YesNo, "YES\nNO\nYES\n", "yes no yes", ""},
        {"yes for no", Comparison::YesNo, "NO", "YES", "строка 1: ожидалось «NO», получено «YES»",
         "NO", "YES"},
        {"neither yes nor no", Comparison::YesNo, "YES", "Y",
         "строка 1: ожидалось «YES», получено «Y» — здесь должно быть YES или NO", "YES", "Y"},
        {"nothing printed", Comparison::YesNo, "YES", "",
         "строка 1: ожидалось «YES», а ответ программы кончился", "YES", ""},
        // The two older comparisons go through unchanged.
        {"words", Comparison::Words, "1 2\n", "1\n\n2", ""},
        {"exact", Comparison::Exact, "1 2\n", "1 2", "не хватает перевода строки"},
    };
    for (const Case& c : cases) {
        // All rows share the same assertions, so a failure needs the row's name to be traced back.
        SCOPED_TRACE(c.what);
        ComparisonRule rule;
        rule.kind = c.kind;
        rule.tolerance = c.tolerance;
        const AnswerDifference d = AnswerComparison::Compare(c.expected, c.received, rule);
        const QString difference = QString::fromUtf8(c.difference);
        // An empty expected difference stands for acceptance, so one field drives both the verdict
        // and the message check.
        EXPECT_EQ(d.same, difference.isEmpty()) << d.text.toStdString();
        if (difference.isEmpty())
            continue;
        // Looks for a part of the text, not the whole, so a row may give just a fragment such as
        // the line number or the reason.
        EXPECT_TRUE(d.text.contains(difference)) << d.text.toStdString();
        // The rejected exact row names no pieces, so its marked ranges are not compared.
        if (c.kind == Comparison::Exact)
            continue;
        const QByteArray e = c.expected, r = c.received;
        // The range is a byte offset and length into the raw answer, not a position in the
        // message. For "a\nb\n" against "a\n" the expected piece "b" is one byte at offset 2. A
        // negative start is read as no piece, so it and an empty range both satisfy a row that
        // expects "".
        EXPECT_EQ(d.expectedStart < 0 ? QByteArray() : e.mid(d.expectedStart, d.expectedLength),
                  c.expectedPiece);
        EXPECT_EQ(d.receivedStart < 0 ? QByteArray() : r.mid(d.receivedStart, d.receivedLength),
                  c.receivedPiece);
    }
}

// Under an exact comparison an answer whose words are right but whose blanks or line ends are
// not is told apart from a wrong one (a presentation error); no other difference is.
TEST(AnswerComparisonTest, ExactTellsALayoutDifferenceFromAWrongAnswer) {
    struct Layout {
        const char* what;
        QByteArray expected, received;
        // Both false means a wrong answer; an equal answer must not be flagged as a layout
        // difference either.
        bool same, layoutOnly;
    };
    // The last row is the subtle one: "12" differs from "1 2" only by a blank, yet losing it joins
    // two words into one, so it counts as wrong and not as layout.
    for (const Layout& c : std::vector<Layout>{
             {"equal", "1 2\n", "1 2\n", true, false},
             {"trailing blanks", "1 2\n", "1 2  \n", false, true},
             {"no last line end", "1 2\n", "1 2", false, true},
             {"an extra blank line", "1 2\n", "1 2\n\n", false, true},
             {"split over lines", "1 2\n", "1\n2\n", false, true},
             {"another number", "1 2\n", "1 3\n", false, false},
             {"joined words", "1 2\n", "12\n", false, false},
         }) {
        SCOPED_TRACE(c.what);
        const AnswerDifference exact =
            AnswerComparison::Compare(c.expected, c.received, {Comparison::Exact});
        EXPECT_EQ(exact.same, c.same);
        EXPECT_EQ(exact.layoutOnly, c.layoutOnly);
        // Only the exact comparison speaks of layout.
        for (Comparison kind : {Comparison::Words, Comparison::Lines})
            EXPECT_FALSE(AnswerComparison::Compare(c.expected, c.received, {kind}).layoutOnly);
    }
}

TEST(AnswerComparisonTest, WordsAndTolerancesReadAsTheTaskWritesThem) {
    // Letter case is ignored and a doubled blank between words is accepted, but a blank is not
    // dropped where none belongs: "да / нет" is refused while "да/нет" is read. A near miss such
    // as "строки" gives no kind instead of a guess.
    const std::pair<const char*, std::optional<Comparison>> words[] = {
        {"по словам", Comparison::Words},   {"Точное", Comparison::Exact},
        {"по  строкам", Comparison::Lines}, {"ЧИСЛА", Comparison::Numbers},
        {"да/нет", Comparison::YesNo},      {"да / нет", std::nullopt},
        {"строки", std::nullopt},           {"", std::nullopt},
    };
    for (const auto& [word, kind] : words) {
        EXPECT_EQ(AnswerComparison::FromWord(QString::fromUtf8(word)), kind) << word;
        // Rows that expect no kind have nothing to dereference, so the way back is tried only for
        // recognised words.
        if (kind) {
            // The word given out for a kind must be readable again as the same kind; changing one
            // side alone breaks this.
            EXPECT_EQ(AnswerComparison::FromWord(AnswerComparison::Word(*kind)), kind);
        }
    }
    EXPECT_EQ(AnswerComparison::ParseTolerance("1e-6"), 1e-6);
    // A decimal comma is fine in a tolerance, unlike in a program's numeric answer, where "1,5" is
    // refused as no number.
    EXPECT_EQ(AnswerComparison::ParseTolerance("0,001"), 0.001);
    // Zero is a valid tolerance and must stay distinct from the empty result that marks unreadable
    // text.
    EXPECT_EQ(AnswerComparison::ParseTolerance("0"), 0.0);
    // Refusal covers more than unreadable text: negative values, a value as large as 2, and the
    // non-finite "inf" and "nan" are turned down too.
    for (const char* wrong : {"", "-1e-6", "2", "мало", "inf", "nan"})
        EXPECT_EQ(AnswerComparison::ParseTolerance(wrong), std::nullopt) << wrong;
}

TEST(AnswerComparisonTest, EveryComparisonIsExplainedInItsOwnWords) {
    QStringList seen;
    for (Comparison kind : {Comparison::Words, Comparison::Exact, Comparison::Lines,
                            Comparison::Numbers, Comparison::YesNo}) {
        ComparisonRule rule;
        rule.kind = kind;
        rule.tolerance = 0.001;
        const QString explanation = AnswerComparison::Explanation(rule);
        EXPECT_TRUE(explanation.startsWith("Ответ")) << explanation.toStdString();
        // Must come before the explanation is added to the list, or each one would be found as its
        // own duplicate.
        EXPECT_FALSE(seen.contains(explanation));
        seen << explanation;
    }
    ComparisonRule numbers;
    numbers.kind = Comparison::Numbers;
    numbers.tolerance = 0.001;
    // The tolerance is shown with a decimal comma, a form that ParseTolerance also reads.
    EXPECT_TRUE(AnswerComparison::Explanation(numbers).contains("0,001"));
}

} // namespace
