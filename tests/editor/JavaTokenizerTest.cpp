/*
 * Checks the line tokenizer without any editor, by turning its tokens into a string with one style
 * letter per byte and comparing that with the expected string. A table of cases feeds lines
 * through RenderLine in order, and the state returned for one line is the starting state of the
 * next, which is how comments and text blocks span lines. Separate tests cover appending to a
 * filled token list and the colour of each style.
 */
#include "editor/JavaTokenizer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// One letter per byte: Default, Comment, Keyword, Number, String, Annotation, Invalid.
constexpr char kStyleLetters[] = "DCKNSAI";

// The styles of one line as letters, after checking that the tokens tile the line exactly.
std::string RenderLine(const std::string& line, JavaLineState& state) {
    // A fresh list for each line, since the tokenizer appends to what it is given.
    std::vector<JavaToken> tokens;
    // The state is both input and output: the caller's variable is replaced, ready for the next
    // line.
    state = TokenizeJavaLine(line.data(), static_cast<int>(line.size()), state, tokens);
    std::string letters;
    for (const JavaToken& token : tokens) {
        // The letters so far number as many as the bytes covered, so a token starting anywhere
        // else leaves a gap or overlaps. For "int a;" the second token must start at 3.
        EXPECT_EQ(token.start, static_cast<int>(letters.size())) << "gap or overlap in: " << line;
        EXPECT_GT(token.length, 0) << line;
        // Indexes by the numeric value of the style, so the letters must keep the order of the
        // JavaStyle values.
        letters.append(token.length, kStyleLetters[static_cast<int>(token.style)]);
    }
    // Catches tokens that stop short of the line end. An empty line yields no tokens and an empty
    // string.
    EXPECT_EQ(letters.size(), line.size()) << line;
    return letters;
}

// One row of the table: source lines, their expected styles, and the state after the last line.
struct TokenCase {
    const char* name;
    std::vector<std::string> lines; // tokenized in turn, the first starting in Code
    // One string for each line, one letter for each byte. A Cyrillic letter takes two, so "привет"
    // with its quotes is 14 letters S.
    std::vector<std::string> styles;
    JavaLineState endState;
};

// Lets GoogleTest show the case name in messages instead of the raw bytes of the struct.
void PrintTo(const TokenCase& c, std::ostream* os) {
    *os << c.name;
}

class JavaTokenizerTest : public ::testing::TestWithParam<TokenCase> {};

TEST_P(JavaTokenizerTest, StylesEveryByte) {
    const TokenCase& c = GetParam();
    // Must stop the test on a mismatch, because the loop uses one index for both lists.
    ASSERT_EQ(c.lines.size(), c.styles.size());
    JavaLineState state = JavaLineState::Code;
    for (std::size_t i = 0; i < c.lines.size(); ++i)
        EXPECT_EQ(RenderLine(c.lines[i], state), c.styles[i]) << "line " << i << ": " << c.lines[i];
    EXPECT_EQ(state, c.endState);
}

