/*
 * Checks which keys do what in a started window, partly by pressing them in the editor and partly
 * by comparing the tables behind them. The fixture opens a file of two lines and gives the editor
 * the keyboard before each test. The pressing tests then watch which actions fire and what becomes
 * of the text, selection and clipboard. The last test presses nothing: it holds the shortcuts of
 * the window's actions, the Keymap table, the editor component's own command set and the menus
 * against one another.
 */
#include "editor/Keymap.h"
#include "WindowFixture.h"
#include "commands/CommandTable.h"
#include "editing/FindBar.h"
#include "editor/JavaEditor.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <gtest/gtest.h>

namespace {

class KeymapTest : public ::testing::Test {
protected:
    void SetUp() override {
        f.start({f.ide.write("Keys.java", "alpha\nBeta gamma\n")});
        f.window->show();
        f.window->activateWindow();
        // Qt matches window shortcuts against the active window, so presses sent before activation
        // could miss their action. When this ASSERT fails in SetUp, GoogleTest does not run the
        // test body.
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.window.get()));
        editor()->setFocus();
    }
    JavaEditor* editor() const { return f.window->editor(); }
    void press(const char* key) {
        // Taken back before each press, because a command run earlier may have moved the focus
        // elsewhere.
        editor()->setFocus();
        QTest::keySequence(editor(), QKeySequence(QString::fromLatin1(key)));
    }
    // GoogleTest builds a new fixture for each test, so edits and focus changes in one do not
    // reach the next.
    WindowFixture f;
};

// Each key reaches its command, and only it, with the keyboard in the text.
TEST_F(KeymapTest, EachKeyRunsItsCommand) {
    // Several commands have two keys, so the counting below goes by command id and not by key.
    const struct {
        const char* key;
        const char* id;
    } keys[] = {
        {"Ctrl+O", "cmd.open"},
        {"Ctrl+S", "cmd.save"},
        {"Ctrl+Shift+S", "cmd.save_as"},
        {"Ctrl+Z", "cmd.undo"},
        {"Ctrl+Y", "cmd.redo"},
        {"Ctrl+Shift+Z", "cmd.redo"},
        {"Ctrl+X", "cmd.cut"},
        {"Shift+Del", "cmd.cut"},
        {"Ctrl+C", "cmd.copy"},
        {"Ctrl+Ins", "cmd.copy"},
        {"Ctrl+V", "cmd.paste"},
        {"Shift+Ins", "cmd.paste"},
        {"Ctrl+A", "cmd.select_all"},
        {"Ctrl+F", "cmd.find"},
        {"F3", "cmd.find_next"},
        {"Shift+F3", "cmd.find_previous"},
        {"Ctrl+H", "cmd.replace"},
        {"Ctrl+G", "cmd.goto_line"},
        {"Ctrl+/", "cmd.toggle_comment"},
        {"Ctrl+.", "cmd.toggle_comment"},
        {"Ctrl+Shift+Space", "cmd.complete_names"},
        {"Ctrl+P", "cmd.parameter_hints"},
        {"Ctrl+Q", "cmd.close"}, // last: it closes the window
    };
    QHash<QString, int> triggered;
    for (QAction* action : f.window->actions())
        QObject::connect(action, &QAction::triggered,
                         [&triggered, action] { ++triggered[action->objectName()]; });
    for (const auto& k : keys) {
        SCOPED_TRACE(k.key);
        // The whole table of counts is compared, not just one entry, so a second action fired by
        // the same key fails as well. After Ctrl+Y, for example, Ctrl+Shift+Z must take cmd.redo
        // from 1 to 2 and leave the other counts alone.
        const QHash<QString, int> before = triggered;
        press(k.key);
        QHash<QString, int> expected = before;
        ++expected[k.id];
        EXPECT_EQ(triggered, expected);
    }
    EXPECT_FALSE(f.window->isVisible());
}

TEST_F(KeymapTest, KeysThatWouldChangeTextUnseenDoNothing) {
    const char* const keys[] = {
        "Ctrl+L",         "Ctrl+Shift+L",   "Ctrl+T",       "Ctrl+Shift+T",
        "Ctrl+D",         "Ctrl+U",         "Ctrl+Shift+U", "Ctrl+Shift+Backspace",
        "Ctrl+Shift+Del", "Alt+Backspace",  "Ctrl+]",       "Ctrl+[",
        "Ctrl+\\",        "Alt+Shift+Down", "Ctrl+1",       "Ctrl+;",
        "Ctrl+Shift+9"};
    // Taken once before the loop: no key may change the text, so each one is compared with the
    // same bytes.
    const QByteArray text = editor()->bytes();
    for (const char* key : keys) {
        SCOPED_TRACE(key);
        // Selected anew for each key, so that one failure does not spoil the keys after it. The
        // word has both a capital and small letters, so a key that changes case shows up in either
        // direction.
        editor()->setSelection(1, 0, 1, 4); // "Beta"
        press(key);
        EXPECT_EQ(editor()->bytes(), text);
        EXPECT_EQ(editor()->selectedText(), "Beta");
        // Also catches an edit whose result happens to have the same bytes.
        EXPECT_FALSE(editor()->isTextModified());
    }
}

