#include "judge/Sandbox.h"
#include "HostileProgram.h"
#include "JudgeFixture.h"
#include "OwnSleeps.h"

#include <QCoreApplication>
#include <QProcess>
#include <csignal>
#include <unistd.h>

namespace {

#define SKIP_WITHOUT_BWRAP()                                                                       \
    if (!Sandbox::Works())                                                                         \
    GTEST_SKIP() << "bwrap cannot make its namespaces here"

// A program that leaves its group and session and clears its environment (setsid env -i ...)
// goes with its run under either level: the run's PID namespace dies with it.
TEST(SandboxTest, AnEscapedProcessGoesWithTheRun) {
    SKIP_WITHOUT_BWRAP();
    for (const Sandbox::Level level : {Sandbox::Level::Contain, Sandbox::Level::Confine}) {
        SCOPED_TRACE(int(level));
        const QByteArray seconds = OwnSleepSeconds(int(level));
        PupilFolder pupil("Escape.java");
        pupil.addTest("01", seconds, "started");
        JudgeJob job = JobFor(pupil, "Escape");
        job.sandbox = level;
        TestRunner runner;
        const QList<TestResult> results = RunToEnd(runner, job);
        ASSERT_EQ(results.size(), 1);
        EXPECT_EQ(results[0].verdict, Verdict::Ok) << results[0].detail.toStdString();
        EXPECT_TRUE(results[0].sandboxed);
        EXPECT_TRUE(SleepsGone(seconds)) << "the escaped sleep outlived its run";
        KillSleeps(seconds);
    }
}

// Stands for an editor checking a program that escaped, started by the test below as a
// process of its own and killed there; never run alone.
TEST(SandboxTest, DISABLED_EditorCheckingAnEscape) {
    PupilFolder pupil("Escape.java");
    pupil.addTest("01", qgetenv("OMBREL_TEST_SLEEP_SECONDS") + " wait", "started");
    JudgeJob job = JobFor(pupil, "Escape");
    job.sandbox = Sandbox::Level::Contain;
    job.limits.timeMs = 600000;
    TestRunner runner;
    RunToEnd(runner, job, 600000);
}

// The editor killed outright while the escaped process runs: bwrap dies with the editor and the
// namespace with bwrap, with nothing left for the next start to find.
TEST(SandboxTest, AnEscapedProcessGoesWithAKilledEditor) {
    SKIP_WITHOUT_BWRAP();
    const QByteArray seconds = OwnSleepSeconds(5);
    QProcess editor;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("OMBREL_TEST_SLEEP_SECONDS", QString::fromLatin1(seconds));
    editor.setProcessEnvironment(environment);
    editor.start(QCoreApplication::applicationFilePath(),
                 {"--gtest_filter=SandboxTest.DISABLED_EditorCheckingAnEscape",
                  "--gtest_also_run_disabled_tests"});
    ASSERT_TRUE(editor.waitForStarted());
    ASSERT_TRUE(WaitUntil([&] { return SleepsOf(seconds).size() == 1; }, 90000))
        << editor.readAll().toStdString();
    ::kill(pid_t(editor.processId()), SIGKILL);
    ASSERT_TRUE(editor.waitForFinished());
    EXPECT_TRUE(SleepsGone(seconds)) << "the escaped sleep outlived its editor";
    KillSleeps(seconds);
}

// Another pupil's program confined: the teacher's file unread, nothing written outside its
// folder, no connection to the machine's own listener, and its task still done. Without the
// sandbox the same program reaches all three, which shows the fixture does what it says.
TEST(SandboxTest, ConfinedProgramReachesNothingOutsideItsFolder) {
    SKIP_WITHOUT_BWRAP();
    struct Case {
        Sandbox::Level level;
        Verdict verdict;
        bool reaches;
    };
    for (const Case& c : {Case{Sandbox::Level::None, Verdict::WrongAnswer, true},
                          Case{Sandbox::Level::Confine, Verdict::Ok, false}}) {
        SCOPED_TRACE(int(c.level));
        TempIdeFolder teacher;
        const QString secret = teacher.write("secret.txt", "TEACHER-SECRET\n");
        const QString outside = teacher.file("written.txt");
        const Listener listener;
        PupilFolder pupil("hostile/Main.java");
        pupil.folder.write("Main.java", HostileSource(secret, outside, listener.port()));
        pupil.addTest("01", "2 3\n", "5\n");
        JudgeJob job = JobFor(pupil, "Main");
        job.sandbox = c.level;
        TestRunner runner;
        const QList<TestResult> results = RunToEnd(runner, job);
        ASSERT_EQ(results.size(), 1);
        EXPECT_EQ(results[0].verdict, c.verdict) << results[0].received.constData();
        EXPECT_EQ(results[0].sandboxed, c.level != Sandbox::Level::None);
        EXPECT_EQ(results[0].received.contains("TEACHER-SECRET"), c.reaches);
        EXPECT_EQ(QFileInfo::exists(outside), c.reaches);
        EXPECT_EQ(listener.connected(), c.reaches);
    }
}

// Runs at the same time, each in a PID namespace of its own where every program is the same
// process number: nothing the JVMs share (their monitoring files in /tmp) reaches an answer.
TEST(SandboxTest, ContainedRunsAtOnceAnswerAlone) {
    SKIP_WITHOUT_BWRAP();
    std::vector<std::unique_ptr<PupilFolder>> pupils;
    std::vector<std::unique_ptr<TestRunner>> runners;
    std::vector<QList<TestResult>> results(4);
    std::vector<std::unique_ptr<QSignalSpy>> finished;
    for (int i = 0; i < 4; ++i) {
        pupils.push_back(std::make_unique<PupilFolder>("sum/Main.java"));
        for (const char* test : {"01", "02", "03"})
            pupils.back()->addTest(test, "2 3", "5");
        JudgeJob job = JobFor(*pupils.back(), "Main");
        job.sandbox = Sandbox::Level::Contain;
        runners.push_back(std::make_unique<TestRunner>());
        results[i].resize(3);
        QObject::connect(runners.back().get(), &TestRunner::testFinished,
                         [&results, i](int test, const TestResult& r) { results[i][test] = r; });
        finished.push_back(
            std::make_unique<QSignalSpy>(runners.back().get(), &TestRunner::finished));
        runners.back()->start(job);
    }
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(finished[i]->size() == 1 || finished[i]->wait(120000));
        for (const TestResult& r : results[i])
            EXPECT_EQ(r.verdict, Verdict::Ok) << r.received.constData();
    }
}

