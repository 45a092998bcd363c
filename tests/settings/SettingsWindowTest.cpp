/*
 * Drives the settings window through its own buttons, menu, fields and signals, then compares
 * three places a setting can live: the session's environment, the terminal launcher and the bytes
 * of jdk.ini. A fixture writes the files a case needs into a temporary IDE folder, and start()
 * then runs start-up and builds the window from the result, so files meant for start-up must exist
 * before start() is called. JDK choices reach the environment at once, while the terminal and the
 * file change on saving. The last tests open the window from the main window and check values
 * fixed by an administrator's policy.ini.
 */
#include "settings/SettingsWindow.h"
#include "EnvironmentGuard.h"
#include "ScriptedDialogs.h"
#include "TempIdeFolder.h"
#include "WindowFixture.h"
#include "app/Environment.h"
#include "app/Startup.h"
#include "commands/CommandMap.h"
#include "run/Processes.h"
#include "settings/JdkSettingsFile.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A settings window over an environment that start-up filled from a temporary IDE folder.
struct SettingsFixture {
    // Call this after the case's files are written, because StartUp reads them here. The launcher
    // gets its terminal before the window is built, so both begin with the value start-up found.
    // The window is shown because several tests later check that it has been hidden, and a child
    // widget counts as visible only inside a shown window.
    void start() {
        StartUp(session, ide.exePath(), {ide.exePath()});
        processes.terminal.setTerminalProgram(session.env.TerminalProgram);
        window = std::make_unique<SettingsWindow>(session, processes.terminal, dialogs, commands,
                                                  messages, &owner);
        window->show();
    }
    // Looks a button up by the text the user sees. It returns null when no caption matches, and
    // most callers use the result without a check, so a changed caption has to be changed in the
    // tests too.
    QPushButton* button(const char* caption) const {
        for (QPushButton* b : window->findChildren<QPushButton*>())
            if (b->text() == QString::fromUtf8(caption))
                return b;
        return nullptr;
    }
    QAction* menuEntry(const char* caption) const {
        for (QAction* a : window->gridMenu()->actions())
            if (a->text() == QString::fromUtf8(caption))
                return a;
        return nullptr;
    }

    // The order of these members matters. commands is built from owner and dialogs, so both come
    // before it, and window comes last so that it is destroyed first, while the objects it was
    // given still exist.
    TempIdeFolder ide;
    Session session;
    ScriptedDialogs dialogs;
    QWidget owner;
    CommandMap commands{&owner, dialogs};
    Processes processes;
    QPlainTextEdit messages;
    std::unique_ptr<SettingsWindow> window;
};

TEST(JdkSettingsFileTest, WrittenFileIsReadBackByStartUp) {
    // The JDK is line one and the terminal line two, so an empty JDK still needs its blank line:
    // "\ngnome-terminal\n" keeps the terminal from being read as the JDK. The path with Cyrillic
    // letters and a space checks that UTF-8 survives both directions.
    const struct {
        const char* jdk;
        const char* terminal;
        QByteArray bytes;
    } cases[] = {
        {"/opt/jdk-17", "xterm", "/opt/jdk-17\nxterm\n"},
        {"", "", "\n\n"},
        {"", "gnome-terminal", "\ngnome-terminal\n"},
        {"/home/ученик/jdk 21", "", "/home/ученик/jdk 21\n\n"},
    };
    for (const auto& c : cases) {
        TempIdeFolder ide;
        ide.makeDir("jdk"); // must not win over a file that says "system JDK"
        Session session;
        session.env.IdeExePath = ide.exePath();
        JdkSettingsFile::write(session.env, QString::fromUtf8(c.jdk),
                               QString::fromUtf8(c.terminal));
        EXPECT_EQ(ide.read("jdk.ini"), c.bytes) << c.jdk;

        StartUp(session, ide.exePath(), {ide.exePath()});
        EXPECT_EQ(session.env.JdkDir, QString::fromUtf8(c.jdk));
        EXPECT_EQ(session.env.TerminalProgram, QString::fromUtf8(c.terminal));
    }
}

