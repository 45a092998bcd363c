#include "packaging/JarExtraWindow.h"
#include "EnvironmentGuard.h"
#include "OpenAndClose.h"
#include "WindowFixture.h"

#include <QApplication>
#include <QEvent>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// The main window with a program in the folder "prog", which is also the working folder.
class JarExtraWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = f.ide.makeDir("prog");
        f.start({f.ide.write("prog/Main.java", "public class Main {}\n")});
        EXPECT_EQ(f.window->findChild<JarExtraWindow*>(), nullptr); // made on first use
        OpenAndClose(f, "cmd.jar_extra_files");
        window = f.window->findChild<JarExtraWindow*>("jarExtraWindow");
        ASSERT_NE(window, nullptr);
        QDir::setCurrent(folder);
    }

    void click(const char* button) { window->findChild<QPushButton*>(button)->click(); }
    void activate() { send(QEvent::WindowActivate); }
    void deactivate() { send(QEvent::WindowDeactivate); }
    void send(QEvent::Type type) {
        QEvent event(type);
        QApplication::sendEvent(window, &event);
    }

    EnvironmentGuard guard;
    WindowFixture f;
    QString folder;
    JarExtraWindow* window = nullptr;
};

TEST_F(JarExtraWindowTest, ButtonsAcrossTheTopAndTheListBelow) {
    window->show();
    QApplication::processEvents();
    EXPECT_EQ(window->windowTitle(), "Jar+");
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));

    QList<QPushButton*> buttons = window->findChildren<QPushButton*>();
    std::sort(buttons.begin(), buttons.end(),
              [](QPushButton* a, QPushButton* b) { return a->x() < b->x(); });
    QStringList captions;
    for (QPushButton* button : buttons) {
        captions << button->text();
        EXPECT_LT(button->geometry().bottom(), window->list()->y());
    }
    EXPECT_EQ(captions, QStringList({"+ Файл", "+ Папка", "Удалить", "Сохранить", "Закрыть"}));
    click("closeButton");
    EXPECT_FALSE(window->isVisible());
}

TEST_F(JarExtraWindowTest, CommandOpensTheWindowModallyAndKeepsTheList) {
    window->replaceEntries({"img"});
    QWidget* shown = nullptr;
    QTimer::singleShot(0, [&] {
        shown = QApplication::activeModalWidget();
        if (shown)
            shown->close();
    });
    f.trigger("cmd.jar_extra_files");
    EXPECT_EQ(shown, window);
    EXPECT_EQ(window->entries(), QStringList({"img"}));
    EXPECT_TRUE(f.dialogs.errors.isEmpty());
}

TEST_F(JarExtraWindowTest, AddsBareNamesFromDialogsThatStartInTheProgramFolder) {
    f.dialogs.fileToChoose = "/home/u/pics/logo.png";
    click("addFileButton");
    f.dialogs.folderToChoose = folder + "/data";
    click("addFolderButton");
    f.dialogs.folderToChoose = "/home/u/sounds/";
    click("addFolderButton");
    f.dialogs.fileToChoose.clear(); // Cancel
    f.dialogs.folderToChoose.clear();
    click("addFileButton");
    click("addFolderButton");

    EXPECT_EQ(window->entries(), QStringList({"logo.png", "data", "sounds"}));
    ASSERT_EQ(f.dialogs.chooseFileQuestions.size(), 2u);
    EXPECT_EQ(f.dialogs.chooseFileQuestions[0].filter, "Файлы (*.*)");
    EXPECT_EQ(f.dialogs.chooseFileQuestions[0].folder, folder);
    EXPECT_EQ(f.dialogs.chooseFolderStarts, QStringList({folder, folder, folder}));
}

TEST_F(JarExtraWindowTest, RemovesOnlyTheSelectedEntry) {
    window->replaceEntries({"a", "b", "a"});
    click("removeButton"); // nothing selected
    EXPECT_EQ(window->entries(), QStringList({"a", "b", "a"}));
    window->list()->setCurrentRow(2);
    click("removeButton");
    EXPECT_EQ(window->entries(), QStringList({"a", "b"}));
}

