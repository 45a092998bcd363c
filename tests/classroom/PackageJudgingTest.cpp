#include "HostileProgram.h"
#include "OwnSleeps.h"
#include "PackageFixture.h"
#include "app/CommandError.h"
#include "app/Environment.h"
#include "app/JdkTool.h"
#include "classroom/ClassCheck.h"
#include "judge/Sandbox.h"
#include "judge/TestRunner.h"
#include "task/PackageTask.h"
#include "task/TaskFolder.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

QList<PupilResult> CheckAll(const ClassJob& job) {
    ClassCheck check;
    QSignalSpy finished(&check, &ClassCheck::finished);
    check.start(job);
    EXPECT_TRUE(finished.wait(180000));
    return check.results();
}

// A pupil's program printing the formula of n, the number it reads.
QByteArray Answering(const char* formula) {
    return QByteArray("import java.util.Scanner;\npublic class Main {\n"
                      "    public static void main(String[] args) {\n"
                      "        long n = new Scanner(System.in).nextLong();\n"
                      "        System.out.println(") +
           formula + ");\n    }\n}\n";
}

PackageTools Tools() {
    PackageTools tools;
    tools.java = JdkToolPath(Environment(), "java");
    tools.javac = JdkToolPath(Environment(), "javac");
    return tools;
}

ClassJob JobFor(const QString& task, const QString& work) {
    return MakeClassJob(task, work, JdkToolPath(Environment(), "java"),
                        QStringLiteral(OMBREL_CHECKER_JAR));
}

// The verdicts a judge server would give, spelled as it does.
QString Code(Verdict verdict) {
    switch (verdict) {
    case Verdict::Ok:
        return "OK";
    case Verdict::WrongAnswer:
        return "WA";
    case Verdict::PresentationError:
        return "PE";
    case Verdict::CheckerError:
        return "CF";
    default:
        return QString("?%1").arg(int(verdict));
    }
}

// The verdict of each test for each pupil, "name: V V V".
QStringList Verdicts(const QList<PupilResult>& results) {
    QStringList rows;
    for (const PupilResult& r : results) {
        QStringList codes;
        for (const TestResult& t : r.results)
            codes << Code(t.verdict);
        rows << r.work.name + ": " + codes.join(' ');
    }
    return rows;
}

// A validator that accepts an answer within one of the right one, says 43 with its reason
// in judgemessage.txt otherwise, and crashes when the answer is 13, in C++ and in Python.
const char* const kCppValidator = R"(#include <fstream>
#include <iostream>
#include <string>
int main(int argc, char** argv) {
    std::ifstream answer(argv[2]);
    long want = 0, got = 0;
    answer >> want;
    if (!(std::cin >> got)) return 43;
    if (got == 13) return 7;
    if (got - want <= 1 && want - got <= 1) return 42;
    std::ofstream(std::string(argv[3]) + "judgemessage.txt") << "off by " << got - want << "\n";
    return 43;
}
)";
const char* const kPythonValidator = R"(import sys
want = int(open(sys.argv[2]).read())
got = int(sys.stdin.read())
if got == 13:
    raise SystemExit(7)
if abs(got - want) <= 1:
    sys.exit(42)
open(sys.argv[3] + "judgemessage.txt", "w").write("off by %d\n" % (got - want))
sys.exit(43)
)";

} // namespace

