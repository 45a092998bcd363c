#include "HostileProgram.h"
#include "OwnSleeps.h"
#include "PackageFixture.h"
#include "app/CommandError.h"
#include "app/Environment.h"
#include "app/JdkTool.h"
#include "classroom/ClassCheck.h"
#include "judge/Sandbox.h"
#include "judge/TestGroups.h"
#include "judge/TestRunner.h"
#include "task/PackageExport.h"
#include "task/PackageTask.h"
#include "task/TaskFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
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

const char* const kJavaValidator = R"(import java.nio.file.*;
public class Validate {
    public static void main(String[] a) throws Exception {
        long want = Long.parseLong(Files.readString(Path.of(a[1])).trim());
        long got = Long.parseLong(new String(System.in.readAllBytes()).trim());
        if (got == 13) System.exit(7);
        if (Math.abs(got - want) <= 1) System.exit(42);
        Files.writeString(Path.of(a[2] + "judgemessage.txt"), "off by " + (got - want) + "\n");
        System.exit(43);
    }
}
)";

} // namespace

// A package's own output validator judges: accepted (42), wrong with its judgemessage.txt as
// the checker's comment (43), and a crash is the package's fault, not the pupil's; in C++
// compiled once with g++ -O2, in Python, and in Java compiled with the chosen JDK.
TEST(PackageJudgingTest, CustomValidatorsInCppPythonAndJavaJudge) {
    for (const auto& [file, source] : {std::pair{"validate.cpp", kCppValidator},
                                       {"validate.py", kPythonValidator},
                                       {"Validate.java", kJavaValidator}}) {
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
    // Compiled under its public class's name, as a judge compiles it.
    f.root.write("work/Иной.java", Answering("2 * n").replace("class Main", "class Solution"));
    const QString task = PackageTasks::Resolve(f.path(), Tools());
    EXPECT_EQ(Verdicts(CheckAll(JobFor(task, f.root.file("work")))),
              (QStringList{"Близко: OK OK", "Далеко: WA WA", "Иной: OK OK", "Точный: OK OK"}));
}

// A legacy package without a time limit: its accepted Java solution is measured, and the
// limit is its slowest test times the multiplier, never below 1 s.
TEST(PackageJudgingTest, NoTimeLimitMeasuresTheAcceptedJavaSolution) {
    PackageFixture f;
    f.write("problem.yaml", "name: Slow\nlimits:\n  time_multiplier: 3\n");
    f.tests({{"secret/1", {"300\n", "600\n"}}, {"secret/2", {"900\n", "1800\n"}}});
    // The solution spins for n ms of its own CPU time.
    f.write("submissions/accepted/slow.java",
            "import java.util.Scanner;\npublic class slow {\n"
            "    public static void main(String[] args) {\n"
            "        long n = new Scanner(System.in).nextLong();\n"
            "        java.lang.management.ThreadMXBean cpu =\n"
            "            java.lang.management.ManagementFactory.getThreadMXBean();\n"
            "        long end = cpu.getCurrentThreadCpuTime() + n * 1000000L; long x = 0;\n"
            "        while (cpu.getCurrentThreadCpuTime() < end) x++;\n"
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

namespace {

// The teacher's task: groups (one out of order), the checker within one of the answer, a
// statement with a picture inside the folder and one outside it, and her solution.
void WriteTask(const TempIdeFolder& root, const QByteArray& ini) {
    root.write("task/задача.ini", "название = Удвоение\nвремя = 1,5\nпамять = 128\n" + ini);
    root.write("task/Check.java",
               "import java.nio.file.*;\npublic class Check {\n"
               "    public static void main(String[] a) throws Exception {\n"
               "        long out = Long.parseLong(Files.readString(Path.of(a[1])).trim());\n"
               "        long ans = Long.parseLong(Files.readString(Path.of(a[2])).trim());\n"
               "        if (out < 0) { System.err.println(\"отрицательное\"); System.exit(2); }\n"
               "        System.exit(Math.abs(out - ans) <= 1 ? 0 : 1);\n    }\n}\n");
    root.write("task/условие.md", "# Удвоение\n\n![схема](рис/схема.png) ![чужая](../чужая.png)\n");
    root.write("task/рис/схема.png", "PNG");
    root.write("task/Main.java", Answering("2 * n"));
    int i = 0;
    for (const char* n : {"1", "5", "7", "3", "9"}) {
        const QString name = QString("task/tests/%1").arg(++i, 2, 10, QLatin1Char('0'));
        root.write(name, QByteArray(n) + "\n");
        root.write(name + ".a", QByteArray::number(2 * QByteArray(n).toLong()) + "\n");
    }
}

QStringList Rows(const QList<PupilResult>& results, const ClassJob& job) {
    QStringList rows = Verdicts(results);
    for (int i = 0; i < results.size(); ++i)
        rows[i] += QString(" = %1").arg(
            TestGroups::Score(job.groups, job.tests, results[i].results).points);
    return rows;
}

QByteArray Bytes(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

} // namespace

// A task saved as a package from the command line and opened again, as a folder and as its
// .zip, is the same task: its tests, limits, groups and points, and the verdicts its checker
// gives a class (here also a wrong format and a solution that is off by one).
TEST(PackageRoundTripTest, ExportThenImportGivesTheSameTaskAndVerdicts) {
    PackageFixture f;
    WriteTask(f.root, "проверщик = Check.java\nгруппа = 01-02 : 30\nгруппа = 03-04 : 70\n");
    f.root.write("work/Точный.java", Answering("2 * n"));
    f.root.write("work/Почти.java", Answering("2 * n + 1"));
    f.root.write("work/Половина.java", Answering("n < 6 ? 2 * n : 0"));
    f.root.write("work/Минус.java", Answering("-1"));
    QProcess editor;
    editor.start(QStringLiteral(OMBREL_DIST_DIR "/Ombrel-mini"),
                 {"--export-task", f.root.file("task"), f.root.file("out/udvoenie")});
    ASSERT_TRUE(editor.waitForFinished(60000));
    const QString said = QString::fromUtf8(editor.readAllStandardError());
    EXPECT_EQ(editor.exitCode(), 0) << said.toStdString();
    EXPECT_TRUE(said.contains("../чужая.png")) << said.toStdString();
    EXPECT_TRUE(QFileInfo(f.root.file("out/udvoenie.zip")).isFile());
    const QString package = f.root.file("out/udvoenie");
    EXPECT_TRUE(Bytes(package + "/problem.yaml").contains("type: scoring"));
    EXPECT_EQ(Bytes(package + "/problem_statement/рис/схема.png"), "PNG");
    EXPECT_EQ(Bytes(package + "/submissions/accepted/Main.java"), Answering("2 * n"));
    EXPECT_TRUE(QFileInfo(package + "/output_validator/run").isExecutable());

    const ClassJob original = JobFor(f.root.file("task"), f.root.file("work"));
    const QStringList expected = Rows(CheckAll(original), original);
    EXPECT_EQ(expected,
              (QStringList{"Минус: PE PE PE PE PE = 0", "Половина: OK OK WA OK WA = 30",
                           "Почти: OK OK OK OK OK = 100", "Точный: OK OK OK OK OK = 100"}));
    for (const QString& opened : {package, package + ".zip"}) {
        const QString folder = PackageTasks::Resolve(opened, Tools());
        const TaskFolder task = TaskFolders::Read(folder);
        EXPECT_EQ(task.title(), "Удвоение");
        EXPECT_EQ(task.settings.timeMs, 1500);
        EXPECT_EQ(task.settings.memoryMb, 128);
        EXPECT_EQ(task.settings.checker, "Check.java") << "our checker itself, not a bridge";
        const ClassJob job = JobFor(folder, f.root.file("work"));
        ASSERT_EQ(job.tests.size(), original.tests.size());
        for (int i = 0; i < job.tests.size(); ++i) {
            EXPECT_EQ(Bytes(job.tests[i].inputPath), Bytes(original.tests[i].inputPath));
            EXPECT_EQ(Bytes(job.tests[i].answerPath), Bytes(original.tests[i].answerPath));
        }
        ASSERT_EQ(job.groups.size(), 2);
        for (int g = 0; g < 2; ++g) {
            EXPECT_EQ(job.groups[g].first, original.groups[g].first);
            EXPECT_EQ(job.groups[g].last, original.groups[g].last);
            EXPECT_EQ(job.groups[g].points, original.groups[g].points);
        }
        EXPECT_EQ(Rows(CheckAll(job), job), expected) << opened.toStdString();
    }
    // The class check's command line takes the .zip where it takes a task folder.
    QProcess line;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CACHE_HOME", f.cacheRoot.path());
    line.setProcessEnvironment(environment);
    line.start(QStringLiteral(OMBREL_DIST_DIR "/Ombrel-mini"),
               {"--check-class", package + ".zip", f.root.file("work")});
    ASSERT_TRUE(line.waitForFinished(180000));
    const QString csv = QString::fromUtf8(line.readAllStandardOutput());
    EXPECT_EQ(line.exitCode(), 0) << line.readAllStandardError().constData();
    EXPECT_TRUE(csv.contains(",Баллы,")) << csv.toStdString();
    EXPECT_TRUE(csv.contains("Почти,OK,OK,OK,OK,OK,5,100,")) << csv.toStdString();
}

// Without a checker the comparison travels as the default validator's flags and comes back
// the same; a comparison the flags cannot say is said, as is an empty destination taken.
TEST(PackageRoundTripTest, ComparisonsTravelAsFlagsOrAreSaid) {
    struct Case {
        const char* ini;
        Comparison kind;
        bool said;
    };
    const Case cases[] = {
        {"сравнение = по словам\n", Comparison::Words, false},
        {"сравнение = точное\n", Comparison::Exact, false},
        {"сравнение = числа\nточность = 0.01\n", Comparison::Numbers, false},
        {"сравнение = по строкам\n", Comparison::Exact, true},
        {"сравнение = да/нет\n", Comparison::Words, true},
    };
    for (const Case& c : cases) {
        PackageFixture f;
        WriteTask(f.root, c.ini);
        QFile::remove(f.root.file("task/условие.md"));
        f.root.write("task/условие.md", "# Удвоение\n");
        const QStringList notes = PackageExport::Write(f.root.file("task"), f.root.file("p"));
        EXPECT_EQ(notes.size(), c.said ? 1 : 0) << c.ini << notes.join('\n').toStdString();
        const TaskFolder task = TaskFolders::Read(PackageTasks::Resolve(f.root.file("p"), Tools()));
        EXPECT_EQ(task.settings.comparison.kind, c.kind) << c.ini;
        const TaskFolder source = TaskFolders::Read(f.root.file("task"));
        if (!c.said) {
            EXPECT_EQ(task.settings.comparison.ignoreCase, false) << c.ini;
            EXPECT_DOUBLE_EQ(task.settings.comparison.tolerance,
                             source.settings.comparison.tolerance);
        }
        EXPECT_THROW(PackageExport::Write(f.root.file("task"), f.root.file("p")), CommandError)
            << "a folder not empty is never written over";
    }
}
