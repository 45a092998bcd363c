/*
 * Drives a complete main window through its commands and key presses, then reads the outcome from
 * the editor, the go-to-line bar, the status labels, the caption and the recent files menu. Each
 * test first starts the window on a file written to the fixture's folder. Answers to dialogs are
 * put into the fixture before the command that asks for them, and the questions and errors it
 * collected are checked afterwards. The recent files tests also share one stored list, which is
 * removed before and after each of them.
 */
#include "NoPermissionOverride.h"
#include "WaitUntil.h"
#include "WindowFixture.h"
#include "editing/EditingCommands.h"
#include "editing/GotoLineBar.h"
#include "editing/PositionStatus.h"
#include "editing/RecentFiles.h"
#include "editing/RecentFilesMenu.h"
#include "editor/JavaEditor.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class EditingToolsTest : public ::testing::Test {
protected:
    // The window must be active before the editor is given the focus: the tests check hasFocus(),
    // which is true only inside the active window.
    void start(const QByteArray& text) {
        f.start({f.ide.write("Tools.java", text)});
        f.window->show();
        f.window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.window.get()));
        editor()->setFocus();
    }
    JavaEditor* editor() const { return f.window->editor(); }
    EditingCommands& editing() const { return f.window->editing(); }
    // Counted from 0, while the go-to-line bar and the status bar count from 1: typing 3 leads to
    // caretLine() 2.
    int caretLine() const {
        int line = 0, index = 0;
        editor()->getCursorPosition(&line, &index);
        return line;
    }
    int caretIndex() const {
        int line = 0, index = 0;
        editor()->getCursorPosition(&line, &index);
        return index;
    }
    WindowFixture f;
};

TEST_F(EditingToolsTest, GoToLineTakesNumbersOnlyAndStopsAtTheLastLine) {
    start("class A {\n    int a;\n    int b;\n}\n");
    EXPECT_EQ(editing().gotoLineBar(), nullptr); // made on first use
    const QString refusal = "Нужен номер строки цифрами, от 1 до 5.";
    const struct {
        const char* typed;
        const char* field;       // what the field takes
        bool refusedWhileTyping; // a key was not taken, and the bar said so
        int line;                // where Enter goes; -1 when it refuses and stays open
    } cases[] = {
        {"3", "3", false, 2},  {"999", "999", false, 4}, {"1", "1", false, 0},
        {"0", "0", false, -1}, {"00", "00", false, -1},  {"", "", false, -1},
        {"abc", "", true, -1}, {"-2", "2", true, 1},     {"2x", "2", true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Every case starts from the same line, so a refused number can be seen to leave the caret
        // there.
        editor()->setCursorPosition(1, 0);
        f.trigger("cmd.goto_line");
        GotoLineBar* bar = editing().gotoLineBar();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->field()->accessibleName(), "Номер строки");
        EXPECT_EQ(bar->rangeLabel()->text(), "Перейти к строке (1–5):");
        EXPECT_EQ(bar->field()->placeholderText(), "1–5");
        EXPECT_TRUE(bar->field()->hasFocus());
        EXPECT_FALSE(bar->refusalLabel()->isVisible()); // each opening starts afresh
        QTest::keyClicks(bar->field(), c.typed);
        EXPECT_EQ(bar->field()->text(), c.field);
        EXPECT_EQ(bar->refusalLabel()->isVisible(), c.refusedWhileTyping);
        QTest::keyClick(bar->field(), Qt::Key_Return);
        if (c.line < 0) {
            EXPECT_TRUE(bar->isVisible());
            EXPECT_TRUE(bar->refusalLabel()->isVisible());
            EXPECT_EQ(bar->refusalLabel()->text(), refusal);
            EXPECT_EQ(bar->field()->accessibleDescription(), refusal);
            EXPECT_EQ(bar->field()->selectedText(), c.field); // typing replaces it
            EXPECT_EQ(caretLine(), 1);
            // A refused number leaves the bar open. Escape closes it here, so that both branches
            // meet the same checks below: bar hidden, focus back in the editor.
            QTest::keyClick(bar->field(), Qt::Key_Escape);
        } else {
            EXPECT_EQ(caretLine(), c.line);
        }
        EXPECT_FALSE(bar->isVisible());
        EXPECT_TRUE(editor()->hasFocus());
        // Refusals are told in the bar itself and never through an error dialog.
        EXPECT_TRUE(f.dialogs.errors.isEmpty());
    }
    // A line of code is reached at its first word.
    f.trigger("cmd.goto_line");
    QTest::keyClicks(editing().gotoLineBar()->field(), "2");
    QTest::keyClick(editing().gotoLineBar()->field(), Qt::Key_Return);
    // The second line is "    int a;", so its first word begins at index 4, after the four blanks.
    EXPECT_EQ(caretIndex(), 4);
}