// Also the end state after an unclosed ordinary string: it is Invalid up to its line end and the
// next line starts as code.
constexpr JavaLineState kCode = JavaLineState::Code;
constexpr JavaLineState kInComment = JavaLineState::BlockComment;
// Left open by three quotes without a closing three; an escaped quote before two more does not
// close it.
constexpr JavaLineState kInTextBlock = JavaLineState::TextBlock;

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    JavaLines, JavaTokenizerTest,
    ::testing::Values(
        TokenCase{"Mixed",
                  {"@Override int x = 0x1F; // c"},
                  {"AAAAAAAAADKKKDDDDDNNNNDDCCCC"}, kCode},
        TokenCase{"Literals",
                  {"return true && false != null;"},
                  {"KKKKKKDKKKKDDDDKKKKKDDDDKKKKD"}, kCode},
        TokenCase{"ContextualKeywords",
                  {"sealed interface S permits A {}", "var r = yield;"},
                  {"KKKKKKDKKKKKKKKKDDDKKKKKKKDDDDD", "KKKDDDDDKKKKKD"}, kCode},
        TokenCase{"KeywordOnlyAsWholeWord",
                  {"integer classes int_ $int Int"},
                  {"DDDDDDDDDDDDDDDDDDDDDDDDDDDDD"}, kCode},
        TokenCase{"DigitInsideIdentifier",
                  {"x1 = a$2 + _3;"},
                  {"DDDDDDDDDDDDDD"}, kCode},
        TokenCase{"Numbers",
                  {"1_000L 3.14e-2f .5 0b1010 017 0x1.8p1 1e+9D 2."},
                  {"NNNNNNDNNNNNNNNDNNDNNNNNNDNNNDNNNNNNNDNNNNNDNN"}, kCode},
        TokenCase{"OperatorsAroundNumbers",
                  {"a-1+2*3 0x1e-2 s.length"},
                  {"DDNDNDNDNNNNDNDDDDDDDDD"}, kCode},
        TokenCase{"Strings",
                  {"s = \"a\\\"b\" + \"\" + \"// /*\";"},
                  {"DDDDSSSSSSDDDSSDDDSSSSSSSD"}, kCode},
        TokenCase{"CharLiterals",
                  {"c = '\\''; d = '\"';"},
                  {"DDDDSSSSDDDDDDSSSD"}, kCode},
        TokenCase{"UnclosedStringIsInvalidToLineEnd",
                  {"s = \"abc; // x", "int y;"},
                  {"DDDDIIIIIIIIII", "KKKDDD"}, kCode},
        TokenCase{"UnclosedCharAndEscapedLastQuote",
                  {"c = 'x", "\"a\\\""},
                  {"DDDDII", "IIII"}, kCode},
        TokenCase{"LineCommentHidesEverything",
                  {"i++; // \"x /* @A 1"},
                  {"DDDDDCCCCCCCCCCCCC"}, kCode},
        TokenCase{"InlineBlockComments",
                  {"a /* b */ c /** d */ /*/ e */"},
                  {"DDCCCCCCCDDDCCCCCCCCDCCCCCCCC"}, kCode},
        TokenCase{"BlockCommentAcrossLines",
                  {"int a; /* one", "", "two \"", "three */ int b;"},
                  {"KKKDDDDCCCCCC", "", "CCCCC", "CCCCCCCCDKKKDDD"}, kCode},
        TokenCase{"BlockCommentLeftOpen",
                  {"x; /* y"},
                  {"DDDCCCC"}, kInComment},
        TokenCase{"TextBlockAcrossLines",
                  {"String s = \"\"\"", "  a \"q\" \\\"\"\" /* b", "", "  \"\"\"; int c;"},
                  {"DDDDDDDDDDDSSS", "SSSSSSSSSSSSSSSSS", "", "SSSSSDDKKKDDD"}, kCode},
        TokenCase{"TextBlockLeftOpen",
                  {"x = \"\"\""},
                  {"DDDDSSS"}, kInTextBlock},
        TokenCase{"QualifiedAnnotation",
                  {"@java.lang.Deprecated void f()", "@SuppressWarnings(\"x\") @A. b"},
                  {"AAAAAAAAAAAAAAAAAAAAADKKKKDDDD", "AAAAAAAAAAAAAAAAADSSSDDAADDD"}, kCode},
        TokenCase{"InterfaceDeclaration",
                  {"public @interface Marker {}", "@interfaces a @ b"},
                  {"KKKKKKDKKKKKKKKKKDDDDDDDDDD", "AAAAAAAAAAADDDDDD"}, kCode},
        TokenCase{"Cyrillic",
                  {"int число1 = \"привет\"; яint"},
                  {"KKKDDDDDDDDDDDDDDDSSSSSSSSSSSSSSDDDDDDD"}, kCode}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(JavaTokenizerAppendTest, KeepsEarlierLinesApart) {
    std::vector<JavaToken> tokens;
    TokenizeJavaLine("a b", 3, JavaLineState::Code, tokens);
    TokenizeJavaLine("c", 1, JavaLineState::Code, tokens);
    // "a b" is a single Default run, so two lines give two tokens. The second starts at 0 because
    // positions count from the start of its own line, not from the tokens already in the list.
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_EQ(tokens[1].start, 0);
    EXPECT_EQ(tokens[1].length, 1);
}

TEST(JavaStyleColourTest, ColoursAndPaper) {
    const struct {
        JavaStyle style;
        const char* colour;
    } cases[] = {{JavaStyle::Default, "#000000"}, {JavaStyle::Comment, "#008000"},
                 {JavaStyle::Keyword, "#0000ff"}, {JavaStyle::Number, "#ff0000"},
                 {JavaStyle::String, "#000080"},  {JavaStyle::Annotation, "#800000"},
                 {JavaStyle::Invalid, "#000000"}};
    for (const auto& c : cases) {
        EXPECT_STREQ(JavaStyleColour(c.style), c.colour) << static_cast<int>(c.style);
        // Default and Invalid share the same black, so the paper is what sets invalid text apart.
        EXPECT_EQ(JavaStyleUsesTooltipPaper(c.style), c.style == JavaStyle::Invalid);
    }
}

} // namespace
