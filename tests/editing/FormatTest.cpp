/*
 * Checks that laying out Java source moves blanks and line breaks but loses no token. The table
 * tests hand byte strings to FormatText or FormatLines and compare the bytes that come back. Where
 * the exact layout is not pinned, Tokens of the text before and after are compared instead, so
 * those tests lean on the one that pins Tokens itself. One test starts a real window and triggers
 * the command, which adds selection, caret, undo and the message pane. It reuses one editor and
 * sets its text afresh with setBytes before each case.
 */
#include "WindowFixture.h"
#include "editing/JavaFormat.h"
#include "editor/JavaEditor.h"

#include <QAction>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace {

// The comparison is byte for byte, line ends included: the CR LF row must come back with CR LF.
// The number of lines may change either way. In the second row the braces standing alone move up
// and six lines become four; in the third a method on one line is opened out and three lines
// become nine.
TEST(FormatTest, MessyTextsComeOutInTheUsualStyle) {
    const struct {
        const char* messy;
        const char* laidOut;
    } table[] = {
        {"class A{\nvoid f(){\nint x=1+2*3;\n}\n}\n",
         "class A {\n    void f() {\n        int x = 1 + 2 * 3;\n    }\n}\n"},
        {"class A\n{\n  void f()\n  {\n  }\n}\n", "class A {\n    void f() {\n    }\n}\n"},
        {"class A {\nvoid f(int a,int b){if(a>b){g(a,b);}else{g(b,a);}}\n}\n",
         "class A {\n    void f(int a, int b) {\n        if (a > b) {\n            g(a, b);\n"
         "        } else {\n            g(b, a);\n        }\n    }\n}\n"},
        {"class A {\n\tvoid f() {\n\t\tfor(int i=0;i<n;i++){\n\t\t\ts+=i;\n\t\t}\n\t}\n}\n",
         "class A {\n    void f() {\n        for (int i = 0; i < n; i++) {\n"
         "            s += i;\n        }\n    }\n}\n"},
        // Strings, char literals, comments and Cyrillic stay as they were.
        {"class A {\nvoid f() {\nString s=\"a+b  ,c{\";char c='{';\n// счёт  a+b\n"
         "int счёт=1;/* x=1 */\n}\n}\n",
         "class A {\n    void f() {\n        String s = \"a+b  ,c{\";\n        char c = '{';\n"
         "        // счёт  a+b\n        int счёт = 1; /* x=1 */\n    }\n}\n"},
        {"class A {\r\nint x=1;\r\n}\r\n", "class A {\r\n    int x = 1;\r\n}\r\n"},
    };
    for (const auto& row : table) {
        const JavaFormat::Result result = JavaFormat::FormatText(row.messy);
        // ASSERT leaves the whole test, so the rows after a refused one are not run. The streamed
        // text tells which row it was.
        ASSERT_TRUE(result.ok) << row.messy;
        EXPECT_EQ(result.text, QByteArray(row.laidOut)) << row.messy;
    }
}

// No layout is written down for wrong code; the rule is only that the same tokens come out in the
// same order and that the formatter does not refuse the text.
TEST(FormatTest, TextWithErrorsIsLaidOutAndLosesNoToken) {
    const char* const broken[] = {
        "class A {\nvoid f( {\nint x=1\nif (x==\n}\n",
        "class A {\nvoid f() {\nString s = \"open;\nint y=2;\n}\n}\n",
        "class A {\nvoid f() {\n/* never closed\nint z=3;\n",
        "}}}\nclass{{{ x=1;y=2;\n",
        "int[] a={1,2,3};;;\nSystem.out.println(a[0]+\"Привет\");\n",
    };
    for (const char* text : broken) {
        const JavaFormat::Result result = JavaFormat::FormatText(text);
        ASSERT_TRUE(result.ok) << text;
        EXPECT_EQ(JavaFormat::Tokens(result.text), JavaFormat::Tokens(text)) << text;
        // Two empty token lists would be equal too, and the comparison above would then have
        // proved nothing.
        EXPECT_FALSE(JavaFormat::Tokens(text).isEmpty());
    }
    // A formatter that handed its input straight back would pass each check in the loop, so at
    // least the first text has to differ in bytes.
    EXPECT_NE(JavaFormat::FormatText(broken[0]).text, QByteArray(broken[0])); // it did lay out
}

// The other tests trust equal token lists to mean that nothing was lost, so this pins how strict
// the comparison is. Blanks between tokens and inside comments do not count, while blanks inside
// string and char literals do. A blank that splits a name or a number also makes the lists differ.
TEST(FormatTest, TokensTellWhatFormattingMustNotChange) {
    const struct {
        const char* a;
        const char* b;
        // The false rows carry the weight: a Tokens that gave the same list for all texts would
        // still pass the true ones.
        bool same;
    } table[] = {
        {"int x=1;", "int  x = 1 ;", true},
        {"/* a  b */", "/*a b*/", true},
        {"s = \"a  b\";", "s = \"a b\";", false}, // blanks inside a string count
        {"int ab;", "int a b;", false},
        {"c = ' ';", "c = '  ';", false},
        {"a.b()", "a . b()", false},             // names stay whole, with their dots
        {"p = 0x1p-3;", "p = 0x1p - 3;", false}, // so do numbers, exponents and all
    };
    for (const auto& row : table)
        EXPECT_EQ(JavaFormat::Tokens(row.a) == JavaFormat::Tokens(row.b), row.same)
            << row.a << " / " << row.b;
}