TEST_F(JarExtraWindowTest, SavesTheWholeListInTheWorkingFolder) {
    window->replaceEntries({"img", "", "sub/data"});
    click("saveButton");
    EXPECT_EQ(f.ide.read("prog/file_dir.ini"), "img\n\nsub/data\n");
    window->replaceEntries({});
    click("saveButton");
    EXPECT_EQ(f.ide.read("prog/file_dir.ini"), "");
    EXPECT_TRUE(f.dialogs.errors.isEmpty());
}

TEST_F(JarExtraWindowTest, ActivationReloadsTheListFromTheFile) {
    struct Case {
        QByteArray file;
        QStringList entries;
    };
    const Case cases[] = {
        {"img\ndata\n", {"img", "data"}},       {"img\r\ndata\r\n", {"img", "data"}},
        {"img\rdata\r", {"img", "data"}},       {"img\ndata", {"img", "data"}},
        {"img\n\ndata\n", {"img", "", "data"}}, {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        window->replaceEntries({"unsaved"});
        f.ide.write("prog/file_dir.ini", c.file);
        activate();
        EXPECT_EQ(window->entries(), c.entries);
    }
    // Without the file the list stays, even when it was loaded for another program.
    QFile::remove(folder + "/file_dir.ini");
    window->replaceEntries({"other program"});
    activate();
    EXPECT_EQ(window->entries(), QStringList({"other program"}));
    EXPECT_TRUE(f.dialogs.errors.isEmpty());
}

// A window manager gives the activation back to the window when its own dialog closes; only
// a return from elsewhere reloads the saved list.
TEST_F(JarExtraWindowTest, ActivationAfterItsOwnDialogKeepsTheChosenEntry) {
    f.dialogs.fileToChoose = folder + "/b.txt";
    f.dialogs.folderToChoose = folder + "/data";
    // The open dialog takes the activation away, as it does under a window manager.
    f.dialogs.whileAsking = [this] { deactivate(); };
    const struct {
        const char* button;
        QStringList added;
    } cases[] = {{"addFileButton", {"a.txt", "b.txt"}}, {"addFolderButton", {"a.txt", "data"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        f.ide.write("prog/file_dir.ini", "a.txt\n");
        activate();
        ASSERT_EQ(window->entries(), QStringList({"a.txt"}));
        click(c.button);
        activate(); // back from the dialog
        EXPECT_EQ(window->entries(), c.added);
        deactivate(); // the pupil goes to another window and comes back
        activate();
        EXPECT_EQ(window->entries(), QStringList({"a.txt"}));
    }
    // The error dialog of a broken file is one of the window's own dialogs too.
    QFile::remove(folder + "/file_dir.ini");
    f.ide.makeDir("prog/file_dir.ini");
    activate();
    activate(); // back from the error dialog
    EXPECT_EQ(f.dialogs.errors.size(), 1);
    deactivate();
    activate();
    EXPECT_EQ(f.dialogs.errors.size(), 2);
    QDir(folder + "/file_dir.ini").removeRecursively();
    f.ide.write("prog/file_dir.ini", "a.txt\n");
    f.dialogs.errors.clear();
    f.dialogs.whileAsking = nullptr;

    // Without a window manager the activation may never come back after the dialog: then the
    // next return from elsewhere, or the next opening, still reloads.
    click("addFileButton");
    deactivate();
    activate();
    EXPECT_EQ(window->entries(), QStringList({"a.txt"}));
    click("addFileButton");
    window->show();
    click("closeButton");
    window->show();
    activate();
    EXPECT_EQ(window->entries(), QStringList({"a.txt"}));
    window->hide();
    EXPECT_TRUE(f.dialogs.errors.isEmpty());
}

TEST_F(JarExtraWindowTest, UnreadableOrUnwritableFileGoesToTheErrorDialog) {
    f.ide.makeDir("prog/file_dir.ini"); // exists, but cannot be read or replaced
    window->replaceEntries({"img"});
    activate();
    EXPECT_EQ(f.dialogs.errors.size(), 1);
    // The error dialog took the activation away; getting it back does not ask again, or the
    // pupil would never get out of the error.
    activate();
    EXPECT_EQ(f.dialogs.errors.size(), 1);
    activate();
    EXPECT_EQ(f.dialogs.errors.size(), 2);

    click("saveButton");
    EXPECT_EQ(f.dialogs.errors.size(), 3);
    EXPECT_EQ(window->entries(), QStringList({"img"}));
}

} // namespace
