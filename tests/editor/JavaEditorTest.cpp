/*
 * Drives a JavaEditor widget through loading, typing, undo, saving and key presses, and checks the
 * text, line marks and signals that result. Each test builds its own editor, so nothing is shared
 * between tests. Within a test the order matters: every check reads the state left by the edits
 * before it, and a fresh setBytes is the usual way back to an unmodified document. Raw bytes go in
 * and come out as QByteArray, because a file need not be valid UTF-8.
 */
#include "editor/JavaEditor.h"

#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(JavaEditorTest, BytesRoundTripUnchanged) {
    JavaEditor editor;
    // Besides the empty file, these hold bytes that are not valid UTF-8, mixed line ends in one
    // text, and a zero byte. That last one needs its explicit length 3, since the constructor
    // would otherwise stop after "a".
    const QByteArray cases[] = {
        QByteArray(),
        QByteArray("class A {}\n"),
        QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2 \xFF\x80\r\nx\ry"),
        QByteArray("a\0b", 3),
        QByteArray("Привет, мир\n"),
    };
    // One editor takes all the cases in turn, so a load must also replace the former text and
    // leave no undo step leading back to it.
    for (const QByteArray& bytes : cases) {
        editor.setBytes(bytes);
        EXPECT_EQ(editor.bytes(), bytes) << bytes.toHex().toStdString();
        EXPECT_FALSE(editor.isUndoAvailable());
    }
}

TEST(JavaEditorTest, TextLinesSplitOnEveryLineEnd) {
    JavaEditor editor;
    editor.setBytes("package a;\r\nclass B {}\n");
    // The final line end closes "class B {}" and does not start a third, empty line.
    EXPECT_EQ(editor.textLines(), QStringList({"package a;", "class B {}"}));
}

TEST(JavaEditorTest, ChangeBarsGoFromModifiedToSavedAndClearOnLoad) {
    JavaEditor editor;
    editor.setBytes("a\nb\nc\n");
    EXPECT_FALSE(editor.lineMarkedModified(1));
    editor.insertAt("x", 1, 0);
    EXPECT_TRUE(editor.lineMarkedModified(1));
    EXPECT_FALSE(editor.lineMarkedModified(0));
    EXPECT_FALSE(editor.lineMarkedModified(2));

    editor.markSaved();
    EXPECT_FALSE(editor.lineMarkedModified(1));
    EXPECT_TRUE(editor.lineMarkedSaved(1));

    editor.insertAt("y", 1, 0); // edited again after the save
    EXPECT_TRUE(editor.lineMarkedModified(1));
    EXPECT_FALSE(editor.lineMarkedSaved(1));

    editor.insertAt("1\n2\n", 2, 0); // new lines are modified lines
    EXPECT_TRUE(editor.lineMarkedModified(2));
    EXPECT_TRUE(editor.lineMarkedModified(3));

    editor.setBytes("fresh\n");
    EXPECT_FALSE(editor.lineMarkedModified(0));
    EXPECT_FALSE(editor.lineMarkedSaved(0));
}