TEST_F(EditingToolsTest, CommentToggleIsOneUndoStepAndKeepsTheSelectedLines) {
    const QByteArray text = "class A {\n"
                            "    void f() {\n"
                            "        g();\n"
                            "    }\n"
                            "}\n";
    start(text);
    editor()->setSelection(1, 0, 4, 0); // lines 1 to 3, ending at the start of line 4
    f.trigger("cmd.toggle_comment");
    EXPECT_EQ(editor()->bytes(), "class A {\n"
                                 "    // void f() {\n"
                                 "    //     g();\n"
                                 "    // }\n"
                                 "}\n");
    // The selection has to outlast the change: the next toggle works on the same three lines,
    // finds them all commented and takes the marks off again.
    int lineFrom = 0, indexFrom = 0, lineTo = 0, indexTo = 0;
    editor()->getSelection(&lineFrom, &indexFrom, &lineTo, &indexTo);
    EXPECT_EQ(lineFrom, 1);
    EXPECT_EQ(lineTo, 4);
    EXPECT_EQ(indexTo, 0);

    f.trigger("cmd.toggle_comment"); // all commented: back
    EXPECT_EQ(editor()->bytes(), text);
    // Two toggles are two undo steps. The first undo takes back the uncommenting, so the marks
    // return; the second takes back the commenting of all three lines.
    f.trigger("cmd.undo");
    EXPECT_EQ(editor()->text(2), "    //     g();\n");
    f.trigger("cmd.undo"); // the whole comment in one step
    EXPECT_EQ(editor()->bytes(), text);

    // The caret's line alone, the caret staying on its character.
    editor()->setCursorPosition(2, 10);
    f.trigger("cmd.toggle_comment");
    EXPECT_EQ(editor()->text(2), "        // g();\n");
    EXPECT_EQ(caretLine(), 2);
    // The caret stood at index 10, on the closing bracket of "        g();". Three characters
    // inserted at index 8 push that bracket, and the caret with it, to 13.
    EXPECT_EQ(caretIndex(), 13);

    // A mixed selection is commented as a whole.
    editor()->setSelection(1, 2, 2, 3);
    f.trigger("cmd.toggle_comment");
    EXPECT_EQ(editor()->text(1), "    // void f() {\n");
    EXPECT_EQ(editor()->text(2), "    //     // g();\n");

    // Lines indented with blanks and with a tab line up at the editor's tab width.
    const QByteArray mixed = "        a();\n\tb();\n";
    editor()->setBytes(mixed);
    editor()->selectAll();
    f.trigger("cmd.toggle_comment");
    // The tab is 4 columns deep here, half of the eight blanks, so the marks stand at column 4 in
    // both lines: in the middle of the blanks and right after the tab.
    EXPECT_EQ(editor()->bytes(), "    //     a();\n\t// b();\n");
    f.trigger("cmd.toggle_comment");
    EXPECT_EQ(editor()->bytes(), mixed);

    editor()->setReadOnly(true); // a step-by-step run holds the text
    const QByteArray held = editor()->bytes();
    f.trigger("cmd.toggle_comment");
    EXPECT_EQ(editor()->bytes(), held);
}

