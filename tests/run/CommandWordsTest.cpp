/*
 * Checks how a command line is cut into words: blanks, tabs and line ends separate them except
 * inside quotes, and a pair of quotes is dropped only when it wraps a whole word.
 */
#include "run/CommandWords.h"

#include <gtest/gtest.h>

namespace {

struct WordsCase {
    // Ends the generated test's name, so gtest needs it unique and made only of ASCII letters,
    // digits or underscores.
    const char* name;
    const char* text;
    QStringList words;
};

class CommandWordsTest : public ::testing::TestWithParam<WordsCase> {};

TEST_P(CommandWordsTest, CutsAsExpected) {
    EXPECT_EQ(CommandWords(QString::fromUtf8(GetParam().text)), GetParam().words);
}

// An unclosed quote reaches to the end of the text and is kept, so x " y gives two words, the
// second being " y with its blank; a closed empty pair still counts, so a "" b gives three.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandWordsTest,
    ::testing::Values(
        WordsCase{"PlainWords", "chmod 777 0_compile_run.sh", {"chmod", "777", "0_compile_run.sh"}},
        WordsCase{"AllSeparators", " \ta\t\tb\r\nc\n ", {"a", "b", "c"}},
        WordsCase{"QuotedFolderThenScript",
                  "\"/home/u/my work\"/0_compile_run.sh",
                  {"\"/home/u/my work\"/0_compile_run.sh"}},
        WordsCase{"WrappingDoublePairRemoved", "\"a b\"", {"a b"}},
        WordsCase{
            "WrappingSinglePairRemoved", "sh -c 'pwd > out.txt'", {"sh", "-c", "pwd > out.txt"}},
        WordsCase{"QuotesInsideKept", "-Dx=\"1 2\" a'b'c", {"-Dx=\"1 2\"", "a'b'c"}},
        WordsCase{
            "OtherQuoteInsideStretch", "\"it's here\" 'say \"hi\"'", {"it's here", "say \"hi\""}},
        WordsCase{"MixedWrappingKept", "\"a b'", {"\"a b'"}},
        WordsCase{"LoneQuoteKept", "x \" y", {"x", "\" y"}},
        WordsCase{"EmptyPairGivesEmptyWord", "a \"\" b", {"a", "", "b"}},
        WordsCase{"UnterminatedRunsToEnd", "echo \"a b\tc", {"echo", "\"a b\tc"}},
        WordsCase{"EmptyText", "", {}}, WordsCase{"OnlyBlanks", " \t\r\n", {}},
        WordsCase{"Cyrillic", "java Привет", {"java", "Привет"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