TEST(SettingsWindowTest, OpensWithTheStateStartUpFound) {
    // The cases show which source wins. A jdk folder counts only without a jdk.ini: with both,
    // "/opt/jdk-17" from the file is used, and even a file of two empty lines selects the default
    // JDK.
    const struct {
        const char* name;
        const char* iniFile; // nullptr: none
        bool jdkFolder;
        bool defaultSelected;
        QString jdk; // "@" stands for the IDE folder
        QString terminal;
    } cases[] = {
        {"nothing beside the IDE", nullptr, false, true, "", ""},
        {"a jdk folder", nullptr, true, false, "@jdk", ""},
        {"a one-line jdk.ini", "/opt/jdk-17\n", true, false, "/opt/jdk-17", ""},
        {"a full jdk.ini", "/opt/jdk-17\nkonsole\n", false, false, "/opt/jdk-17", "konsole"},
        {"a jdk.ini with empty lines", "\n\n", true, true, "", ""},
    };
    for (const auto& c : cases) {
        SettingsFixture f;
        if (c.iniFile)
            f.ide.write("jdk.ini", c.iniFile);
        if (c.jdkFolder)
            f.ide.makeDir("jdk");
        f.start();
        // Fills in the temporary folder, whose name differs on each run: with the IDE in /tmp/x,
        // "@jdk" becomes "/tmp/x/jdk". Paths without "@" stay as they are.
        const QString jdk = QString(c.jdk).replace("@", f.ide.path() + "/");
        EXPECT_EQ(f.session.env.JdkDir, jdk) << c.name;
        EXPECT_EQ(f.window->defaultJdkButton()->isChecked(), c.defaultSelected) << c.name;
        EXPECT_EQ(f.window->chosenJdkButton()->isChecked(), !c.defaultSelected) << c.name;
        EXPECT_EQ(f.window->gridJdk(), jdk) << c.name;
        EXPECT_EQ(f.window->terminalEdit()->text(), c.terminal) << c.name;
    }
}

TEST(SettingsWindowTest, ShowsTheControlsAPupilExpects) {
    SettingsFixture f;
    f.start();
    EXPECT_EQ(f.window->windowTitle(), "Параметры");
    const Qt::WindowFlags flags = f.window->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(f.window->defaultJdkButton()->text(), "JDK по умолчанию");
    EXPECT_EQ(f.window->chosenJdkButton()->text(), "Выбрать");

    QTableWidget* grid = f.window->grid();
    // An assertion that ends the test, since item(0, 0) would be null in an empty grid and the
    // lines below dereference it.
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), "Параметр");
    EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), "Значение");
    EXPECT_EQ(grid->item(0, 0)->text(), "JDK");
    EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_FALSE(grid->item(0, 1)->flags() & Qt::ItemIsEditable);
    QStringList menu;
    for (QAction* a : f.window->gridMenu()->actions())
        menu << a->text();
    EXPECT_EQ(menu, QStringList({"Изменить JDK", "Сохранить"}));

    QComboBox* choices = f.window->terminalChoices();
    EXPECT_FALSE(choices->isEditable());
    QStringList entries;
    for (int i = 0; i < choices->count(); ++i)
        entries << choices->itemText(i);
    EXPECT_EQ(entries, QStringList({"", "mate-terminal", "xterm", "konsole", "terminator",
                                    "gnome-terminal"}));
    // The list's current entry is not the terminal in force: with no jdk.ini the edit field is
    // empty, yet the list stands on its second entry.
    EXPECT_EQ(choices->currentText(), "mate-terminal");
    EXPECT_NE(f.button("Сохранить"), nullptr);
    EXPECT_NE(f.button("Закрыть"), nullptr);
}

TEST(SettingsWindowTest, DefaultJdkIsInForceAtOnceAndCloseKeepsTheFile) {
    SettingsFixture f;
    f.ide.write("jdk.ini", "/opt/jdk-17\nxterm\n");
    f.start();
    // The click alone empties the JDK in the session. Closing afterwards neither brings the old
    // one back nor writes the file, so the two differ until something is saved.
    f.window->defaultJdkButton()->click();
    EXPECT_TRUE(f.session.env.JdkDir.isEmpty());
    EXPECT_TRUE(f.window->gridJdk().isEmpty());
    f.button("Закрыть")->click();
    EXPECT_FALSE(f.window->isVisible());
    EXPECT_EQ(f.window->result(), QDialog::Rejected);
    EXPECT_TRUE(f.session.env.JdkDir.isEmpty());
    EXPECT_EQ(f.ide.read("jdk.ini"), "/opt/jdk-17\nxterm\n");
}

