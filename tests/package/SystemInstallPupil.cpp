// A pupil's session in a system install, run by PackageTest as an unprivileged user: the
// program folder is the unpacked package's, read-only, and HOME a folder of the pupil's own.
// Every command that keeps a file must put it among the pupil's files, never fail.
#include "ScriptedDialogs.h"
#include "app/UserFiles.h"
#include "check/CheckerClient.h"
#include "check/ErrorCheck.h"
#include "commands/CommandMap.h"
#include "editor/JavaEditor.h"
#include "judge/TestsWindow.h"
#include "mainwindow/MainWindow.h"
#include "settings/KeywordWindow.h"
#include "settings/SettingsWindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <cstdio>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

QByteArray read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

int modeOf(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777)
                                                                    : -1;
}

void click(QWidget* window, const char* caption) {
    for (QPushButton* b : window->findChildren<QPushButton*>())
        if (b->text() == QString::fromUtf8(caption))
            b->click();
}

struct Pupil : ::testing::Test {
    void SetUp() override {
        ASSERT_FALSE(program.isEmpty()) << "OMBREL_PROGRAM names the installed editor";
        ASSERT_NE(::getuid(), 0u) << "a pupil is not root: root ignores the file modes";
        window = std::make_unique<MainWindow>(session, dialogs, program, QStringList{program});
        window->show();
        atStart = window->messagePane()->toPlainText();
    }
    void trigger(const char* id) { window->commands().action(id)->trigger(); }

    const QString program = qEnvironmentVariable("OMBREL_PROGRAM");
    const QString home = qEnvironmentVariable("HOME");
    const QString config = home + "/.config/ombrel-mini";
    Session session;
    ScriptedDialogs dialogs;
    std::unique_ptr<MainWindow> window;
    QString atStart; // the message pane as the editor opened
};

TEST_F(Pupil, EveryCommandKeepsItsFilesAmongThePupilsOwn) {
    // The administrator's defaults rule until the pupil saves settings of their own.
    EXPECT_FALSE(UserFiles::IsPortable(session.env));
    EXPECT_EQ(session.env.JdkDir, qEnvironmentVariable("OMBREL_ADMIN_JDK"));

    trigger("cmd.starter");
    const QString first = home + "/Ombrel-mini/first.java";
    EXPECT_EQ(session.editing.ActiveFile, first);
    EXPECT_EQ(window->windowTitle(), first);
    EXPECT_TRUE(read(first).contains("public class first{"));
    EXPECT_EQ(modeOf(home + "/Ombrel-mini"), 0700);

    // Compiled with the administrator's JDK and run on a test; the test run compiles and runs
    // without a terminal, which this session has none of.
    QDir().mkpath(home + "/Ombrel-mini/tests");
    QFile in(home + "/Ombrel-mini/tests/01"), answer(home + "/Ombrel-mini/tests/01.a");
    ASSERT_TRUE(in.open(QIODevice::WriteOnly) && answer.open(QIODevice::WriteOnly));
    in.write("стоп\n");
    answer.write("Шаблон программы!\n");
    in.close();
    answer.close();
    trigger("cmd.run_tests");
    auto* tests = window->findChild<TestsWindow*>();
    ASSERT_NE(tests, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tests->runner().isRunning(); }, 120000));
    ASSERT_EQ(tests->list()->topLevelItemCount(), 1);
    EXPECT_EQ(tests->list()->topLevelItem(0)->text(1), "OK")
        << tests->list()->topLevelItem(0)->text(2).toStdString();

    // "Параметры" → "Сохранить".
    QTimer::singleShot(0, [] {
        if (auto* settings = qobject_cast<SettingsWindow*>(QApplication::activeModalWidget())) {
            settings->terminalEdit()->setText("xterm");
            click(settings, "Сохранить");
        }
    });
    trigger("cmd.settings");
    // Only the terminal was the pupil's own: the JDK stays the administrator's to change.
    EXPECT_FALSE(QFileInfo::exists(config + "/jdk.ini"));
    QSettings own(config + "/ombrel-mini.conf", QSettings::IniFormat);
    own.beginGroup("jdk.ini");
    EXPECT_EQ(own.childKeys(), QStringList{"terminal"});
    EXPECT_EQ(own.value("terminal").toString(), "xterm");
    EXPECT_EQ(modeOf(config), 0700);

    // The keyword window starts from the shipped list and saves the pupil's own.
    QStringList shown;
    QTimer::singleShot(0, [&] {
        if (auto* keywords = qobject_cast<KeywordWindow*>(QApplication::activeModalWidget())) {
            shown = keywords->shownEntries();
            keywords->entryEdit()->setText("мойМетод");
            click(keywords, "Добавить");
            click(keywords, "Сохранить");
            click(keywords, "Выход");
        }
    });
    trigger("cmd.keywords");
    EXPECT_FALSE(shown.isEmpty());
    // The pupil's addition, kept as such beside the administrator's list.
    EXPECT_EQ(read(config + "/key_java.changes"), "+мойМетод\n");
    EXPECT_FALSE(QFileInfo::exists(config + "/key_java.ini"));

    // The package's menu entry is there already: the pupil gets a desktop icon instead, and
    // nothing of the entry's name hides it.
    dialogs.answerYes = true;
    trigger("cmd.desktop_entry");
    const QByteArray entry = read(home + "/Desktop/ombrel-mini-icon.desktop");
    EXPECT_TRUE(entry.contains("\nExec=" + program.toUtf8() + " %f\n")) << entry.toStdString();
    EXPECT_FALSE(QFileInfo::exists(home + "/.local/share/applications/ombrel-mini.desktop"));

    // Nothing went wrong on the way: no error dialog, no note of a missing folder.
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();
    // A cache folder of this name that another user made is left alone and told of once.
    const QString foreign = qEnvironmentVariable("OMBREL_FOREIGN_CACHE");
    const QString told = window->messagePane()->toPlainText();
    if (foreign.isEmpty()) {
        EXPECT_EQ(atStart, "");
        EXPECT_FALSE(told.contains("Не удалось")) << told.toStdString();
        EXPECT_EQ(modeOf(home + "/.cache/ombrel-mini"), 0700);
        // The error check answered and left its class-data archive in the pupil's cache.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return !QDir(home + "/.cache/ombrel-mini")
                            .entryList({"*.jsa"}, QDir::Files)
                            .isEmpty();
            },
            60000))
            << QDir(home + "/.cache/ombrel-mini").entryList().join(' ').toStdString();
    } else {
        EXPECT_EQ(atStart,
                  "Не удалось создать свою папку \"" + foreign +
                      "\": программа работает без кэша и без копий текста на случай сбоя.");
        EXPECT_EQ(modeOf(foreign), 0777);
    }
}

