#include "ModernJava.h"
#include "RealChecker.h"
#include "check/CheckProtocol.h"

#include <gtest/gtest.h>

namespace {

// Comments and blanks, a text block, every kind of literal, a long operator, names that are
// words only in places (var, record), a Cyrillic string and a byte that is not UTF-8.
const QByteArray kText = "// комментарий\nvar s = \"\"\"\n    Привет\"\"\";  /* блок */ char c = "
                         "'я'; long n = 10L; double d = 1.5e3; x >>>= 2; record R(int a) {}\n"
                         "String t = \"\xC0\";\n";

struct Expected {
    const char* kind;
    const char* bytes; // what [start, end) of the text holds
};
const std::vector<Expected> kTokens = {
    {"IDENTIFIER", "var"},
    {"IDENTIFIER", "s"},
    {"EQ", "="},
    {"STRINGLITERAL", "\"\"\"\n    Привет\"\"\""},
    {"SEMI", ";"},
    {"CHAR", "char"},
    {"IDENTIFIER", "c"},
    {"EQ", "="},
    {"CHARLITERAL", "'я'"},
    {"SEMI", ";"},
    {"LONG", "long"},
    {"IDENTIFIER", "n"},
    {"EQ", "="},
    {"LONGLITERAL", "10L"},
    {"SEMI", ";"},
    {"DOUBLE", "double"},
    {"IDENTIFIER", "d"},
    {"EQ", "="},
    {"DOUBLELITERAL", "1.5e3"},
    {"SEMI", ";"},
    {"IDENTIFIER", "x"},
    {"GTGTGTEQ", ">>>="},
    {"INTLITERAL", "2"},
    {"SEMI", ";"},
    {"IDENTIFIER", "record"},
    {"IDENTIFIER", "R"},
    {"LPAREN", "("},
    {"INT", "int"},
    {"IDENTIFIER", "a"},
    {"RPAREN", ")"},
    {"LBRACE", "{"},
    {"RBRACE", "}"},
    {"IDENTIFIER", "String"},
    {"IDENTIFIER", "t"},
    {"EQ", "="},
    {"STRINGLITERAL", "\"\xC0\""},
    {"SEMI", ";"},
};

// A work that does not compile is still compared: what cannot be read is an ERROR token, and
// the scanner goes on after it (an unclosed string, a stray character, an empty char, a
// comment left open).
const QByteArray kBroken = "class A { String s = \"open\n int # x = 0x; char c = ''; /* open";
const std::vector<Expected> kBrokenTokens = {
    {"CLASS", "class"},  {"IDENTIFIER", "A"}, {"LBRACE", "{"},      {"IDENTIFIER", "String"},
    {"IDENTIFIER", "s"}, {"EQ", "="},         {"ERROR", "\"open"},  {"INT", "int"},
    {"ERROR", "#"},      {"IDENTIFIER", "x"}, {"EQ", "="},          {"INTLITERAL", "0x"},
    {"SEMI", ";"},       {"CHAR", "char"},    {"IDENTIFIER", "c"},  {"EQ", "="},
    {"ERROR", "''"},     {"SEMI", ";"},       {"ERROR", "/* open"},
};

} // namespace

TEST(TokensRequestTest, IsFramedAsItsTextAloneAndItsLinesAreRead) {
    CheckRequest request;
    request.tokensOnly = true;
    request.file = "Main.java"; // not sent
    request.text = "a\tb";
    EXPECT_EQ(EncodeCheckRequest(5, request), QByteArray("tokens 5 3\na\tb"));
    CheckAnswerReader reader;
    const QList<CheckAnswer> answers =
        reader.feed("token 5\tIDENTIFIER\t0\t1\nnoise\ntoken 5\tIDENTIFIER\t2\t3\ndone 5\tok\n");
    ASSERT_EQ(answers.size(), 1);
    EXPECT_TRUE(answers[0].handled);
    ASSERT_EQ(answers[0].tokens.size(), 2);
    EXPECT_EQ(answers[0].tokens[1].kind, "IDENTIFIER");
    EXPECT_EQ(answers[0].tokens[1].start, 2);
    EXPECT_EQ(answers[0].tokens[1].end, 3);
}

// The tokens of javac's own scanner on each JDK, with their kinds and their places in the
// editor's bytes: comments and blanks are gone, a multi-byte letter or a byte that is not
// UTF-8 shifts no position.
TEST(TokensRequestTest, GivesJavacsTokensWithTheirBytesOnEachJdk) {
    for (const ModernJdk& jdk : ModernJdks()) {
        SCOPED_TRACE(jdk.name);
        if (!jdk.installed()) {
            std::printf("JDK %s is not installed at %s\n", jdk.name, jdk.home);
            continue;
        }
        CheckerClient client;
        client.setCommand(jdk.tool("java"), CheckerArguments(QStringLiteral(OMBREL_CHECKER_JAR)));
        // The broken text twice: the checker's one scanner context is none the worse for it.
        for (const auto& [text, expected] : {std::pair{kText, kTokens},
                                             {kBroken, kBrokenTokens},
                                             {kBroken, kBrokenTokens},
                                             {kText, kTokens}}) {
            CheckRequest request;
            request.tokensOnly = true;
            request.text = text;
            const CheckOutcome outcome = checkAndWait(client, request);
            ASSERT_TRUE(outcome.answer) << outcome.unavailable.toStdString();
            EXPECT_TRUE(outcome.answer->handled) << outcome.answer->failure.toStdString();
            const QList<CheckToken>& tokens = outcome.answer->tokens;
            ASSERT_EQ(tokens.size(), int(expected.size()));
            for (int i = 0; i < tokens.size(); ++i) {
                SCOPED_TRACE(i);
                EXPECT_EQ(tokens[i].kind, expected[size_t(i)].kind);
                EXPECT_EQ(text.mid(tokens[i].start, tokens[i].end - tokens[i].start),
                          QByteArray(expected[size_t(i)].bytes));
            }
        }
    }
}
