// The step-by-step run as the pupil does it: the real main window on a real X server with a
// real window manager, the keys pressed through the X server, the variables read the way a
// screen reader reads them. Runs in e2e_judge_tests, whose main() starts that X server.

#include "EnvironmentGuard.h"
#include "TempIdeFolder.h"
#include "WaitUntil.h"
#include "WindowFixture.h"
#include "debug/DebugCommands.h"
#include "debug/DebugSession.h"
#include "debug/EditorMarks.h"
#include "debug/VariablesPanel.h"
#include "editor/JavaEditor.h"

#include <QAccessible>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTreeWidget>
#include <csignal>
#include <gtest/gtest.h>

namespace {

const QByteArray kCount = "public class Count {\n"
                          "    public static void main(String[] args) {\n"
                          "        for (int i = 0; i < 5; i++)\n"
                          "            System.out.println(i);\n"
                          "    }\n"
                          "}\n";

// The rows of "Переменные" as the accessibility tree names them.
QStringList heardRows(QTreeWidget* tree) {
    QStringList rows;
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(tree);
    if (!list)
        return rows;
    for (int i = 0; i < list->childCount(); ++i) {
        const QAccessibleInterface* row = list->child(i);
        if (row && row->role() != QAccessible::ColumnHeader)
            rows << row->text(QAccessible::Name);
    }
    return rows;
}

// The mark every process this test's editor starts inherits, whatever becomes of its parent:
// another editor on the machine (a developer's own, a second test run) carries another.
QByteArray ownMark() {
    static const QByteArray mark =
        "OMBREL_TEST_EDITOR=" + QByteArray::number(QCoreApplication::applicationPid()) + "-" +
        QByteArray::number(QDateTime::currentMSecsSinceEpoch());
    return mark;
}

bool carriesOwnMark(const QString& pid) {
    QFile environ("/proc/" + pid + "/environ");
    return environ.open(QIODevice::ReadOnly) && environ.readAll().split('\0').contains(ownMark());
}

// Java processes of this test's editor with a word of their command line ending in what: the
// stepper's jar or the pupil's class.
QList<qint64> javaNaming(const QByteArray& what) {
    QList<qint64> found;
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number || !carriesOwnMark(entry))
            continue;
        QFile file("/proc/" + entry + "/cmdline");
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> words = file.readAll().split('\0');
        if (words.isEmpty() || !words[0].endsWith("java"))
            continue;
        for (const QByteArray& word : words)
            if (word.endsWith(what)) {
                found << pid;
                break;
            }
    }
    return found;
}

TEST(DebugOnDisplayTest, F7ThenF8ThreeTimesShowsTheLoopVariableWithTheCodeInFront) {
    if (QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "Xvfb, openbox or xdotool is not installed: no run on a real X server";
    TempIdeFolder pupil;
    const QString source = pupil.write("Count.java", kCount);
    VariableGuard markKept("OMBREL_TEST_EDITOR");
    const QByteArray mark = ownMark();
    qputenv("OMBREL_TEST_EDITOR", mark.mid(mark.indexOf('=') + 1));
    WindowFixture f;
    // The checker and the stepper beside the editor, as in the portable folder.
    QFile::copy(QStringLiteral(OMBREL_CHECKER_JAR), f.ide.file("ombrel-checker.jar"));
    QFile::copy(QStringLiteral(OMBREL_STEPPER_JAR), f.ide.file("ombrel-stepper.jar"));
    f.start({source});
    f.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.window.get(), 10000));
    f.window->editor()->setFocus();

    using State = DebugSession::State;
    const auto stoppedAt = [&](int line) {
        DebugSession* session = f.window->debug().session();
        return session && session->state() == State::Suspended &&
               f.window->debug().marks().currentLine() == line;
    };
    // Each key goes to the focused window through the X server, as the pupil's keyboard would;
    // each stop is waited for before the next key, as the pupil reads before pressing again.
    const struct {
        const char* key;
        int line;
    } keys[] = {{"F7", 3}, {"F8", 4}, {"F8", 3}, {"F8", 4}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.key);
        ASSERT_EQ(QProcess::execute("xdotool", {"key", k.key}), 0);
        ASSERT_TRUE(WaitUntil([&] { return stoppedAt(k.line); }, 120000))
            << f.window->messagePane()->toPlainText().toStdString();
        // The code stays in front with the keyboard, so the next key steps again.
        EXPECT_EQ(QApplication::activeWindow(), f.window.get());
        EXPECT_EQ(QApplication::focusWidget(), f.window->editor());
    }
    VariablesPanel& variables = f.window->debug().session()->variables();
    EXPECT_EQ(heardRows(variables.variables()), (QStringList{"args = String[0]", "i = 1"}));
    EXPECT_TRUE(variables.isVisible());
    // The new value is marked.
    EXPECT_TRUE(variables.variables()->topLevelItem(1)->font(0).bold());
    if (qEnvironmentVariableIsSet("OMBREL_SHOT"))
        QProcess::execute("import", {"-window", "root", qEnvironmentVariable("OMBREL_SHOT")});

    // Another editor's stepper on the same machine, without this test's mark: it runs on
    // after this run's stop and must not count.
    QProcess other;
    QProcessEnvironment otherEnvironment = QProcessEnvironment::systemEnvironment();
    otherEnvironment.remove("OMBREL_TEST_EDITOR");
    other.setProcessEnvironment(otherEnvironment);
    other.start("bash", {"-c", "exec -a java perl -e 'sleep 120' ombrel-stepper.jar"});
    ASSERT_TRUE(other.waitForStarted(5000));
    const QList<qint64> run = javaNaming("Count") + javaNaming("ombrel-stepper.jar");
    ASSERT_GE(run.size(), 2) << "the stepper and the program run";
    ASSERT_EQ(QProcess::execute("xdotool", {"key", "ctrl+F2"}), 0);
    ASSERT_TRUE(
        WaitUntil([&] { return f.window->debug().session()->state() == State::Idle; }, 10000));
    EXPECT_TRUE(WaitUntil(
        [&] { return javaNaming("Count").isEmpty() && javaNaming("ombrel-stepper.jar").isEmpty(); },
        5000))
        << "a java of the run runs on after «Остановить»";
    EXPECT_EQ(other.state(), QProcess::Running);
    other.kill();
    other.waitForFinished(5000);
    EXPECT_FALSE(f.window->editor()->isReadOnly());
    EXPECT_TRUE(f.dialogs.errors.isEmpty()) << f.dialogs.errors.join('\n').toStdString();
}

} // namespace