// The next session after the administrator changed the defaults (OMBREL_ADMIN_JDK the new
// JDK, OMBREL_ADMIN_WORD a new word, the terminal fixed in policy.ini): the new JDK reached the
// pupil who had saved only the terminal, the word list is the new one with the pupil's own
// addition, and the fixed terminal is the administrator's, greyed in "Параметры".
TEST_F(Pupil, TheAdministratorsLaterChangesReachThePupil) {
    EXPECT_EQ(session.env.JdkDir, qEnvironmentVariable("OMBREL_ADMIN_JDK"));
    EXPECT_EQ(session.env.TerminalProgram, qEnvironmentVariable("OMBREL_ADMIN_TERMINAL"));
    const QStringList words = window->editor()->completionWords();
    EXPECT_TRUE(words.contains(qEnvironmentVariable("OMBREL_ADMIN_WORD")));
    EXPECT_TRUE(words.contains("мойМетод"));
    bool greyed = false;
    QString reason;
    QTimer::singleShot(0, [&] {
        if (auto* settings = qobject_cast<SettingsWindow*>(QApplication::activeModalWidget())) {
            greyed = !settings->terminalEdit()->isEnabled() && settings->grid()->isEnabled();
            reason = settings->fixedNote()->text();
            settings->reject();
        }
    });
    trigger("cmd.settings");
    EXPECT_TRUE(greyed);
    EXPECT_TRUE(reason.startsWith("Терминал для всех задал администратор")) << reason.toStdString();
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();
}

// Whether process pid maps the file at path (its /proc maps name it).
bool maps(qint64 pid, const QString& path) {
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(QFile::encodeName(path));
}

// The first check's answer: with OMBREL_EXPECT_ARCHIVE=shared the checker maps the archive the
// package made for everyone and the pupil's cache gets none; with "own" it maps the pupil's
// own. The time from the request to the answer is printed for PackageTest to compare.
TEST_F(Pupil, TheFirstCheckStartsFromTheArchiveExpected) {
    const QString expected = qEnvironmentVariable("OMBREL_EXPECT_ARCHIVE");
    ASSERT_TRUE(expected == "shared" || expected == "own") << expected.toStdString();
    ErrorCheck& check = window->errorCheck();
    int answers = 0;
    QObject::connect(&check, &ErrorCheck::checked, [&] { ++answers; });
    QElapsedTimer clock;
    clock.start();
    trigger("cmd.starter");
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers > 0; }, 60000));
    const qint64 firstAnswerMs = clock.elapsed();
    std::printf("FIRST_ANSWER_MS=%lld\n", static_cast<long long>(firstAnswerMs));
    std::fflush(stdout);

    const QString archive = check.client().shareArchive();
    const QString own = home + "/.cache/ombrel-mini";
    if (expected == "shared")
        EXPECT_TRUE(archive.startsWith(qEnvironmentVariable("OMBREL_SHARED_CACHE") + "/"))
            << archive.toStdString();
    else
        EXPECT_TRUE(archive.startsWith(own + "/")) << archive.toStdString();
    EXPECT_TRUE(maps(check.client().processId(), archive))
        << "the checker did not map " << archive.toStdString();
    if (expected == "shared") {
        // Some time for a maker that should not start at all.
        QTest::qWait(3000);
        EXPECT_TRUE(QDir(own).entryList({"*.jsa", "*.aot", "*.part-*"}, QDir::AllEntries).isEmpty())
            << QDir(own).entryList().join(' ').toStdString();
    }
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();
}

} // namespace
