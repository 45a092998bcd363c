/*
 * Checks how a command and its console options become an argument vector, and how that vector then
 * runs. The plain fixture leaves only a folder with a fake terminal on PATH, so the vector and
 * start-error tests do not depend on what the machine has installed. The run fixture puts the
 * original PATH behind that folder, because its children need real tools such as sh and sleep.
 * Those children report through files in a temporary working folder, which the tests read after
 * startAndWait returns, or after polling when start leaves the child on its own.
 */
#include "run/ProcessObject.h"
#include "EnvironmentGuard.h"
#include "app/CommandError.h"
#include "run/CommandWords.h"
#include "run/TerminalLaunch.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// With NoConsole alone the words run as they are: no terminal goes in front, even when one is set.
const ProcessOptions kDirect = ProcessOption::NoConsole;
// Standard error joins standard output in the pipes, so the test with megabytes of output loads
// them from both streams.
const ProcessOptions kQuiet =
    ProcessOption::Pipes | ProcessOption::MergeStderr | ProcessOption::NoConsole;
// Puts a terminal and "-e" in front of the command's words: the one that is set, or the detected
// one when the setting is empty.
const ProcessOptions kConsole = ProcessOption::NewConsole;

// Only CommandError is turned into text; any other exception passes through to the test.
QString errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const CommandError& e) {
        return e.text();
    }
    // Equals none of the expected messages, so an action that wrongly succeeds shows up as a clear
    // mismatch.
    return "(no error)";
}

// No desktop is named, and the first terminal on PATH is a fake that lists its arguments.
class ProcessObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each argument gets a line of its own, so one word with a blank in it can be told from
        // two words. The target comes from ARGS_FILE, which a test must set in its own environment
        // before the start so that the child inherits it.
        WriteScript(bin, "x-terminal-emulator", "printf '%s\\n' \"$@\" > \"$ARGS_FILE\"\n");
        qputenv("PATH", bin.path().toLocal8Bit());
        EnvironmentGuard::setSession(nullptr);
    }

    // Declared first and therefore destroyed last, after the folder and the detector.
    EnvironmentGuard env;
    TempIdeFolder bin;
    TerminalDetector detector;
};

// A row gives either a program with its arguments or a command text. An empty terminal means that
// none is set, so a console row falls back to detection.
struct VectorCase {
    const char* name;
    ProcessOptions options;
    const char* terminal;
    const char* program; // nullptr: the command text is used
    QStringList arguments;
    const char* commandText;
    QStringList expected;
};

class ArgumentVectorTest : public ProcessObjectTest,
                           public ::testing::WithParamInterface<VectorCase> {};