// Artistic Style knows no text blocks and would move their lines, and every line after them,
// and it splits a number with a signed exponent it does not know: each such token stays byte
// for byte while the code around it is laid out.
TEST(FormatTest, TokensItWouldChangeInsideAreKeptByteForByte) {
    // Each row mixes tokens to keep with code to lay out. In the exponent row the minus of 0x1p-3
    // stays joined while p-1 becomes "p - 1". In the row left open, the last brace belongs to the
    // block and stays untouched. The eleven numbers of one row take the count of kept tokens past
    // a single digit.
    const struct {
        const char* name;
        const char* messy;
        const char* laidOut;
    } table[] = {
        {"a field", "class A {\nString s = \"\"\"\n   a\n     b\"\"\";\nint x=1;\n}\n",
         "class A {\n    String s = \"\"\"\n   a\n     b\"\"\";\n    int x = 1;\n}\n"},
        {"quotes, braces and an escaped delimiter inside, code after it",
         "class A {\nvoid f(){\nString s=\"\"\"\n  { \"x\" } \\\"\"\"\n  a+b\n\"\"\"+x;\nint "
         "y=2;\n}\n}\n",
         "class A {\n    void f() {\n        String s = \"\"\"\n  { \"x\" } \\\"\"\"\n  "
         "a+b\n\"\"\" + x;\n"
         "        int y = 2;\n    }\n}\n"},
        {"two on one line", "class A {\nString s=\"\"\"\n a\n\"\"\"+\"\"\"\n  b\n\"\"\";\n}\n",
         "class A {\n    String s = \"\"\"\n a\n\"\"\" + \"\"\"\n  b\n\"\"\";\n}\n"},
        {"line ends CR LF", "class A {\r\nString s=\"\"\"\r\n  a\r\n  \"\"\";\r\n}\r\n",
         "class A {\r\n    String s = \"\"\"\r\n  a\r\n  \"\"\";\r\n}\r\n"},
        {"left open: the rest is the block's", "class A {\nint x=1;\nString s=\"\"\"\n  a\n}\n",
         "class A {\n    int x = 1;\n    String s = \"\"\"\n  a\n}\n"},
        {"numbers with an exponent",
         "class A {\ndouble p=0x1p-3,q=1e-5,r=2.5E+3f;\nint i=p-1;\n}\n",
         "class A {\n    double p = 0x1p-3, q = 1e-5, r = 2.5E+3f;\n    int i = p - 1;\n}\n"},
        {"ten and more",
         "class A {\ndouble[] a={1e-1,1e-2,1e-3,1e-4,1e-5,1e-6,1e-7,1e-8,1e-9,1e-10,1e-11};\n}\n",
         "class A {\n    double[] a = {1e-1, 1e-2, 1e-3, 1e-4, 1e-5, 1e-6, 1e-7, 1e-8, 1e-9, "
         "1e-10, 1e-11};\n}\n"},
        {"the stand-in's name is in the text already",
         "class A {\n// \"ombrelKept0_\"\nString s=\"\"\"\n a\"\"\";\n}\n",
         "class A {\n    // \"ombrelKept0_\"\n    String s = \"\"\"\n a\"\"\";\n}\n"},
    };
    for (const auto& row : table) {
        // The texts span several lines and look alike, so a failure is reported under the row's
        // name.
        SCOPED_TRACE(row.name);
        const JavaFormat::Result result = JavaFormat::FormatText(row.messy);
        ASSERT_TRUE(result.ok);
        EXPECT_EQ(result.text, QByteArray(row.laidOut));
        // When the bytes matched the row, this also checks the table itself: an expected text that
        // had dropped or split a token would fail here.
        EXPECT_EQ(JavaFormat::Tokens(result.text), JavaFormat::Tokens(row.messy));
    }
}

// The eight blanks of the first line become the base for the lines after it: the "if" moves from
// four blanks to eight, and z() from none to twelve, one level deeper.
TEST(FormatTest, SelectedLinesKeepTheirFirstLinesIndent) {
    const JavaFormat::Result result =
        JavaFormat::FormatLines("        x=1;\n    if(y){\nz();\n}\n");
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.text, QByteArray("        x = 1;\n        if (y) {\n            z();\n"
                                      "        }\n"));
}

