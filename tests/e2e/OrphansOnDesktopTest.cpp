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

// The real editor on a private desktop, with a state and a temporary folder of its own, killed
// with SIGKILL at the end of each test.
class OrphansOnDesktopTest : public testing::Test {
protected:
    void SetUp() override {
        if (!x.xvfbInstalled())
            GTEST_SKIP() << "Xvfb is not installed: no end-to-end run on a real X server";
        ASSERT_TRUE(x.running()) << x.problem().toStdString();
        if (xdotool.isEmpty())
            GTEST_SKIP() << "xdotool is not installed (scripts/setup installs it)";
        ASSERT_TRUE(temp.isValid());
        environment.insert("XDG_STATE_HOME", state.path());
        environment.insert("TMPDIR", temp.path());
        editor.setProcessEnvironment(environment);
    }
    void TearDown() override {
        editor.kill();
        editor.waitForFinished(5000);
    }

    // Starts the editor on source and presses key in its window; false when no window came.
    bool startAndPress(const QString& source, const QString& key) {
        editor.start(kEditor, {source});
        if (!editor.waitForStarted(5000))
            return false;
        const unsigned long window = x.waitForWindow(source, 15000);
        if (window == 0)
            return false;
        xdo({"windowactivate", "--sync", QString::number(window)});
        xdo({"key", key});
        return true;
    }
    void xdo(const QStringList& arguments) {
        QProcess p;
        p.setProcessEnvironment(environment);
        p.start(xdotool, arguments);
        p.waitForFinished(10000);
    }
    // The editor's descendants once one of them runs a java whose command line ends in
    // lastWord and, when given, another names alsoNamed; empty when none comes.
    QList<ProcessTree::Member> childrenOnceRunning(const QByteArray& lastWord,
                                                   const QByteArray& alsoNamed = {}) {
        // However long the compile before the run takes here.
        ProcessTree::Usage tree;
        const auto running = [&] {
            tree = ProcessTree::Measure(editor.processId());
            bool last = false, also = alsoNamed.isEmpty();
            // The editor, first, names the file; the program's java names the class last.
            for (const ProcessTree::Member& m : tree.members.mid(1)) {
                const QByteArray words = commandLineOf(m.pid);
                last = last || words.endsWith(lastWord + '\0');
                also = also || words.contains(alsoNamed);
            }
            return last && also;
        };
        return WaitUntil(running, 120000) ? tree.members.mid(1) : QList<ProcessTree::Member>();
    }
    // Kills the editor: every process it started ends within 2 s.
    void killAndExpectAllEnded(const QList<ProcessTree::Member>& children) {
        editor.kill();
        ASSERT_TRUE(editor.waitForFinished(5000));
        EXPECT_TRUE(
            WaitUntil([&] { return std::all_of(children.begin(), children.end(), ended); }, 2000))
            << "a JVM of the killed editor runs on";
        ProcessTree::Kill(children); // whatever the test finds, it leaves nothing behind
    }

    XvfbServer x;
    const QString xdotool = QStandardPaths::findExecutable("xdotool");
    TempIdeFolder work, state;
    QTemporaryDir temp; // the editor's temporary folder, ours alone
    QProcessEnvironment environment = x.environment();
    QProcess editor;
};

// The real editor checking a program that never ends on its test, killed with SIGKILL: every
// JVM it started (the checker and the program) ends with it, and the next start removes the
// working folders it left and kills what the program started in a session of its own, which
// no signal of the editor's death reaches.
TEST_F(OrphansOnDesktopTest, NothingOfAKilledEditorRunsOnAndItsFoldersGoAtTheNextStart) {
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
    ASSERT_TRUE(startAndPress(source, "F5")) << editor.readAllStandardError().toStdString();
    const QByteArray sleep("sleep\0", 6);
    // setsid's own command line names the sleep too, until it becomes the sleep.
    QList<ProcessTree::Member> children;
    ProcessTree::Member orphan;
    const auto sleepRuns = [&] {
        children = childrenOnceRunning("Endless", sleep);
        const auto it = std::find_if(children.begin(), children.end(), [&](const auto& m) {
            return commandLineOf(m.pid).startsWith(sleep);
        });
        if (it == children.end())
            return false;
        orphan = *it;
        children.erase(it);
        return true;
    };
    ASSERT_TRUE(WaitUntil(sleepRuns, 10000)) << "F5 never started the program and its sleep";
    killAndExpectAllEnded(children);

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
    EXPECT_TRUE(WaitUntil([&] { return ended(orphan); }, 15000))
        << "the sleep the killed editor's program started runs on after the next start";
    ProcessTree::Kill({orphan});
    editor.kill();
    editor.waitForFinished(5000);
}

// The real editor, a program stopped under the stepper by F7, and the editor killed with
// SIGKILL: neither the stepper nor the pupil's program runs on.
TEST_F(OrphansOnDesktopTest, NothingOfAStepByStepRunOutlivesAKilledEditor) {
    const QString source = work.write("Steps.java", "public class Steps {\n"
                                                    "    public static void main(String[] a) {\n"
                                                    "        int n = 1;\n"
                                                    "        n++;\n"
                                                    "    }\n"
                                                    "}\n");
    ASSERT_TRUE(startAndPress(source, "F7")) << editor.readAllStandardError().toStdString();
    const QList<ProcessTree::Member> children = childrenOnceRunning("Steps", "ombrel-stepper.jar");
    ASSERT_FALSE(children.isEmpty()) << "F7 never started the stepper and the program";
    killAndExpectAllEnded(children);
}

} // namespace