TEST_P(ArgumentVectorTest, WordsBehindTheTerminalWhenInAConsole) {
    const VectorCase& c = GetParam();
    ProcessObject process(c.options, detector);
    process.setTerminalProgram(c.terminal);
    if (c.program)
        process.setProgram(c.program, c.arguments);
    else
        process.setCommandText(QString::fromUtf8(c.commandText));
    // The vector is built without looking the program up: javac and mate-terminal are not in the
    // only folder on PATH, yet they are expected as given.
    EXPECT_EQ(process.argumentVector(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ArgumentVectorTest,
    ::testing::Values(VectorCase{"ProgramArgumentsExactly",
                                 kDirect,
                                 "",
                                 "javac",
                                 {"-d", "my out", "'A.java'"},
                                 nullptr,
                                 {"javac", "-d", "my out", "'A.java'"}},
                      VectorCase{"CommandText",
                                 kQuiet,
                                 "",
                                 nullptr,
                                 {},
                                 "chmod 777 0_compile_run.sh",
                                 {"chmod", "777", "0_compile_run.sh"}},
                      VectorCase{"ConsoleWithTerminalSetting",
                                 kConsole,
                                 "mate-terminal",
                                 nullptr,
                                 {},
                                 "\"/a b\"/0_compile_run.sh",
                                 {"mate-terminal", "-e", "\"/a b\"/0_compile_run.sh"}},
                      VectorCase{"ConsoleDetectsTerminal",
                                 kConsole,
                                 "",
                                 "java",
                                 {"Hello"},
                                 nullptr,
                                 {"x-terminal-emulator", "-e", "java", "Hello"}},
                      VectorCase{"DirectIgnoresTerminalSetting",
                                 kDirect,
                                 "mate-terminal",
                                 "java",
                                 {},
                                 nullptr,
                                 {"java"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Switches between the two setters in both directions, because words left over from the earlier
// call would show: after p with 1 and 2, the text "y z" must give exactly y and z.
TEST_F(ProcessObjectTest, OnlyTheLastCommandCounts) {
    ProcessObject process(kDirect, detector);
    process.setCommandText("a b c");
    process.setProgram("x", {});
    EXPECT_EQ(process.argumentVector(), QStringList{"x"});
    process.setProgram("p", {"1", "2"});
    process.setCommandText("y z");
    EXPECT_EQ(process.argumentVector(), QStringList({"y", "z"}));
    process.setProgram("q", {});
    EXPECT_EQ(process.argumentVector(), QStringList{"q"});
}

struct ErrorCase {
    const char* name;
    ProcessOptions options;
    const char* terminal;
    const char* commandText;
    bool emptyPath;
    const char* expected;
};

class StartErrorTest : public ProcessObjectTest, public ::testing::WithParamInterface<ErrorCase> {
protected:
    void SetUp() override {
        ProcessObjectTest::SetUp();
        // The file exists in the working folder but lacks its execute bit, so the lookup succeeds
        // and the failure comes from the start. That is why its message differs from the one for a
        // missing program.
        WriteScript(cwd, "notexec", "exit 0\n", false);
        QDir::setCurrent(cwd.path());
    }
    TempIdeFolder cwd;
};

TEST_P(StartErrorTest, BothStartsReportTheError) {
    const ErrorCase& c = GetParam();
    // With no folder to search, detection finds no terminal. There is no name to report then, so
    // the message points to the settings window, whereas UnknownTerminal names the program that
    // was set.
    if (c.emptyPath)
        qputenv("PATH", "");
    ProcessObject process(c.options, detector);
    process.setTerminalProgram(c.terminal);
    process.setCommandText(c.commandText);
    // One object is used for both starts, so a failed first start must not change what the second
    // one reports.
    EXPECT_EQ(errorOf([&] { process.start(); }), c.expected);
    EXPECT_EQ(errorOf([&] { process.startAndWait(); }), c.expected);
}

// In the console rows sh is not on PATH either, but the terminal is the program being started, so
// the message is about the terminal.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartErrorTest,
    ::testing::Values(ErrorCase{"UnknownProgram", kDirect, "", "no-such-tool-xyz -v", false,
                                "Не найдена программа \"no-such-tool-xyz\""},
                      ErrorCase{"UnknownTerminal", kConsole, "that-name", "sh", false,
                                "Не найдена программа \"that-name\""},
                      ErrorCase{"NoTerminalDetected", kConsole, "", "sh", true,
                                "Не найдена программа терминала: укажите её в окне «Параметры»."},
                      ErrorCase{"NotExecutable", kQuiet, "", "notexec", false,
                                "Не удалось запустить \"notexec\""},
                      ErrorCase{"EmptyCommand", kDirect, "", "", false,
                                "Не найдена программа \"\""}),
    [](const auto& info) { return std::string(info.param.name); });

class ProcessRunTest : public ProcessObjectTest {
protected:
    void SetUp() override {
        ProcessObjectTest::SetUp();
        // The fake terminal's folder stays in front, so detection still meets the fake before the
        // same name elsewhere on PATH.
        qputenv("PATH", (bin.path() + ":" + QString::fromLocal8Bit(savedPath)).toLocal8Bit());
        QDir::setCurrent(cwd.path());
    }
    // Initialised while the fixture is constructed, before SetUp replaces PATH, so it holds the
    // path the tests were started with.
    QByteArray savedPath = qgetenv("PATH");
    TempIdeFolder cwd;
};

TEST_F(ProcessRunTest, ChildRunsInTheWorkingFolderAndReturnsItsExitCode) {
    ProcessObject process(kDirect, detector);
    // The single quotes make everything after -c one word, so sh receives the whole script. Exit
    // code 3 cannot be mistaken for an ordinary success.
    process.setCommandText("sh -c 'pwd > out.txt; exit 3'");
    EXPECT_EQ(process.startAndWait(), 3);
    EXPECT_EQ(cwd.read("out.txt").trimmed(), QDir::currentPath().toLocal8Bit());
}

// Both scripts share a name and write the same file, so its content tells which of them ran.
TEST_F(ProcessRunTest, FileInTheWorkingFolderWinsOverPath) {
    WriteScript(bin, "tool", "echo path > result.txt\n");
    WriteScript(cwd, "tool", "echo local > result.txt\n");
    ProcessObject process(kQuiet, detector);
    process.setProgram("tool", {});
    process.startAndWait();
    EXPECT_EQ(cwd.read("result.txt"), "local\n");
}

TEST_F(ProcessRunTest, ConsoleRunsTheWordsThroughTheDetectedTerminal) {
    qputenv("ARGS_FILE", cwd.file("args.txt").toLocal8Bit());
    ProcessObject process(kConsole, detector);
    process.setCommandText("\"/a b\"/0_compile_run.sh 'x y'");
    process.startAndWait();
    qunsetenv("ARGS_FILE");
    // The single quotes are gone and "x y" arrived as one word, while the double quotes are still
    // part of the path.
    EXPECT_EQ(cwd.read("args.txt"), "-e\n\"/a b\"/0_compile_run.sh\nx y\n");
}

// A stand-in for an emulator that reads one string after "-e" and splits it as a shell would,
// running no shell: the program gets exactly the words it was given.
TEST_F(ProcessRunTest, OneStringTerminalSplitsBackTheSameWords) {
    // The third argument holds the whole command line. The eval splits it by shell rules into the
    // positional parameters, which are then listed one per line.
    WriteScript(bin, "xfce4-terminal",
                "eval \"set -- $3\"; printf '%s\\n' \"$@\" > \"$ARGS_FILE\"\n");
    qputenv("ARGS_FILE", cwd.file("args.txt").toLocal8Bit());
    ProcessObject process(kConsole, detector);
    process.setTerminalProgram("xfce4-terminal");

    // Each of these words suffers from careless quoting: the blank would split the path, the
    // apostrophe would open a quoted part, and $HOME would be expanded by the eval.
    process.setProgram("/my jdk/bin/java", {"-cp", "/home/u/it's", "$HOME", "Main"});
    process.startAndWait();
    qunsetenv("ARGS_FILE");
    EXPECT_EQ(cwd.read("args.txt"), "/my jdk/bin/java\n-cp\n/home/u/it's\n$HOME\nMain\n");
}

TEST_F(ProcessRunTest, MegabytesOfDiscardedOutputNeverBlock) {
    // A deadlocked wait must fail the test rather than hang it, so it runs in a thread that
    // owns everything it touches and is abandoned when the deadline passes.
    auto exitCode = std::make_shared<int>(-2);
    QThread* waiter = QThread::create([exitCode] {
        TerminalDetector ownDetector;
        ProcessObject process(kQuiet, ownDetector);
        // Four million bytes go to each stream, far more than a pipe buffers. If the wait left
        // them unread, the child would stay stuck in its write and never exit.
        process.setCommandText("sh -c 'head -c 4000000 /dev/zero; head -c 4000000 /dev/zero >&2'");
        *exitCode = process.startAndWait();
    });
    waiter->start();
    if (!waiter->wait(QDeadlineTimer(20000))) {
        // FAIL returns from the test, so the delete below is skipped: destroying a QThread that is
        // still running aborts the whole program.
        FAIL() << "startAndWait still blocked after 20 s";
    }
    delete waiter;
    EXPECT_EQ(*exitCode, 0);
}

// A zero timer is due at once but fires only when events are processed. It must stay silent
// through the 0.1 s wait and then fire in the explicit processEvents, which proves that it was
// pending all along.
TEST_F(ProcessRunTest, WaitingProcessesNoEvents) {
    bool fired = false;
    QTimer::singleShot(0, [&fired] { fired = true; });
    ProcessObject process(kQuiet, detector);
    process.setCommandText("sh -c 'sleep 0.1'");
    process.startAndWait();
    EXPECT_FALSE(fired);
    QCoreApplication::processEvents();
    EXPECT_TRUE(fired);
}

// A process that is gone is reported by exists staying false, as its stat entry can no longer be
// opened.
struct ProcStat {
    bool exists = false;
    char state = 0;
    qint64 parent = 0;
};

ProcStat procStat(qint64 pid) {
    QFile f(QString("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // The command name may hold blanks, so the fields are counted from its closing ")".
    const QByteArray text = f.readAll();
    // For "12 (my sh) S 7 ..." the text taken from two characters past the last bracket is "S 7
    // ...", so field 0 is the state and field 1 the parent. A text that is too short gives the
    // state '?' and the parent 0.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return {true, fields.value(0).isEmpty() ? '?' : fields[0][0], fields.value(1).toLongLong()};
}

// Lists children of this process that have ended but were not waited for, which Linux shows as
// state Z. Entries of /proc whose names are not numbers are no processes and are skipped.
QList<qint64> zombieChildren() {
    QList<qint64> zombies;
    const qint64 self = QCoreApplication::applicationPid();
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        if (!isPid)
            continue;
        const ProcStat s = procStat(pid);
        if (s.exists && s.parent == self && s.state == 'Z')
            zombies << pid;
    }
    return zombies;
}

// Tests the condition before the clock, so one that already holds succeeds whatever the limit. It
// sleeps between tries and runs no Qt events, so the condition must not depend on this thread's
// event loop.
template <typename Condition> bool waitUntil(Condition condition, int ms) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > ms)
            return false;
        QThread::msleep(10);
    }
    return true;
}

TEST_F(ProcessRunTest, DetachedChildOutlivesTheStartAndIsNotTheEditors) {
    ProcessObject process(kQuiet, detector);
    // The ids are written under another name and then moved, so done.txt is complete as soon as it
    // exists. The sleep of one second leaves room to see that start returned within 500 ms, with
    // no file there yet.
    process.setCommandText("sh -c 'sleep 1; echo $$ $PPID > done.tmp; mv done.tmp done.txt'");
    QElapsedTimer timer;
    timer.start();
    process.start();
    EXPECT_LT(timer.elapsed(), 500);
    EXPECT_FALSE(QFileInfo::exists("done.txt"));

    ASSERT_TRUE(waitUntil([] { return QFileInfo::exists("done.txt"); }, 10000));
    const QList<QByteArray> ids = cwd.read("done.txt").trimmed().split(' ');
    ASSERT_EQ(ids.size(), 2);
    const qint64 pid = ids[0].toLongLong();
    // The second id is the shell's parent: the child must not hang directly under this process.
    EXPECT_NE(ids[1].toLongLong(), QCoreApplication::applicationPid());

    // Whoever adopted the child reaps it (or, without a reaping init, keeps the zombie);
    // either way it is never this process's zombie.
    ASSERT_TRUE(waitUntil(
        [pid] {
            const ProcStat s = procStat(pid);
            return !s.exists || s.state == 'Z';
        },
        10000));
    const ProcStat ended = procStat(pid);
    if (ended.exists) {
        EXPECT_NE(ended.parent, QCoreApplication::applicationPid());
    }
    // Looks at all children and not just at pid, so a process in between that start had left
    // unreaped would show as well.
    EXPECT_EQ(zombieChildren(), QList<qint64>{});
}

} // namespace
