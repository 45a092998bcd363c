/*
 * Starts the main window twice over one settings file, to show that automatic closing of brackets
 * starts off, is stored as soon as the command switches it on, and is in force at the next start.
 * The first window is gone before the second is made, so only the file can carry the choice over.
 */
#include "WindowFixture.h"
#include "editing/EditingSettings.h"
#include "editor/JavaEditor.h"

#include <QAction>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(AutoCloseCommandTest, OffByDefaultAndRememberedForTheUser) {
    // A file left behind would decide the first start.
    QFile::remove(EditingSettings::File());
    {
        WindowFixture f;
        MainWindow& window = f.start();
        QAction* toggle = f.action("cmd.toggle_autoclose");
        ASSERT_TRUE(toggle->isCheckable());
        EXPECT_FALSE(toggle->isChecked());
        EXPECT_FALSE(window.editor()->autoClose());
        toggle->trigger();
        EXPECT_TRUE(window.editor()->autoClose());
    }
    EXPECT_TRUE(QFile::exists(EditingSettings::File()));
    {
        WindowFixture f; // the next start has it on
        MainWindow& window = f.start();
        EXPECT_TRUE(f.action("cmd.toggle_autoclose")->isChecked());
        JavaEditor& editor = *window.editor();
        editor.show();
        editor.setFocus();
        QTest::keyClick(&editor, '(');
        EXPECT_EQ(editor.bytes(), QByteArray("()"));
        f.trigger("cmd.toggle_autoclose");
        EXPECT_FALSE(editor.autoClose());
        EXPECT_FALSE(EditingSettings::AutoClose());
    }
    QFile::remove(EditingSettings::File());
}

} // namespace