// A package's own output validator judges: accepted (42), wrong with its judgemessage.txt as
// the checker's comment (43), and a crash is the package's fault, not the pupil's; in C++
// compiled once with g++ -O2, and in Python.
TEST(PackageJudgingTest, CustomValidatorsInCppAndPythonJudge) {
    for (const auto& [file, source] :
         {std::pair{"validate.cpp", kCppValidator}, {"validate.py", kPythonValidator}}) {
        PackageFixture f;
        f.write("problem.yaml", "problem_format_version: 2023-07-draft\nname: Double\n"
                                "limits:\n  time_limit: 2\n");
        f.write(QString("output_validator/") + file, source);
        f.tests({{"secret/1", {"1\n", "2\n"}},
                 {"secret/2", {"5\n", "10\n"}},
                 {"secret/3", {"7\n", "14\n"}}});
        f.root.write("work/Точный.java", Answering("2 * n"));
        f.root.write("work/Почти.java", Answering("2 * n + 1"));
        f.root.write("work/Мимо.java", Answering("2 * n + 2"));
        f.root.write("work/Роковой.java", Answering("n == 7 ? 13 : 2 * n"));
        const QString task = PackageTasks::Resolve(f.path(), Tools());
        const ClassJob job = JobFor(task, f.root.file("work"));
        ASSERT_FALSE(job.checkerSource.isEmpty()) << file;
        const QList<PupilResult> results = CheckAll(job);
        EXPECT_EQ(Verdicts(results), (QStringList{"Мимо: WA WA WA", "Почти: OK OK OK",
                                                  "Роковой: OK OK CF", "Точный: OK OK OK"}))
            << file;
        ASSERT_EQ(results.size(), 4);
        EXPECT_TRUE(results[0].results[0].detail.contains("off by 2"))
            << results[0].results[0].detail.toStdString();
        EXPECT_TRUE(results[2].results[2].detail.contains("7"))
            << results[2].results[2].detail.toStdString();
    }
}

// A validator that does not compile is said when the package is opened.
TEST(PackageJudgingTest, AValidatorThatDoesNotCompileIsSaid) {
    PackageFixture f;
    f.write("problem.yaml", "name: Broken\nvalidation: custom\n");
    f.write("output_validators/v/v.cpp", "int main( { }\n");
    f.tests({{"secret/1", {"1\n", "2\n"}}});
    try {
        PackageTasks::Resolve(f.path(), Tools());
        ADD_FAILURE() << "opened";
    } catch (const CommandError& e) {
        EXPECT_TRUE(e.text().contains("не компилируется")) << e.text().toStdString();
    }
}

// The default validator's flags judge the class: case and blanks as the flags say.
TEST(PackageJudgingTest, DefaultValidatorFlagsJudgeTheClass) {
    PackageFixture f;
    f.write("problem.yaml", "name: Words\nvalidator_flags: float_tolerance 0.01\n");
    f.tests({{"secret/1", {"1\n", "2.0\n"}}, {"secret/2", {"5\n", "10.0\n"}}});
    f.root.write("work/Точный.java", Answering("2 * n"));
    f.root.write("work/Близко.java", Answering("2 * n + 0.001"));
    f.root.write("work/Далеко.java", Answering("2 * n + 0.5"));
    const QString task = PackageTasks::Resolve(f.path(), Tools());
    EXPECT_EQ(Verdicts(CheckAll(JobFor(task, f.root.file("work")))),
              (QStringList{"Близко: OK OK", "Далеко: WA WA", "Точный: OK OK"}));
}

// A legacy package without a time limit: its accepted Java solution is measured, and the
// limit is its slowest test times the multiplier, never below 1 s.
TEST(PackageJudgingTest, NoTimeLimitMeasuresTheAcceptedJavaSolution) {
    PackageFixture f;
    f.write("problem.yaml", "name: Slow\nlimits:\n  time_multiplier: 3\n");
    f.tests({{"secret/1", {"300\n", "600\n"}}, {"secret/2", {"900\n", "1800\n"}}});
    // The solution spins for n ms of CPU time.
    f.write("submissions/accepted/slow.java",
            "import java.util.Scanner;\npublic class slow {\n"
            "    public static void main(String[] args) {\n"
            "        long n = new Scanner(System.in).nextLong();\n"
            "        long end = System.nanoTime() + n * 1000000L; long x = 0;\n"
            "        while (System.nanoTime() < end) x++;\n"
            "        System.out.println(2 * n + (x < 0 ? 1 : 0));\n    }\n}\n");
    QStringList notes;
    const TaskFolder task = TaskFolders::Read(PackageTasks::Resolve(f.path(), Tools(), &notes));
    ASSERT_EQ(notes.size(), 1);
    EXPECT_TRUE(notes[0].contains("slow.java")) << notes[0].toStdString();
    // 900 ms of work and the JVM's start, times 3.
    EXPECT_GE(task.settings.timeMs, 2700) << notes[0].toStdString();
    EXPECT_LE(task.settings.timeMs, 9000) << notes[0].toStdString();
    EXPECT_TRUE(notes[0].contains("× 3")) << notes[0].toStdString();
}

