#include "TempIdeFolder.h"
#include "WaitUntil.h"
#include "XvfbServer.h"
#include "judge/ProcessTree.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

const QString kEditor = QStringLiteral(OMBREL_DIST_DIR "/Ombrel-mini");

QByteArray commandLineOf(qint64 pid) {
    QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Gone, or a zombie that nobody has reaped yet: it runs no more either way.
bool ended(const ProcessTree::Member& m) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(m.pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray fields = stat.readAll();
    return ProcessTree::StartTimeOf(m.pid) != m.startTime ||
           fields.mid(fields.lastIndexOf(')') + 2, 1) == "Z";
}

// The real editor checking a program that never ends on its test, killed with SIGKILL: every
// JVM it started (the checker and the program) ends with it, and the next start removes the
// working folders it left and kills what the program started in a session of its own, which
// no signal of the editor's death reaches.
TEST(OrphansOnDesktopTest, NothingOfAKilledEditorRunsOnAndItsFoldersGoAtTheNextStart) {
    XvfbServer x;
    if (!x.xvfbInstalled())
        GTEST_SKIP() << "Xvfb is not installed: no end-to-end run on a real X server";
    ASSERT_TRUE(x.running()) << x.problem().toStdString();
    const QString xdotool = QStandardPaths::findExecutable("xdotool");
    if (xdotool.isEmpty())
        GTEST_SKIP() << "xdotool is not installed (scripts/setup installs it)";
    TempIdeFolder work, state;
    QTemporaryDir temp; // the editor's temporary folder, ours alone
    ASSERT_TRUE(temp.isValid());
    const QString source = work.write("Endless.java", "public class Endless {\n"
                                                      "    public static void main(String[] a) {\n"
                                                      "        try {\n"
                                                      "            new ProcessBuilder(\"setsid\", "
                                                      "\"sleep\", \"1000\").start();\n"
                                                      "        } catch (Exception e) {\n"
                                                      "        }\n"
                                                      "        long n = 0;\n"
                                                      "        while (true) n++;\n"
                                                      "    }\n"
                                                      "}\n");
    work.write("tests/01", "1\n");
    work.write("tests/01.a", "1\n");
    QProcessEnvironment environment = x.environment();
    environment.insert("XDG_STATE_HOME", state.path());
    environment.insert("TMPDIR", temp.path());

    QProcess editor;
    editor.setProcessEnvironment(environment);
    editor.start(kEditor, {source});
    ASSERT_TRUE(editor.waitForStarted(5000));
    const unsigned long window = x.waitForWindow(source, 15000);
    ASSERT_NE(window, 0UL) << editor.readAllStandardError().toStdString();
    const auto xdo = [&](const QStringList& arguments) {
        QProcess p;
        p.setProcessEnvironment(environment);
        p.start(xdotool, arguments);
        p.waitForFinished(10000);
    };
    xdo({"windowactivate", "--sync", QString::number(window)});
    xdo({"key", "F5"});

    // The program runs once its class has been compiled, however long that takes here, and
    // then starts its sleep.
    ProcessTree::Usage tree;
    QList<ProcessTree::Member> children; // without the editor and the sleep
    ProcessTree::Member sleeper;
    const auto programRuns = [&] {
        tree = ProcessTree::Measure(editor.processId());
        children.clear();
        sleeper = {};
        bool program = false;
        // The editor, first, names the file; the program's java names the class after -cp.
        for (const ProcessTree::Member& m : tree.members.mid(1)) {
            const QByteArray command = commandLineOf(m.pid);
            program |= command.endsWith(QByteArray("Endless", 8));
            if (command.startsWith(QByteArray("sleep\0", 6)))
                sleeper = m;
            else
                children << m;
        }
        return program && sleeper.pid > 0;
    };
    ASSERT_TRUE(WaitUntil(programRuns, 120000)) << "F5 never started the program and its sleep";

    editor.kill();
    ASSERT_TRUE(editor.waitForFinished(5000));
    EXPECT_TRUE(
        WaitUntil([&] { return std::all_of(children.begin(), children.end(), ended); }, 2000))
        << "a JVM of the killed editor runs on";
    ProcessTree::Kill(children); // whatever the test finds, it leaves nothing behind

    QStringList left = QDir(temp.path()).entryList({"ombrel-*"}, QDir::Dirs);
    ASSERT_EQ(left.filter(QRegularExpression("^ombrel-test-[0-9]+-[0-9]+-")).size(), 1)
        << left.join(' ').toStdString();
    ASSERT_EQ(left.filter(QRegularExpression("^ombrel-classes-[0-9]+-[0-9]+-")).size(), 1)
        << left.join(' ').toStdString();

    editor.start(kEditor, {source});
    ASSERT_TRUE(editor.waitForStarted(5000));
    EXPECT_TRUE(WaitUntil(
        [&] { return QDir(temp.path()).entryList({"ombrel-*"}, QDir::Dirs).isEmpty(); }, 15000))
        << "left behind: "
        << QDir(temp.path()).entryList({"ombrel-*"}, QDir::Dirs).join(' ').toStdString();
    EXPECT_TRUE(WaitUntil([&] { return ended(sleeper); }, 15000))
        << "the sleep the killed editor's program started runs on after the next start";
    ProcessTree::Kill({sleeper});
    editor.kill();
    editor.waitForFinished(5000);
}

} // namespace