TEST(SettingsWindowTest, ChosenFolderIsInForceAtOnceAndCancelChangesNothing) {
    SettingsFixture f;
    f.ide.write("jdk.ini", "/opt/jdk-17\nxterm\n");
    f.start();
    f.dialogs.folderToChoose = ""; // cancel
    f.menuEntry("Изменить JDK")->trigger();
    EXPECT_EQ(f.session.env.JdkDir, "/opt/jdk-17");
    EXPECT_EQ(f.window->gridJdk(), "/opt/jdk-17");

    // Moves to the default JDK first, so that the check below proves that choosing a folder also
    // switches the radio button back.
    f.window->defaultJdkButton()->click();
    f.dialogs.folderToChoose = "/usr/lib/jvm/java-21";
    f.menuEntry("Изменить JDK")->trigger();
    EXPECT_TRUE(f.window->chosenJdkButton()->isChecked());
    // Both calls begin in the IDE folder, although /opt/jdk-17 was in force at the first one and
    // no JDK at the second.
    EXPECT_EQ(f.dialogs.chooseFolderStarts,
              QStringList({f.session.env.IdeDir, f.session.env.IdeDir}));
    EXPECT_EQ(f.session.env.JdkDir, "/usr/lib/jvm/java-21");
    EXPECT_EQ(f.window->gridJdk(), "/usr/lib/jvm/java-21");
    EXPECT_EQ(f.ide.read("jdk.ini"), "/opt/jdk-17\nxterm\n"); // saved only by "Сохранить"

    f.menuEntry("Сохранить")->trigger();
    EXPECT_EQ(f.ide.read("jdk.ini"), "/usr/lib/jvm/java-21\nxterm\n");
    EXPECT_FALSE(f.window->isVisible());
}

TEST(SettingsWindowTest, SavePutsTheTerminalInForceWritesTwoLinesAndCloses) {
    const struct {
        int pick; // -1: type "/usr/bin/xterm" instead
        // The picks are positions in the terminal list: 0 is the empty entry and 2 is "xterm",
        // after "mate-terminal" at 1. Reordering the list breaks these numbers.
        QString terminal;
    } cases[] = {{0, ""}, {2, "xterm"}, {-1, "/usr/bin/xterm"}};
    for (const auto& c : cases) {
        SettingsFixture f;
        f.ide.write("jdk.ini", "/opt/jdk-17\nkonsole\n");
        f.start();
        if (c.pick >= 0)
            emit f.window->terminalChoices()->activated(c.pick);
        else
            f.window->terminalEdit()->setText("/usr/bin/xterm");
        EXPECT_EQ(f.window->terminalEdit()->text(), c.terminal);
        f.button("Сохранить")->click();
        EXPECT_EQ(f.session.env.TerminalProgram, c.terminal);
        EXPECT_EQ(f.processes.terminal.terminalProgram(), c.terminal);
        // The JDK line must survive a change of terminal only. For pick 0 the file becomes
        // "/opt/jdk-17\n\n", with the second line kept though empty.
        EXPECT_EQ(f.ide.read("jdk.ini"), "/opt/jdk-17\n" + c.terminal.toUtf8() + "\n");
        EXPECT_FALSE(f.window->isVisible());
        EXPECT_EQ(f.window->result(), QDialog::Accepted);
        EXPECT_TRUE(f.dialogs.errors.isEmpty());
    }
}

TEST(SettingsWindowTest, FailedWriteIsToldInTheMessagePaneAndKeepsTheTerminalInForce) {
    SettingsFixture f;
    f.start();
    // Made after start(), so start-up still sees a folder without jdk.ini and only the save meets
    // the obstacle.
    f.ide.makeDir("jdk.ini"); // a folder in the file's place cannot be replaced
    f.window->terminalEdit()->setText("xterm");
    f.button("Сохранить")->click();
    EXPECT_TRUE(f.dialogs.errors.isEmpty());
    const QString told = f.messages.toPlainText();
    // Only the beginning and the end of the message are compared, because the reason between them
    // is left open.
    EXPECT_TRUE(told.startsWith("Параметры не сохранены: Не удалось записать файл \"" +
                                f.ide.file("jdk.ini") + "\": "))
        << told.toStdString();
    EXPECT_TRUE(told.endsWith(". Они действуют, пока программа открыта.")) << told.toStdString();
    EXPECT_EQ(f.session.env.TerminalProgram, "xterm");
    EXPECT_EQ(f.processes.terminal.terminalProgram(), "xterm");
    // Closed, so that the pupil sees the message pane.
    EXPECT_FALSE(f.window->isVisible());
}

TEST(SettingsWindowTest, ActivationShowsTheEnvironmentAgain) {
    SettingsFixture f;
    f.ide.write("jdk.ini", "/opt/jdk-17\nkonsole\n");
    f.start();
    f.window->terminalEdit()->setText("xterm"); // not saved
    // Changes the environment behind the window's back, so the window can show the default JDK
    // only by reading the session again.
    f.session.env.JdkDir.clear();
    QEvent activate(QEvent::WindowActivate);
    // Delivers the event directly and synchronously, so the test does not depend on the platform
    // activating windows. The unsaved "xterm" gives way to "konsole" from the session.
    QApplication::sendEvent(f.window.get(), &activate);
    EXPECT_EQ(f.window->terminalEdit()->text(), "konsole");
    EXPECT_TRUE(f.window->defaultJdkButton()->isChecked());
}

