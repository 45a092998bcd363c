#include "judge/TaskChecker.h"
#include "HostileProgram.h"
#include "JudgeFixture.h"
#include "OwnSleeps.h"
#include "judge/Sandbox.h"

#include <QCoreApplication>
#include <QProcess>
#include <vector>

namespace {

// A checker that works out the right sum from the input itself and reads the answer file too,
// so a run that mixed up the three paths could not pass.
const char kSumChecker[] = R"(import java.nio.file.*;
public class Check {
    public static void main(String[] args) throws Exception {
        String[] in = Files.readString(Path.of(args[0])).trim().split("\\s+");
        String out = Files.readString(Path.of(args[1])).trim();
        String answer = Files.readString(Path.of(args[2])).trim();
        long sum = Long.parseLong(in[0]) + Long.parseLong(in[1]);
        if (!out.matches("-?\\d+")) {
            System.err.println("в ответе не число: " + out);
            System.exit(2);
        }
        if (Long.parseLong(out) != sum || !answer.equals(out)) {
            System.err.println("ожидалось " + sum + ", получено " + out + "\nвторая строка");
            System.exit(1);
        }
        System.exit(0);
    }
}
)";

struct Case {
    const char* what;
    const char* checker;
    const char* answer; // the test's answer file
    Verdict verdict;
    const char* detail; // a part of the detail
};

// The task's checker through the real runner, compile checker and java: its exit codes, its
// comment, and the failures that are the teacher's, not the pupil's.
TEST(TaskCheckerTest, TheCheckersExitCodeIsTheVerdict) {
    const std::vector<Case> cases = {
        {"accepted", kSumChecker, "5\n", Verdict::Ok, "Проверщик задачи принял ответ."},
        {"wrong answer with its comment", kSumChecker, "6\n", Verdict::WrongAnswer,
         "Проверщик задачи не принял ответ. Комментарий проверщика: ожидалось 5, получено 5"},
        {"presentation error",
         "public class Check { public static void main(String[] a) {"
         " System.err.println(\"нужно два числа\"); System.exit(2); } }",
         "5\n", Verdict::PresentationError, "Комментарий проверщика: нужно два числа"},
        {"a crashing checker",
         "public class Check { public static void main(String[] a) {"
         " throw new IllegalStateException(\"сломан\"); } }",
         "5\n", Verdict::CheckerError,
         "Проверщик задачи сломался (в нём случилось исключение). Это ошибка в задаче"},
        {"an exit code of its own",
         "public class Check { public static void main(String[] a) { System.exit(7); } }", "5\n",
         Verdict::CheckerError, "Проверщик задачи сломался (код выхода 7)"},
        {"a checker that does not compile", "public class Check { int x = ; }", "5\n",
         Verdict::CheckerError, "Проверщик задачи «Check.java» не скомпилировался"},
    };
    TestRunner runner;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PupilFolder pupil("sum/Main.java");
        pupil.addTest("01", "2 3\n", c.answer);
        pupil.addTest("02", "10 -4\n", "6\n");
        JudgeJob job = JobFor(pupil, "Main");
        job.checkerSource = pupil.folder.write("Check.java", c.checker);
        const QList<TestResult> results = RunToEnd(runner, job);
        ASSERT_EQ(results.size(), 2);
        EXPECT_EQ(results[0].verdict, c.verdict) << results[0].detail.toStdString();
        EXPECT_TRUE(results[0].detail.contains(QString::fromUtf8(c.detail)))
            << results[0].detail.toStdString();
        // Only the first line of the checker's errors is its comment.
        EXPECT_FALSE(results[0].detail.contains("вторая строка"));
        // The pupil's program never runs when the checker cannot judge it.
        const bool compiled = !results[0].detail.contains("не скомпилировался");
        EXPECT_EQ(results[0].received, compiled ? "5\n" : "");
        // Test 02 is answered right; only the sum checker tells it from the first.
        EXPECT_EQ(results[1].verdict, c.checker == kSumChecker ? Verdict::Ok : c.verdict);
    }
}