TEST_F(EditingToolsTest, StatusBarShowsLineColumnAndModified) {
    start("class A {\n    String s = \"Привет\";\n}\n");
    QLabel* position = editing().status().positionLabel();
    QLabel* modified = editing().status().modifiedLabel();
    EXPECT_TRUE(position->isVisible());
    EXPECT_EQ(position->text(), "Строка 1, столбец 1");
    EXPECT_EQ(modified->text(), "");
    const struct {
        int line, index; // characters
        const char* shown;
    } places[] = {
        {0, 5, "Строка 1, столбец 6"},
        {1, 4, "Строка 2, столбец 5"},
        {1, 19, "Строка 2, столбец 20"}, // after "При": six bytes, three columns
        {2, 1, "Строка 3, столбец 2"},
    };
    for (const auto& p : places) {
        editor()->setCursorPosition(p.line, p.index);
        QTest::qWait(0); // the editor tells where its caret is when it next draws
        EXPECT_EQ(position->text(), QString::fromUtf8(p.shown));
    }
    // The last place in the table was behind the closing brace on the third line, so one typed
    // character moves the shown column from 2 to 3.
    QTest::keyClicks(editor(), "x");
    QTest::qWait(0);
    EXPECT_EQ(modified->text(), "Изменён");
    EXPECT_EQ(position->text(), "Строка 3, столбец 3");
    f.trigger("cmd.save");
    EXPECT_EQ(modified->text(), "");
    f.trigger("cmd.undo"); // differs from the file again
    EXPECT_EQ(modified->text(), "Изменён");
}

TEST_F(EditingToolsTest, CaptionNamesTheFileSavedToAfterSaveAs) {
    start("class A {}\n");
    const QString other = f.ide.file("B.java");
    // The path is what the save dialog will answer, so it has to be set before the command runs.
    f.dialogs.fileToSave = other;
    f.trigger("cmd.save_as");
    EXPECT_EQ(f.session.editing.ActiveFile, other);
    EXPECT_EQ(f.window->windowTitle(), other);
    f.dialogs.fileToSave = f.ide.file("C.java");
    f.trigger("cmd.save_as");
    EXPECT_EQ(f.window->windowTitle(), f.ide.file("C.java"));
    // A cancelled dialog changes nothing.
    f.dialogs.fileToSave.clear();
    // An empty path is how the fixture's dialog reports that it was cancelled.
    f.trigger("cmd.save_as");
    EXPECT_EQ(f.window->windowTitle(), f.ide.file("C.java"));

    // A new text's first save names its file in the caption.
    f.trigger("cmd.new_console");
    f.dialogs.fileToSave = f.ide.file("Main.java");
    f.trigger("cmd.save");
    EXPECT_EQ(f.window->windowTitle(), f.ide.file("Main.java"));
}

// The stored list outlives a window, so one test's files would turn up in the next test's menu.
// Removing the storage on both sides keeps each test to its own files.
class RecentFilesTest : public EditingToolsTest {
protected:
    void SetUp() override { QFile::remove(RecentFiles::StoragePath()); }
    void TearDown() override { QFile::remove(RecentFiles::StoragePath()); }
    // Looks the menu up by its title; null when the menu bar has none so named. The window must
    // have been started.
    QMenu* menu() const {
        for (QMenu* m : f.window->menuBar()->findChildren<QMenu*>())
            if (m->title() == "Недавние файлы")
                return m;
        return nullptr;
    }
    // Rebuilds the menu before reading it, so files stored, moved up or deleted since the last
    // call are taken into account. Entries that cannot be chosen get " (нет)" after their path.
    QStringList shown() const {
        editing().recentFiles().refresh();
        QStringList items;
        for (QAction* a : menu()->actions())
            items << a->text() + (a->isEnabled() ? "" : " (нет)");
        return items;
    }
    void open(const QString& path) {
        f.dialogs.fileToOpen = path;
        f.trigger("cmd.open");
    }
};

