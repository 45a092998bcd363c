#include "editor/JavaEditor.h"

#include <QTest>
#include <gtest/gtest.h>

// The typing rules on the real editor: a text with the caret at "|", the keys typed, and the
// text and caret that result. In the keys, \n is Enter, \b Backspace and \x02 the left arrow.
namespace {

constexpr char kLeft = '\x02';

struct Typed {
    const char* before;
    const char* keys;
    const char* after;
};

void load(JavaEditor& editor, const QByteArray& marked) {
    const int caret = marked.indexOf('|');
    QByteArray text = marked;
    text.remove(caret, 1);
    editor.setBytes(text);
    editor.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, caret);
}

QByteArray marked(const JavaEditor& editor) {
    QByteArray text = editor.bytes();
    text.insert(int(editor.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS)), '|');
    return text;
}

void type(JavaEditor& editor, const QByteArray& keys) {
    for (const char key : keys) {
        if (key == '\n')
            QTest::keyClick(&editor, Qt::Key_Return);
        else if (key == '\b')
            QTest::keyClick(&editor, Qt::Key_Backspace);
        else if (key == kLeft)
            QTest::keyClick(&editor, Qt::Key_Left);
        else
            QTest::keyClick(&editor, key);
    }
}

void expectTable(const std::vector<Typed>& table, bool autoClose) {
    JavaEditor editor;
    editor.setAutoClose(autoClose);
    editor.show();
    editor.setFocus();
    for (const Typed& row : table) {
        load(editor, row.before);
        type(editor, row.keys);
        EXPECT_EQ(marked(editor), QByteArray(row.after))
            << row.before << " + " << QByteArray(row.keys).toHex().toStdString();
    }
}

TEST(TypingRulesTest, EnterAndClosingBraceIndent) {
    expectTable(
        {
            {"class A {|", "\n", "class A {\n    |"},
            {"    if (x) {|", "\n", "    if (x) {\n        |"},
            {"    if (x) {  |", "\n", "    if (x) {  \n        |"},
            {"int x;|", "\n", "int x;\n|"},
            {"    x();|", "\n", "    x();\n    |"},
            {"    void f() {|}", "\n", "    void f() {\n        |\n    }"},
            {"  {|  }", "\n", "  {\n      |\n  }"},
            // A brace in a string or a comment opens no block.
            {"String s = \"{|", "\n", "String s = \"{\n|"},
            {"    s = \"{\"; // {|", "\n", "    s = \"{\"; // {\n    |"},
            {"/* {|", "\n", "/* {\n|"},
            {"class A {\n    void f() {\n        |", "}", "class A {\n    void f() {\n    }|"},
            {"class A {\n    void f() {\n    }\n    |", "}",
             "class A {\n    void f() {\n    }\n}|"},
            {"class A {\n    String s = \"{\";\n        |", "}",
             "class A {\n    String s = \"{\";\n}|"},
            {"    x = 1; |", "}", "    x = 1; }|"}, // not alone on its line: stays
            {"        |", "}", "        }|"},       // no "{" to go back to
            {"class A {|", "\nvoid f() {\nx();\n}\n}",
             "class A {\n    void f() {\n        x();\n    }\n}|"},
        },
        false);
}