TEST(TaskCheckerTest, ACheckerThatOutlivesItsLimitIsTheTeachersFault) {
    RunOutcome killed;
    killed.started = true;
    killed.timedOut = true;
    killed.exitCode = -1;
    TestResult r;
    TaskChecker::Judge(killed, r);
    EXPECT_EQ(r.verdict, Verdict::CheckerError);
    EXPECT_TRUE(r.detail.contains("он работал слишком долго")) << r.detail.toStdString();
    RunOutcome notStarted;
    TaskChecker::Judge(notStarted, r);
    EXPECT_EQ(r.verdict, Verdict::CheckerError);
    EXPECT_TRUE(r.detail.contains("его не удалось запустить"));
    // A plain exit 1 without a Java exception is a verdict, not a crash.
    RunOutcome wrong;
    wrong.started = true;
    wrong.exitCode = 1;
    wrong.standardError = "Exception handling is not this\n";
    TaskChecker::Judge(wrong, r);
    EXPECT_EQ(r.verdict, Verdict::WrongAnswer);
}

// Stands for an editor where bwrap cannot be had, started by the test below with a PATH
// without it; never run alone.
TEST(TaskCheckerTest, DISABLED_CheckerWithoutTheSandbox) {
    ASSERT_FALSE(Sandbox::Works());
    TempIdeFolder home;
    PupilFolder pupil("sum/Main.java");
    pupil.addTest("01", "2 3\n", "5\n");
    pupil.addTest("02", "1 1\n", "2\n");
    JudgeJob job = JobFor(pupil, "Main");
    job.java = qEnvironmentVariable("OMBREL_TEST_JAVA");
    job.sandbox = Sandbox::Level::Contain;
    job.checkerSource = pupil.folder.write(
        "Check.java",
        HostileChecker(home.write("secret.txt", "TEACHER-SECRET\n"), home.path(),
                       home.file("written.txt"), qgetenv("OMBREL_TEST_SLEEP_SECONDS")));
    TestRunner runner;
    QSignalSpy told(&runner, &TestRunner::checkerUnconfined);
    const QList<TestResult> results = RunToEnd(runner, job);
    // Uncaged, the checker reached what it went for: the fixture does what it says.
    for (const TestResult& r : results) {
        EXPECT_EQ(r.verdict, Verdict::WrongAnswer) << r.detail.toStdString();
        EXPECT_TRUE(r.detail.contains("reached: read listed wrote")) << r.detail.toStdString();
    }
    EXPECT_EQ(told.size(), 1) << "said once a check, not once a test";
}

// Without bwrap the checker runs as an unsandboxed run does, and the runner says so once.
TEST(TaskCheckerTest, WithoutTheSandboxTheCheckerRunsAndTheRunnerSaysSoOnce) {
    const QByteArray seconds = OwnSleepSeconds(8);
    TempIdeFolder bin; // a PATH with java and nothing else: no bwrap
    QProcess editor;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("PATH", bin.path());
    environment.insert("OMBREL_TEST_JAVA", JdkToolPath(Environment(), "java"));
    environment.insert("OMBREL_TEST_SLEEP_SECONDS", QString::fromLatin1(seconds));
    editor.setProcessEnvironment(environment);
    editor.setProcessChannelMode(QProcess::MergedChannels);
    editor.start(QCoreApplication::applicationFilePath(),
                 {"--gtest_filter=TaskCheckerTest.DISABLED_CheckerWithoutTheSandbox",
                  "--gtest_also_run_disabled_tests"});
    ASSERT_TRUE(editor.waitForFinished(180000));
    EXPECT_EQ(editor.exitCode(), 0) << editor.readAll().toStdString();
    KillSleeps(seconds); // uncaged, a process that left its session and mark may stay
}

} // namespace