// The program's whole CPU time is counted at its end, in the sandbox as without it: what it
// computed after the runner's last look (here most of it) must not be lost, or a program past
// its limit between two looks would pass.
TEST(SandboxTest, TheProgramsWholeCpuTimeIsCounted) {
    SKIP_WITHOUT_BWRAP();
    for (const Sandbox::Level level :
         {Sandbox::Level::None, Sandbox::Level::Contain, Sandbox::Level::Confine}) {
        SCOPED_TRACE(int(level));
        PupilFolder pupil("Burn.java");
        pupil.addTest("01", "150", nullptr);
        JudgeJob job = JobFor(pupil, "Burn");
        job.sandbox = level;
        TestRunner runner;
        const QList<TestResult> results = RunToEnd(runner, job);
        ASSERT_EQ(results.size(), 1);
        ASSERT_EQ(results[0].verdict, Verdict::NoAnswer) << results[0].detail.toStdString();
        const qint64 used = results[0].received.split(' ').value(0).toLongLong();
        EXPECT_GE(used, 150) << results[0].received.constData();
        EXPECT_GE(results[0].timeMs, used) << "the program said it used " << used << " ms";
    }
}

// The limits hold for a program in the sandbox, where its processes are watched through its
// own tree alone.
TEST(SandboxTest, LimitsHoldInTheSandbox) {
    SKIP_WITHOUT_BWRAP();
    struct Case {
        const char* fixture;
        const char* runTarget;
        const char* input;
        Verdict verdict;
        int timeLimitMs;
    };
    // Only the loop is meant to reach the time limit; the others get time to reach theirs.
    for (const Case& c : {Case{"crash/Main.java", "Main", "loop", Verdict::TimeLimit, 1000},
                          Case{"NativeHog.java", "NativeHog", "", Verdict::MemoryLimit, 60000},
                          Case{"Flood.java", "Flood", "", Verdict::OutputLimit, 60000}}) {
        SCOPED_TRACE(c.fixture);
        PupilFolder pupil(c.fixture);
        pupil.addTest("01", c.input, "done");
        JudgeJob job = JobFor(pupil, c.runTarget);
        job.sandbox = Sandbox::Level::Contain;
        job.limits.timeMs = c.timeLimitMs;
        TestRunner runner;
        const QList<TestResult> results = RunToEnd(runner, job);
        ASSERT_EQ(results.size(), 1);
        EXPECT_TRUE(results[0].sandboxed);
        EXPECT_EQ(VerdictText(results[0].verdict), VerdictText(c.verdict))
            << results[0].detail.toStdString();
    }
}

// The JDK a launcher belongs to, through the links Debian's alternatives make.
TEST(SandboxTest, JdkHomeIsTheFolderAboveTheLaunchersBin) {
    TempIdeFolder folder;
    folder.makeDir("jdk/bin");
    folder.write("jdk/bin/java", "");
    QFile::link(folder.file("jdk/bin/java"), folder.file("java-link"));
    EXPECT_EQ(Sandbox::JdkHomeOf(folder.file("java-link")), folder.file("jdk"));
    EXPECT_EQ(Sandbox::JdkHomeOf(folder.file("jdk/bin/java")), folder.file("jdk"));
    folder.write("javac", "");
    EXPECT_EQ(Sandbox::JdkHomeOf(folder.file("javac")), QString());
    EXPECT_EQ(Sandbox::JdkHomeOf(folder.file("missing/bin/java")), QString());
}

} // namespace