TEST_F(RecentFilesTest, NewestFirstTenKeptGoneDisabled) {
    EXPECT_EQ(RecentFiles::WithFile({"a", "b", "c"}, "b"), QStringList({"b", "a", "c"}));
    QStringList eleven;
    for (int i = 0; i < 11; ++i)
        eleven << QString::number(i);
    EXPECT_EQ(RecentFiles::WithFile(eleven, "x").size(), 10);
    // The new name and the first nine of "0" to "10" make ten, so the last one kept is "8"; "9"
    // and "10" fall off.
    EXPECT_EQ(RecentFiles::WithFile(eleven, "x").last(), "8");

    const QString first = f.ide.write("First.java", "class First {}\n");
    start("class Tools {}\n");
    ASSERT_NE(menu(), nullptr);
    // SetUp and TearDown delete whatever this path names, so it has to follow the configured
    // folder.
    EXPECT_TRUE(RecentFiles::StoragePath().startsWith(qEnvironmentVariable("XDG_CONFIG_HOME")));
    const QString tools = f.ide.file("Tools.java");
    // The start-up file is kept a little after the window is up.
    EXPECT_TRUE(WaitUntil([&] { return shown() == QStringList({tools}); }, 3000))
        << shown().join(", ").toStdString();
    open(first);
    const QString saved = f.ide.file("Saved.java");
    f.dialogs.fileToSave = saved;
    f.trigger("cmd.save_as");
    // Saving under a new name puts that file first, just as opening one does.
    EXPECT_EQ(shown(), QStringList({saved, first, tools}));
    open(first); // again: moves up, not twice
    EXPECT_EQ(shown(), QStringList({first, saved, tools}));
    QFile::remove(saved);
    // A deleted file keeps its place in the list and is only disabled.
    EXPECT_EQ(shown(), QStringList({first, saved + " (нет)", tools}));

    // Kept for the next start of the editor.
    WindowFixture next;
    next.start();
    // A start without a file adds nothing, and loading does not drop the deleted file.
    EXPECT_EQ(RecentFiles::Load(), QStringList({first, saved, tools}));
}

TEST_F(RecentFilesTest, ChoosingOneAsksAboutUnsavedTextLikeOpen) {
    const QString first = f.ide.write("First.java", "class First {}\n");
    start("class Tools {}\n");
    RecentFiles::Remember(first);
    QTest::keyClicks(editor(), "x"); // unsaved
    f.dialogs.unsavedAnswer = UnsavedAnswer::Cancel;
    // Called for its refresh alone: the file was stored behind the menu's back, and the first
    // entry must be that file before it is triggered.
    shown();
    menu()->actions().first()->trigger();
    EXPECT_EQ(f.dialogs.saveChangesQuestions.size(), 1);
    EXPECT_EQ(f.session.editing.ActiveFile, f.ide.file("Tools.java"));

    f.dialogs.unsavedAnswer = UnsavedAnswer::Discard;
    shown();
    menu()->actions().first()->trigger();
    EXPECT_EQ(f.session.editing.ActiveFile, first);
    EXPECT_EQ(editor()->bytes(), "class First {}\n");
    EXPECT_EQ(f.window->windowTitle(), first);

    // A file that can no longer be read says so in the error dialog, as "Открыть" does.
    const QString locked = f.ide.write("Locked.java", "class Locked {}\n");
    RecentFiles::Remember(locked);
    shown();
    // The menu was filled while the file could still be read, so the failure comes from opening it
    // and not from a disabled entry.
    QFile::setPermissions(locked, QFileDevice::WriteOwner);
    {
        NoPermissionOverride asPupil;
        menu()->actions().first()->trigger();
    }
    EXPECT_EQ(f.dialogs.errors.size(), 1);
    // The failed opening leaves the text of the earlier file in the editor.
    EXPECT_EQ(editor()->bytes(), "class First {}\n");
}

} // namespace