TEST(TypingRulesTest, BracketsAndQuotesCloseWhenSwitchedOn) {
    expectTable(
        {
            {"|", "(", "(|)"},
            {"f|", "(", "f(|)"},
            {"f|;", "()", "f()|;"},
            {"a|", "[", "a[|]"},
            {"s = |", "\"ab\"", "s = \"ab\"|"},
            {"c = |", "'a'", "c = 'a'|"},
            {"class A |", "{\n", "class A {\n    |\n}"},
            {"m(|)", "\"", "m(\"|\")"},
            // Nothing before a letter or digit, after a word for quotes, or in strings and
            // comments.
            {"|x", "(", "(|x"},
            {"|1", "[", "[|1"},
            {"|Имя", "(", "(|Имя"},
            {"it|", "'", "it'|"},
            {"// |", "(", "// (|"},
            {"/* |", "(", "/* (|"},
            {"/* c */ |", "(", "/* c */ (|)"},
            {"s = \"|\"", "(", "s = \"(|\""},
            // Backspace right after the opener takes the closer it put in.
            {"|", "(\b", "|"},
            {"|", "\"\b", "|"},
            {"(|)", "\b", "|)"}, // a closer the pupil typed stays
            // Only a closer the editor put in is stepped over, and only once.
            {"(|)", ")", "()|)"},
            {"|", "())", "())|"},
            {"|",
             "())"
             "\x02"
             ")",
             "())|)"},
            {"|", "()\b", "(|"},
            // The block's "}" typed on a line of its own is the one "{" and Enter put in.
            {"void f() |", "{\nint x;\n}", "void f() {\n    int x;\n}|"},
            {"class A {\n    void f() |\n}", "{\nx();\n}",
             "class A {\n    void f() {\n        x();\n    }|\n}"},
            {"void f() |", "{\n\n}", "void f() {\n    \n}|"}, // the blank line above stays
            {"void f() |", "{\n}\n}", "void f() {\n}\n}|"},   // once only
            {"void f() |", "{\nif (a) {\nx();\n}", // the inner block's, at its own indent
             "void f() {\n    if (a) {\n        x();\n    }|\n}"},
            // Not over a "}" the pupil typed, nor from a line with code.
            {"void f() {\n    |\n}", "}", "void f() {\n}|\n}"},
            {"void f() |", "{\nx();}", "void f() {\n    x();}|\n}"},
        },
        true);
}

TEST(TypingRulesTest, SwitchedOffNothingCloses) {
    expectTable({{"|", "([{\"'", "([{\"'|"}}, false);
}

TEST(TypingRulesTest, EachRuleIsOneStepToUndo) {
    const Typed table[] = {
        {"class A {|}", "\n", "class A {|}"},
        {"class A {\n    |", "}", "class A {\n    |"},
        {"|", "(", "|"},
        {"(|", "\b", "(|"},
    };
    JavaEditor editor;
    editor.setAutoClose(true);
    editor.show();
    editor.setFocus();
    for (const Typed& row : table) {
        load(editor, row.before);
        type(editor, row.keys);
        EXPECT_NE(editor.bytes(), QByteArray(row.before).replace("|", "")) << row.before;
        editor.undo();
        EXPECT_EQ(editor.bytes(), QByteArray(row.after).replace("|", "")) << row.before;
    }
}

TEST(TypingRulesTest, TabAndShiftTabShiftSelectedLinesAsOneStep) {
    JavaEditor editor;
    editor.show();
    editor.setFocus();
    editor.setBytes("a\n    b\nc\n");
    editor.setSelection(0, 0, 2, 0); // lines 0 and 1 whole
    QTest::keyClick(&editor, Qt::Key_Tab);
    EXPECT_EQ(editor.bytes(), QByteArray("    a\n        b\nc\n"));
    int fromLine = 0, fromIndex = 0, toLine = 0, toIndex = 0;
    editor.getSelection(&fromLine, &fromIndex, &toLine, &toIndex);
    EXPECT_EQ(fromLine, 0);
    EXPECT_EQ(toLine, 2);
    QTest::keyClick(&editor, Qt::Key_Backtab, Qt::ShiftModifier);
    QTest::keyClick(&editor, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(editor.bytes(), QByteArray("a\nb\nc\n"));
    editor.undo();
    EXPECT_EQ(editor.bytes(), QByteArray("a\n    b\nc\n"));
    editor.undo();
    EXPECT_EQ(editor.bytes(), QByteArray("    a\n        b\nc\n"));
    editor.undo();
    EXPECT_EQ(editor.bytes(), QByteArray("a\n    b\nc\n"));
}

} // namespace