TEST(JavaEditorTest, ModifiedMeansDifferentFromWhatWasLastLoadedOrSaved) {
    JavaEditor editor;
    QList<bool> announced;
    QObject::connect(&editor, &JavaEditor::textModifiedChanged,
                     [&](bool modified) { announced << modified; });
    const auto type = [&](const QByteArray& bytes) {
        // Inserts at the caret by length and raw bytes, with no QString in between, so that even
        // "\xCF\xF0" arrives unchanged and can be undone like typing.
        editor.SendScintilla(QsciScintillaBase::SCI_ADDTEXT, bytes.size(), bytes.constData());
    };
    // The steps form one history, each starting where the last one ended, so they cannot be
    // reordered. After "saved" the clean point is the text with "// x" in it; undoing past it
    // brings back the loaded text, which now counts as modified.
    const struct {
        const char* step;
        std::function<void()> act;
        bool modified;
    } steps[] = {
        {"loaded", [&] { editor.setBytes("class A {}\n"); }, false},
        {"typed", [&] { type("// x"); }, true},
        {"undone to the loaded text", [&] { editor.undo(); }, false},
        {"redone", [&] { editor.redo(); }, true},
        {"saved", [&] { editor.markSaved(); }, false},
        {"typed after saving", [&] { type("\xCF\xF0"); }, true},
        {"undone to the saved text", [&] { editor.undo(); }, false},
        {"undone past the save", [&] { editor.undo(); }, true},
        {"redone to the saved text", [&] { editor.redo(); }, false},
        {"recovered text no file holds", [&] { editor.setUnsavedBytes("class B {}\n"); }, true},
        {"recovered, then typed and undone", [&] { type("x"), editor.undo(); }, true},
        {"recovered text saved", [&] { editor.markSaved(); }, false},
        {"replaced as one edit", [&] { editor.replaceAllBytes("class C {}\n"); }, true},
        {"loaded again", [&] { editor.setBytes("class A {}\n"); }, false},
    };
    for (const auto& s : steps) {
        announced.clear();
        // Must be read before the step runs, as it decides whether a signal is due. "typed" goes
        // from false to true and expects one announcement of true; "recovered, then typed and
        // undone" goes from true to true and expects none.
        const bool before = editor.isTextModified();
        s.act();
        EXPECT_EQ(editor.isTextModified(), s.modified) << s.step;
        // Announced once on every change of state, never without one.
        // As std::vector: Qt's == of two empty QList<bool> hands memcmp a null pointer, which
        // the sanitizer build rightly rejects.
        const std::vector<bool> expected =
            before == s.modified ? std::vector<bool>() : std::vector<bool>{s.modified};
        EXPECT_EQ(std::vector<bool>(announced.begin(), announced.end()), expected) << s.step;
    }
}

TEST(JavaEditorTest, TrailingBlanksOfTheEditedLineGoWhenTheCaretLeaves) {
    JavaEditor editor;
    editor.setBytes("int x;\nkeep   \n");
    editor.show();
    editor.setFocus();
    // Column 6 is the end of "int x;", so the typed blanks become trailing ones.
    editor.setCursorPosition(0, 6);
    QTest::keyClicks(&editor, "   ");
    QCoreApplication::processEvents();
    EXPECT_EQ(editor.text(0), "int x;   \n"); // still on the line: the blanks stay for now
    QTest::keyClick(&editor, Qt::Key_Down);
    QCoreApplication::processEvents();
    EXPECT_EQ(editor.bytes(), QByteArray("int x;\nkeep   \n")); // untouched lines keep theirs
}

TEST(JavaEditorTest, TabJumpsUnderTheNextWordOfTheLineAbove) {
    JavaEditor editor;
    editor.setBytes("int    count = 0;\n\n");
    editor.show();
    editor.setFocus();
    editor.setCursorPosition(1, 0);
    QTest::keyClick(&editor, Qt::Key_Tab);
    // In the line above, "count" starts at column 7 and "=" at column 13, hence 7 blanks after the
    // first Tab and 13 after the second.
    EXPECT_EQ(editor.text(1), "       \n"); // under "count"
    QTest::keyClick(&editor, Qt::Key_Tab);
    EXPECT_EQ(editor.text(1), "             \n"); // under "="
    editor.setBytes("x\n\n");
    editor.setCursorPosition(1, 0);
    QTest::keyClick(&editor, Qt::Key_Tab); // nothing to line up with: an ordinary tab of 4 blanks
    EXPECT_EQ(editor.text(1), "    \n");
}

TEST(JavaEditorTest, FontNeverDropsBelowOnePoint) {
    JavaEditor editor;
    for (int i = 0; i < 20; ++i)
        editor.stepFontSize(-1);
    EXPECT_EQ(editor.fontPointSize(), 1);
    // One step up must show at once. If the steps below the limit were still being counted, the
    // size would stay at 1 here.
    editor.stepFontSize(+1);
    EXPECT_EQ(editor.fontPointSize(), 2);
}

} // namespace
