// "Создать ярлык для запуска" in a system install, and the shortcut an earlier version left
// under the package entry's name.
#include "EnvironmentGuard.h"
#include "WindowFixture.h"
#include "app/UserFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// A system install (the mark beside the program) with a home, a desktop folder named in
// Russian by user-dirs.dirs, and the user's applications folder.
struct SystemInstall {
    // By the time this body runs, the members below are built: the guards have seen the old
    // variables and the temporary home exists. Everything written here is in place before a test
    // calls start(), so a test can still add or remove files in between.
    SystemInstall() {
        fixture.ide.write(UserFiles::kSystemInstallMark, "");
        qputenv("HOME", home.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", home.file(".config").toLocal8Bit());
        qputenv("XDG_DATA_HOME", home.file(".local/share").toLocal8Bit());
        // The folder name is not the default one, so an icon found there shows that the path came
        // from this file, with $HOME expanded to the temporary home.
        home.write(".config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Рабочий стол\"\n");
    }
    QString pane() const { return fixture.window->messagePane()->toPlainText(); }

    // Declared first, so built before the constructor changes the variables and destroyed last,
    // after the window and the temporary home are gone.
    VariableGuard homeVariable{"HOME"}, config{"XDG_CONFIG_HOME"}, data{"XDG_DATA_HOME"};
    TempIdeFolder home;
    WindowFixture fixture;
    // Both paths are computed from home and so must stay declared after it. A desktop file in the
    // user's applications folder takes the place of a system entry with the same file name, which
    // is why the icon needs a name of its own.
    const QString shadow = home.file(".local/share/applications/ombrel-mini.desktop");
    const QString icon = home.file("Рабочий стол/ombrel-mini-icon.desktop");
};

TEST(DesktopIconTest, ASystemInstallOffersADesktopIconAndNeverHidesTheMenuEntry) {
    SystemInstall s;
    s.fixture.start();
    ScriptedDialogs& dialogs = s.fixture.dialogs;

    // "Не нужно": nothing is written.
    s.fixture.trigger("cmd.desktop_entry");
    // Stops the test here if no question came, since the next lines index the first one.
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(dialogs.questions[0].text,
              "Ombrel-mini уже есть в меню программ (разделы «Разработка» и «Образование»). "
              "Положить значок для запуска на рабочий стол?");
    EXPECT_EQ(dialogs.questions[0].yes, "Положить значок");
    EXPECT_EQ(dialogs.questions[0].no, "Не нужно");
    EXPECT_FALSE(QFileInfo::exists(s.icon));

    // Stays true for the rest of the test, so the later command is answered with yes as well.
    dialogs.answerYes = true;
    s.fixture.trigger("cmd.desktop_entry");
    EXPECT_EQ(s.pane(), "Значок Ombrel-mini положен на рабочий стол: " + s.icon);
    const QString program = s.fixture.ide.exePath();
    // Compared byte for byte: the order of the keys and the final newline count too. The program's
    // path appears twice, in TryExec and in Exec, where %f stands for one file to open.
    EXPECT_EQ(s.home.read("Рабочий стол/ombrel-mini-icon.desktop"),
              ("[Desktop Entry]\n"
               "Type=Application\n"
               "Name=Ombrel-mini\n"
               "GenericName=Java editor\n"
               "GenericName[ru]=Редактор Java\n"
               "Comment=Write, run and check Java programs\n"
               "Comment[ru]=Пишите, запускайте и проверяйте программы на Java\n"
               "TryExec=" +
               program + "\nExec=" + program + " %f\nIcon=" + s.fixture.ide.file("Ombrel.png") +
               "\nTerminal=false\n"
               "MimeType=text/x-java;\n"
               "Categories=Development;Education;IDE;\n")
                  .toUtf8());
    EXPECT_TRUE(QFileInfo(s.icon).isExecutable());
    QProcess validate;
    // The validator's complaints are read in one piece, whichever stream they come on.
    validate.setProcessChannelMode(QProcess::MergedChannels);
    validate.start("desktop-file-validate", {s.icon});
    // Also false when the validator cannot be started, so the test needs desktop-file-validate on
    // the machine.
    ASSERT_TRUE(validate.waitForFinished(30000));
    const QByteArray said = validate.readAll();
    EXPECT_EQ(validate.exitCode(), 0) << said.toStdString();
    // A hint (two main categories, as the package's entry has) is no fault.
    EXPECT_FALSE(said.contains("error") || said.contains("warning")) << said.toStdString();
    EXPECT_FALSE(QFileInfo::exists(s.shadow));

    // Once there, the icon is the pupil's own: kept, and said so.
    s.home.write("Рабочий стол/ombrel-mini-icon.desktop", "mine");
    // The answer would still be yes, so "mine" survives because the file exists, not because the
    // pupil declined.
    s.fixture.trigger("cmd.desktop_entry");
    EXPECT_EQ(s.home.read("Рабочий стол/ombrel-mini-icon.desktop"), "mine");
    // The whole pane is compared, so the message of the first placing must be gone by now.
    EXPECT_EQ(s.pane(), "Значок Ombrel-mini уже лежит на рабочем столе: " + s.icon);
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();
}

TEST(DesktopIconTest, AnEarlierShortcutOfTheEntrysNameIsRenamedAsideAtStart) {
    const struct {
        const char* name;
        bool systemInstall;
        bool oldTaken; // a ".old" from an earlier rename is there already
    } cases[] = {{"system install", true, false},
                 {"system install, .old taken", true, true},
                 {"portable folder", false, false}};
    for (const auto& c : cases) {
        // A new home and window for each case, so no renamed file carries over to the next.
        SystemInstall s;
        // Without the mark the same setup is a portable folder; it has to go before start().
        if (!c.systemInstall)
            QFile::remove(s.fixture.ide.file(UserFiles::kSystemInstallMark));
        s.home.write(".local/share/applications/ombrel-mini.desktop", "old shortcut");
        if (c.oldTaken)
            s.home.write(".local/share/applications/ombrel-mini.desktop.old", "older");
        // Starting is enough for the rename: no command is triggered.
        s.fixture.start();
        if (!c.systemInstall) {
            // A portable folder's shortcut goes beside the program: that file is not ours.
            EXPECT_EQ(s.home.read(".local/share/applications/ombrel-mini.desktop"), "old shortcut")
                << c.name;
            EXPECT_EQ(s.pane(), "") << c.name;
            continue;
        }
        // With ".old" free the shortcut becomes "ombrel-mini.desktop.old"; with it taken,
        // "ombrel-mini.desktop.old2".
        const QString aside = s.shadow + (c.oldTaken ? ".old2" : ".old");
        EXPECT_FALSE(QFileInfo::exists(s.shadow)) << c.name;
        QFile moved(aside);
        ASSERT_TRUE(moved.open(QIODevice::ReadOnly)) << c.name;
        // The old name gone and the old content under the new one together show a move, not a
        // deletion or a copy.
        EXPECT_EQ(moved.readAll(), "old shortcut") << c.name;
        EXPECT_EQ(s.pane(), "Старый ярлык «" + s.shadow +
                                "» закрывал пункт Ombrel-mini в меню программ; он "
                                "переименован в «" +
                                aside + "».")
            << c.name;
    }
}

} // namespace