TEST(SettingsCommandTest, MainWindowOpensTheSettingsAndHandsOverTheTerminal) {
    WindowFixture f;
    f.ide.write("jdk.ini", "/opt/jdk-17\nkonsole\n");
    f.start();
    EXPECT_EQ(f.window->processes().terminal.terminalProgram(), "konsole");
    // Two rounds, so that the second one meets a window that was already opened, saved and closed
    // once.
    for (const char* terminal : {"xterm", "gnome-terminal"}) {
        QString title;
        // Queued before the command is triggered, because the modal window holds up trigger()
        // until it closes. The timer fires inside that window's event loop and can write to title,
        // as trigger() has not returned yet.
        QTimer::singleShot(0, [&] {
            auto* settings = qobject_cast<SettingsWindow*>(QApplication::activeModalWidget());
            // Without a settings window title stays empty, and the comparison after trigger()
            // reports it.
            if (!settings)
                return;
            title = settings->windowTitle();
            settings->terminalEdit()->setText(QString::fromUtf8(terminal));
            for (QPushButton* b : settings->findChildren<QPushButton*>())
                if (b->text() == "Сохранить")
                    b->click();
        });
        f.trigger("cmd.settings");
        EXPECT_EQ(title, "Параметры");
        EXPECT_EQ(f.window->processes().terminal.terminalProgram(), terminal);
        EXPECT_EQ(f.ide.read("jdk.ini"), "/opt/jdk-17\n" + QByteArray(terminal) + "\n");
    }
    // One window for the whole run.
    EXPECT_EQ(f.window->findChildren<SettingsWindow*>().size(), 1);
}

} // namespace

namespace {

// policy.ini of the administrator's fixes a value: its controls are greyed, and a line says
// who fixed it and where; a portable folder's window is as it always was.
TEST(SettingsWindowPolicyTest, AFixedValueIsGreyedWithTheReason) {
    // The last case repeats the strictest policy without the system-install file and expects every
    // control to stay enabled.
    const struct {
        const char* policy;
        bool systemInstall, jdkFixed, terminalFixed;
    } cases[] = {{"jdk = fixed\n", true, true, false},
                 {"terminal = fixed\n", true, false, true},
                 {"jdk = fixed\nterminal = fixed\n", true, true, true},
                 {"jdk = fixed\nterminal = fixed\n", false, false, false}};
    for (const auto& c : cases) {
        // Declared before the variables are changed, so both return to their old values at the end
        // of each round, even though the folders they pointed to are gone.
        VariableGuard configHome{"XDG_CONFIG_HOME"}, configDirs{"XDG_CONFIG_DIRS"};
        TempIdeFolder config, admin;
        // An empty folder stands in for the user's settings, so nothing on the machine running the
        // tests can affect the result.
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        qputenv("XDG_CONFIG_DIRS", admin.path().toLocal8Bit());
        admin.write("ombrel-mini/policy.ini", c.policy);
        admin.write("ombrel-mini/jdk.ini", "/admin/jdk\nxterm\n");
        SettingsFixture f;
        // The file is empty because its presence is what counts, and it must be there before
        // start().
        if (c.systemInstall)
            f.ide.write("system-install", "");
        f.start();
        SettingsWindow& w = *f.window;
        for (QWidget* jdk :
             std::initializer_list<QWidget*>{w.defaultJdkButton(), w.chosenJdkButton(), w.grid()})
            EXPECT_EQ(jdk->isEnabled(), !c.jdkFixed) << c.policy << c.systemInstall;
        EXPECT_EQ(w.terminalEdit()->isEnabled(), !c.terminalFixed) << c.policy;
        EXPECT_EQ(w.terminalChoices()->isEnabled(), !c.terminalFixed) << c.policy;
        QStringList reasons;
        const QString file = admin.file("ombrel-mini/policy.ini");
        if (c.jdkFixed)
            reasons << "Папку JDK для всех задал администратор (" + file +
                           "), здесь её изменить нельзя.";
        if (c.terminalFixed)
            reasons << "Терминал для всех задал администратор (" + file +
                           "), здесь его изменить нельзя.";
        EXPECT_EQ(w.fixedNote()->isVisible(), !reasons.isEmpty()) << c.policy;
        // The JDK reason comes first and each has its own line. With nothing fixed the joined text
        // is empty, and the note must be hidden as well.
        EXPECT_EQ(w.fixedNote()->text(), reasons.join('\n')) << c.policy;
        // This also covers the case that fixes only the terminal: the administrator's jdk.ini
        // still supplies the JDK there, but its controls stay enabled.
        if (c.systemInstall) {
            EXPECT_EQ(f.session.env.JdkDir, "/admin/jdk");
        }
    }
}

} // namespace
