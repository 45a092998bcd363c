#include "PackageFixture.h"
#include "app/CommandError.h"
#include "app/Environment.h"
#include "app/JdkTool.h"
#include "classroom/ClassCheck.h"
#include "task/PackageTask.h"
#include "task/TaskFolder.h"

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