TEST_F(KeymapTest, TheKeysOfEveryTextFieldStillEdit) {
    const struct {
        const char* key;
        const char* after; // the text after the key, with the caret at the start of "gamma"
    } keys[] = {
        {"Backspace", "alpha\nBetagamma\n"},  {"Del", "alpha\nBeta amma\n"},
        {"Ctrl+Backspace", "alpha\ngamma\n"}, {"Ctrl+Del", "alpha\nBeta \n"},
        {"Return", "alpha\nBeta \ngamma\n"},  {"Tab", "alpha\nBeta    gamma\n"},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.key);
        // Each row starts from the full text, since the key before has just changed it. Tab writes
        // blanks up to the next stop: from column 5 it adds three and "gamma" starts at column 8.
        editor()->setBytes("alpha\nBeta gamma\n");
        editor()->setCursorPosition(1, 5);
        press(k.key);
        EXPECT_EQ(editor()->bytes(), QByteArray(k.after));
    }
    editor()->setBytes("alpha\nBeta gamma\n");
    editor()->setCursorPosition(1, 5);
    // The selection runs to the end of the word and leaves the line end out; the copy that follows
    // needs it still in place.
    press("Ctrl+Shift+Right");
    EXPECT_EQ(editor()->selectedText(), "gamma");
    press("Ctrl+C");
    EXPECT_EQ(QApplication::clipboard()->text(), "gamma");
}

TEST_F(KeymapTest, NoKeyIsBoundTwiceAndEveryCommandKeyIsShownInAMenu) {
    QHash<int, QString> owners;
    auto take = [&owners](const QKeySequence& key, const QString& owner) {
        // Key and modifiers packed into one number, taken from the first chord of the sequence.
        // Two longer sequences that begin alike would therefore count as a clash.
        const int code = key[0].toCombined();
        EXPECT_FALSE(owners.contains(code))
            << key.toString().toStdString() << ": " << owners.value(code).toStdString() << ", "
            << owner.toStdString();
        owners.insert(code, owner);
    };
    // Action shortcuts and editor keys go into the same map, so a key claimed by both sides is
    // reported with both owners.
    for (QAction* action : f.window->actions())
        for (const QKeySequence& key : action->shortcuts())
            take(key, action->objectName());
    for (const EditorKey& key : Keymap::editorKeys())
        take(QKeySequence(QString::fromLatin1(key.key)), QString::fromLatin1(key.what));

    // The editor component answers to the keys of our table and to nothing else.
    QSet<int> componentKeys;
    // A component command can have two keys, and 0 stands for no key, so it must not enter the
    // set.
    for (QsciCommand* command : editor()->standardCommands()->commands())
        for (int key : {command->key(), command->alternateKey()})
            if (key)
                componentKeys << key;
    QSet<int> tableKeys;
    for (const EditorKey& key : Keymap::editorKeys())
        if (key.command)
            tableKeys << QKeySequence(QString::fromLatin1(key.key))[0].toCombined();
    // Equality works both ways: a binding of the component that is missing from the table fails,
    // and so does a table row the component was never given.
    EXPECT_EQ(componentKeys, tableKeys);

    // Every command with a key stands in the main menu, which shows the key beside it; the
    // context menu's items show their command's key too.
    QSet<QString> inMenus;
    // findChildren goes down into submenus too, so a command counts wherever it stands below the
    // menu bar.
    for (QMenu* menu : f.window->menuBar()->findChildren<QMenu*>())
        for (QAction* action : menu->actions())
            inMenus << action->objectName();
    for (const CommandSpec& spec : CommandTable::commands()) {
        if (!spec.shortcut)
            continue;
        SCOPED_TRACE(spec.id);
        EXPECT_TRUE(inMenus.contains(QString::fromLatin1(spec.id)));
        EXPECT_FALSE(f.action(spec.id)->shortcut().isEmpty());
    }
    // These items are actions of their own that name their command in the "commandId" property.
    // Their shortcut is a copy that could drift from the command's, hence the comparison.
    for (QAction* alias : f.window->contextMenu()->actions()) {
        if (alias->isSeparator())
            continue;
        EXPECT_EQ(alias->shortcut(),
                  f.action(alias->property("commandId").toByteArray().constData())->shortcut())
            << alias->text().toStdString();
    }
    // For a command with several keys, shortcut() gives the first of its list, so these two lines
    // pin the order: Ctrl+/ has to come before Ctrl+. in the list.
    EXPECT_EQ(f.action("cmd.find")->shortcut(), QKeySequence("Ctrl+F"));
    EXPECT_EQ(f.action("cmd.toggle_comment")->shortcut(), QKeySequence("Ctrl+/"));
}

} // namespace