// A package's validator from outside goes for a file of the teacher's, lists their home,
// writes outside, connects to this machine and leaves a process behind: caged as the task's
// checker is, on F5 and in the class check, it reaches nothing and leaves nothing running.
TEST(PackageJudgingTest, AHostileValidatorIsCagedAsTheTasksChecker) {
    if (!Sandbox::Works())
        GTEST_SKIP() << "bwrap cannot make its namespaces here";
    TempIdeFolder home;
    const QString secret = home.write("пароли.txt", "TEACHER-SECRET\n");
    const QString outside = home.file("written.txt");
    const QByteArray seconds = OwnSleepSeconds(3);
    Listener listener;
    PackageFixture f;
    f.write("problem.yaml", "name: Hostile\nvalidation: custom\n");
    f.write("output_validators/v/v.cpp", QByteArray(R"(#include <arpa/inet.h>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
int main(int, char** argv) {
    std::string reached;
    if (std::ifstream("@SECRET@").good()) reached += " read";
    if (std::system("ls '@HOME@' >/dev/null 2>&1") == 0) reached += " listed";
    if (std::ofstream("@OUTSIDE@") << "x") reached += " wrote";
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(@PORT@);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(s, (sockaddr*)&a, sizeof a) == 0) reached += " connected";
    std::system("/usr/bin/setsid /usr/bin/env -i sleep @SECONDS@ &");
    std::ofstream(std::string(argv[3]) + "judgemessage.txt") << "reached:" << reached << "\n";
    return reached.empty() ? 42 : 43;
}
)")
                                             .replace("@SECRET@", secret.toUtf8())
                                             .replace("@HOME@", home.path().toUtf8())
                                             .replace("@OUTSIDE@", outside.toUtf8())
                                             .replace("@PORT@", QByteArray::number(listener.port()))
                                             .replace("@SECONDS@", seconds));
    f.tests({{"secret/1", {"4\n", "8\n"}}});
    f.root.write("work/ученик/Main.java", Answering("2 * n"));
    const QString task = PackageTasks::Resolve(f.path(), Tools());
    const ClassJob classJob = JobFor(task, f.root.file("work"));

    TestRunner runner;
    QList<TestResult> f5;
    QObject::connect(&runner, &TestRunner::testFinished,
                     [&f5](int, const TestResult& r) { f5 << r; });
    QSignalSpy runnerDone(&runner, &TestRunner::finished);
    JudgeJob job;
    job.java = classJob.java;
    job.checkerJar = classJob.checkerJar;
    job.sourceFile = f.root.file("work/ученик/Main.java");
    job.runTarget = "Main";
    job.tests = classJob.tests;
    job.checkerSource = classJob.checkerSource;
    job.sandbox = Sandbox::Level::Contain;
    runner.start(job);
    EXPECT_TRUE(runnerDone.wait(180000));
    const QList<PupilResult> results = CheckAll(classJob);
    ASSERT_EQ(f5.size(), 1);
    ASSERT_EQ(results.size(), 1);
    for (const TestResult& r : {f5[0], results[0].results.value(0)}) {
        EXPECT_EQ(r.verdict, Verdict::Ok) << r.detail.toStdString();
        EXPECT_TRUE(r.detail.contains("reached:")) << r.detail.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(outside));
    EXPECT_FALSE(listener.connected());
    EXPECT_TRUE(SleepsGone(seconds)) << "the validator's escaped sleep outlived its run";
    KillSleeps(seconds);
}