// The second text is written out by hand, not made by FormatText, so a failure here points at
// MatchingPosition alone. Positions are byte offsets. The x at 13 goes to 18, the line end at 17
// to 24, and 18, in the indent of the third line, to 29, where that line's first token starts. The
// end, 33, goes to 43, just after the last brace and before the final line end.
TEST(FormatTest, PositionsFollowTheirTokens) {
    const QByteArray before = "class A{\nint x=1;\n  int   y=2;\n}\n";
    const QByteArray after = "class A {\n    int x = 1;\n    int   y = 2;\n}\n";
    const struct {
        qsizetype position;
        qsizetype expected;
    } table[] = {
        {0, 0},
        {before.indexOf("x="), after.indexOf("x =")},
        {before.indexOf("=1"), after.indexOf("= 1")},
        {before.indexOf("1;") + 2, after.indexOf("1;") + 2}, // at a line's end
        {before.indexOf("  int"), after.indexOf("int   y")}, // in the indent
        {int(before.size()), int(after.size()) - 1},         // the end, after "}"
    };
    for (const auto& row : table)
        EXPECT_EQ(JavaFormat::MatchingPosition(before, int(row.position), after), row.expected)
            << row.position;
}

// Gives at least the lines asked for, not exactly that many, because whole methods of seven lines
// are added until all but the closing line are there. For 2000 that takes 286 methods: 1 + 286 * 7
// + 1 = 2004 lines. The braces already stand at the ends of lines where the style wants them, so
// laying the text out adds and removes no line.
QByteArray LongProgram(int lines) {
    QByteArray text = "public class Big{\n";
    for (int i = 0; text.count('\n') < lines - 1; ++i)
        text += "int f" + QByteArray::number(i) +
                "(int a,int b){\nif(a>b){\nreturn a*2+b;\n}else{\nreturn b-a;\n}\n}\n";
    return text + "}\n";
}

TEST(FormatTest, CommandIsOneUndoStepAndKeepsTheCaretLine) {
    WindowFixture f;
    MainWindow& window = f.start();
    JavaEditor& editor = *window.editor();
    const QByteArray messy = "class A{\nvoid f(){\nint x=1+2;\nint y=x*3;\n}\n}\n";
    editor.setBytes(messy);
    // Lines and columns count from zero.
    editor.setCursorPosition(3, 5); // in "y=x*3"
    f.trigger("cmd.format");
    EXPECT_EQ(editor.bytes(), QByteArray("class A {\n    void f() {\n        int x = 1 + 2;\n"
                                         "        int y = x * 3;\n    }\n}\n"));
    int line = 0, index = 0;
    // The column is fetched because the call gives both, but it is not compared: the new indent
    // and the blanks around the operators shift it. The line can be pinned because this text keeps
    // its number of lines.
    editor.getCursorPosition(&line, &index);
    EXPECT_EQ(line, 3);
    editor.undo();
    EXPECT_EQ(editor.bytes(), messy);

    // With a selection, only its lines; the first line, left alone, keeps its change bar off.
    editor.setBytes(messy);
    editor.setSelection(2, 0, 4, 0);
    f.trigger("cmd.format");
    EXPECT_EQ(editor.bytes(),
              QByteArray("class A{\nvoid f(){\nint x = 1 + 2;\nint y = x * 3;\n}\n}\n"));
    EXPECT_FALSE(editor.lineMarkedModified(0));

    // A text block is kept as it is, the code around it laid out; selected lines inside it are
    // laid out from the line where it opens.
    const QByteArray block = "class A {\nvoid f(){\nString s=\"\"\"\n   a\n     b\n\"\"\";\n}\n}\n";
    const QByteArray blockLaidOut = "class A {\n    void f() {\n        String s = \"\"\"\n   a\n"
                                    "     b\n\"\"\";\n    }\n}\n";
    editor.setBytes(block);
    f.trigger("cmd.format");
    EXPECT_EQ(editor.bytes(), blockLaidOut);
    editor.setBytes(block);
    editor.setSelection(3, 0, 5, 0); // "   a" and "     b"
    f.trigger("cmd.format");
    EXPECT_EQ(editor.bytes(),
              "class A {\nvoid f(){\nString s = \"\"\"\n   a\n     b\n\"\"\";\n}\n}\n");
    // Has to come before the refusal below, so that the same words found there can only stem from
    // that case.
    EXPECT_FALSE(window.messagePane()->toPlainText().contains("Форматировать не получилось"));

    // A text that cannot be laid out safely (a NUL byte, which Artistic Style would take for
    // the text's end) stays, and the pupil is told.
    const char nul[] = "class A {\nint x=1;\n\0\n}\n";
    // The length is given explicitly because a QByteArray made from the pointer alone would stop
    // at the NUL in the middle. The 1 taken off is the terminating zero that sizeof counts.
    const QByteArray withNul(nul, sizeof nul - 1);
    editor.setBytes(withNul);
    f.trigger("cmd.format");
    EXPECT_EQ(editor.bytes(), withNul);
    EXPECT_TRUE(window.messagePane()->toPlainText().contains("Форматировать не получилось"));
}

TEST(FormatTest, LongTextIsLaidOutWhole) {
    const QByteArray text = LongProgram(2000);
    const JavaFormat::Result result = JavaFormat::FormatText(text);
    ASSERT_TRUE(result.ok);
    // Holds because LongProgram's line breaks are already where the style puts them; a tail cut
    // off or a part written twice would change the count.
    EXPECT_EQ(result.text.count('\n'), text.count('\n'));
    EXPECT_TRUE(result.text.contains("\n        if (a > b) {\n            return a * 2 + b;\n"));
}

} // namespace
