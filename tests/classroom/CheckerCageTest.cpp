#include "EnvironmentGuard.h"
#include "HostileProgram.h"
#include "OwnSleeps.h"
#include "TempIdeFolder.h"
#include "app/Environment.h"
#include "app/JdkTool.h"
#include "classroom/ClassCheck.h"
#include "classroom/ClassCheckLine.h"
#include "classroom/ClassTable.h"
#include "judge/Sandbox.h"
#include "task/TaskFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <unistd.h>

// The task's checker and the rest of the teacher's side, in the tests window's runner (the
// pupil's F5) and in the class check alike: verdicts true to what the checker said, a broken
// checker the teacher's error, the checker and the programs caged with nothing of the
// teacher's environment, and a temporary folder that cannot be used said before any verdict.
namespace {

// Repeats the first line of its input: what the checker below expects.
const char kEcho[] = "import java.util.Scanner;\npublic class Main {\n"
                     "    public static void main(String[] args) {\n"
                     "        System.out.println(new Scanner(System.in).nextLine());\n"
                     "    }\n}\n";

// Does what the test's input says, once it has made sure it got the three paths in order.
const char kChecker[] = R"(import java.nio.file.*;
public class Check {
    public static void main(String[] a) throws Exception {
        String in = Files.readString(Path.of(a[0])).trim();
        String out = Files.readString(Path.of(a[1])).trim();
        String answer = Files.readString(Path.of(a[2])).trim();
        if (!out.equals(in) || !answer.equals("answer-" + in)) {
            System.err.println("files mixed up");
            System.exit(1);
        }
        switch (in) {
        case "wa": System.err.println("не то число\nвторая строка"); System.exit(1);
        case "pe": System.err.println("нужно два числа"); System.exit(2);
        case "fail": System.err.println("FAIL у жюри нет ответа"); System.exit(3);
        case "throw": throw new IllegalStateException("сломан");
        case "sleep": Thread.sleep(600000);
        default: System.exit(0);
        }
    }
}
)";

struct Task {
    TempIdeFolder root;
    // A task folder with its reference solution (kEcho), the checker and a test per input
    // (01, 02, ...), and a class of one pupil with the same program.
    Task(const QByteArray& checker, const QStringList& inputs, const QByteArray& ini = {}) {
        root.write("task/задача.ini", "проверщик = Check.java\n" + ini);
        root.write("task/Check.java", checker);
        root.write("task/Main.java", kEcho);
        for (int i = 0; i < inputs.size(); ++i) {
            const QString name =
                QStringLiteral("task/tests/%1").arg(i + 1, 2, 10, QLatin1Char('0'));
            root.write(name, inputs[i].toUtf8() + "\n");
            root.write(name + ".a", "answer-" + inputs[i].toUtf8() + "\n");
        }
        root.write("work/ученик/Main.java", kEcho);
    }
    QString task() const { return root.file("task"); }
    QString work() const { return root.file("work"); }
    ClassJob classJob() const {
        return MakeClassJob(task(), work(), JdkToolPath(Environment(), "java"),
                            QStringLiteral(OMBREL_CHECKER_JAR));
    }
    // The job the tests window makes for the task's own program on F5.
    JudgeJob pupilJob() const {
        const ClassJob job = classJob();
        JudgeJob j;
        j.java = job.java;
        j.checkerJar = job.checkerJar;
        j.sourceFile = root.file("task/Main.java");
        j.runTarget = QStringLiteral("Main");
        j.tests = job.tests;
        j.checkerSource = job.checkerSource;
        j.sandbox = Sandbox::Level::Contain;
        j.input = InputWay::Standard;
        return j;
    }
};

// The F5 run and the class check started together, both awaited.
struct BothRuns {
    TestRunner runner;
    ClassCheck check;
    QList<TestResult> f5;
    QSignalSpy runnerDone{&runner, &TestRunner::finished};
    QSignalSpy checkDone{&check, &ClassCheck::finished};

    explicit BothRuns(const Task& task) {
        const JudgeJob job = task.pupilJob();
        f5.resize(job.tests.size());
        QObject::connect(&runner, &TestRunner::testFinished,
                         [this](int i, const TestResult& r) { f5[i] = r; });
        runner.start(job);
        check.start(task.classJob());
        EXPECT_TRUE(runnerDone.size() > 0 || runnerDone.wait(180000));
        EXPECT_TRUE(checkDone.size() > 0 || checkDone.wait(180000));
    }
    QList<TestResult> classResults() const {
        return check.results().isEmpty() ? QList<TestResult>() : check.results()[0].results;
    }
};

QProcess*
runLine(QProcess& editor, const QStringList& arguments,
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    editor.setProcessEnvironment(environment);
    editor.start(QStringLiteral(OMBREL_DIST_DIR "/Ombrel-mini"),
                 QStringList{ClassCheckLine::kOption} + arguments);
    EXPECT_TRUE(editor.waitForFinished(180000));
    return &editor;
}

#define SKIP_WITHOUT_BWRAP()                                                                       \
    if (!Sandbox::Works())                                                                         \
    GTEST_SKIP() << "bwrap cannot make its namespaces here"

TEST(CheckerCageTest, EachWayACheckerEndsIsItsVerdictOnF5AndInTheClassCheck) {
    SKIP_WITHOUT_BWRAP();
    struct Row {
        const char* input;
        Verdict verdict;
        const char* detail; // a part of the detail
        const char* code;   // in the class table
    };
    const std::vector<Row> rows = {
        {"ok", Verdict::Ok, "Проверщик задачи принял ответ.", "OK"},
        {"pe", Verdict::PresentationError, "Комментарий проверщика: нужно два числа", "PE"},
        {"wa", Verdict::WrongAnswer, "Комментарий проверщика: не то число", "WA"},
        {"fail", Verdict::CheckerError, "(код выхода 3)", "CF"},
        {"throw", Verdict::CheckerError, "(в нём случилось исключение)", "CF"},
        {"sleep", Verdict::CheckerError, "работал слишком долго", "CF"},
        // After every failure the pupil's other tests still run.
        {"ok", Verdict::Ok, "Проверщик задачи принял ответ.", "OK"},
    };
    QStringList inputs;
    for (const Row& row : rows)
        inputs << row.input;
    const Task task(kChecker, inputs);
    const BothRuns runs(task);
    const QList<TestResult> inClass = runs.classResults();
    ASSERT_EQ(inClass.size(), int(rows.size()));
    QStringList codes;
    for (int i = 0; i < int(rows.size()); ++i) {
        SCOPED_TRACE(i + 1);
        for (const TestResult& r : {runs.f5[i], inClass[i]}) {
            EXPECT_EQ(r.verdict, rows[i].verdict) << r.detail.toStdString();
            EXPECT_TRUE(r.detail.contains(QString::fromUtf8(rows[i].detail)))
                << r.detail.toStdString();
            EXPECT_FALSE(r.detail.contains("вторая строка")) << "only the first line is said";
        }
        codes << rows[i].code;
    }
    // The failing exit's and the exception's first line are their comment.
    EXPECT_TRUE(runs.f5[3].detail.contains("FAIL у жюри нет ответа"));
    EXPECT_TRUE(inClass[4].detail.contains("сломан"));
    const QByteArray csv = ClassTable::Csv(runs.check.job(), runs.check.results());
    EXPECT_TRUE(csv.contains("ученик," + codes.join(',').toUtf8() + ",2,")) << csv.constData();
    EXPECT_FALSE(csv.contains("без песочницы"));
    EXPECT_FALSE(runs.check.checkerAlwaysFailed());
}

TEST(CheckerCageTest, ACheckerThatDoesNotCompileIsFoundBeforeAnyPupil) {
    const Task task("public class Check { int x = ; }\n", {"ok", "ok"});
    const BothRuns runs(task);
    // F5: every test says the teacher's checker did not compile; the program did not run.
    for (const TestResult& r : runs.f5) {
        EXPECT_EQ(r.verdict, Verdict::CheckerError);
        EXPECT_TRUE(r.detail.contains("«Check.java» не скомпилировался")) << r.detail.toStdString();
        EXPECT_TRUE(r.received.isEmpty());
    }
    EXPECT_TRUE(runs.check.failure().startsWith("Проверщик задачи «Check.java» не компилируется: "
                                                "Строка 1"))
        << runs.check.failure().toStdString();
    EXPECT_FALSE(runs.check.results()[0].checked);

    // The command line: in Russian on standard error, no table, status 3.
    QProcess editor;
    runLine(editor, {task.task(), task.work()});
    EXPECT_EQ(editor.exitCode(), 3);
    EXPECT_EQ(QString::fromUtf8(editor.readAllStandardError()), runs.check.failure() + "\n");
    EXPECT_TRUE(editor.readAllStandardOutput().isEmpty());
}

TEST(CheckerCageTest, AClassWhoseEveryCheckerCallFailedEndsWithStatus3) {
    const Task task("public class Check { public static void main(String[] a) {"
                    " System.exit(3); } }\n",
                    {"ok", "ok"});
    QProcess editor;
    runLine(editor, {task.task(), task.work(), QStringLiteral("--trust-checker")});
    EXPECT_EQ(editor.exitCode(), 3);
    const QByteArray csv = editor.readAllStandardOutput();
    EXPECT_TRUE(csv.contains("\r\nученик,CF,CF,0,")) << csv.constData();
    EXPECT_FALSE(csv.contains("без песочницы")) << "every program ran in the sandbox";
    EXPECT_TRUE(editor.readAllStandardError().contains("сломался на каждом тесте"));
}

// Where no sandbox works the class check refuses to run a task's checker until the teacher
// says it is trusted; then it runs, and the table says a program ran outside the sandbox.
TEST(CheckerCageTest, WithoutASandboxTheCheckerRunsOnlyWhenTrusted) {
    const Task task(kChecker, {"ok"});
    TempIdeFolder bin; // a PATH with java and nothing else: no bwrap
    ASSERT_TRUE(QFile::link(JdkToolPath(Environment(), "java"), bin.file("java")));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("PATH", bin.path());
    QProcess refused;
    runLine(refused, {task.task(), task.work()}, environment);
    EXPECT_EQ(refused.exitCode(), 3);
    EXPECT_EQ(QString::fromUtf8(refused.readAllStandardError()),
              "Проверка не начата: без песочницы проверщик задачи «Check.java» запускается только "
              "с --trust-checker.\n");
    EXPECT_TRUE(refused.readAllStandardOutput().isEmpty());
    QProcess trusted;
    runLine(trusted, {task.task(), task.work(), QStringLiteral("--trust-checker")}, environment);
    EXPECT_EQ(trusted.exitCode(), 0) << trusted.readAllStandardError().constData();
    const QByteArray csv = trusted.readAllStandardOutput();
    EXPECT_TRUE(csv.contains("\r\nученик,OK,1,")) << csv.constData();
    EXPECT_TRUE(csv.endsWith("без песочницы\r\n")) << csv.constData();
}

// A checker from outside goes for the teacher's home, a file outside its folder and a process
// that leaves its session: it reads, writes and leaves nothing, and still judges.
TEST(CheckerCageTest, AHostileCheckerReachesNothingAndLeavesNothing) {
    SKIP_WITHOUT_BWRAP();
    TempIdeFolder home;
    const QString secret = home.write("пароли.txt", "TEACHER-SECRET\n");
    const QString outside = home.file("written.txt");
    const QByteArray seconds = OwnSleepSeconds(3);
    const Task task(HostileChecker(secret, home.path(), outside, seconds), {"ok"});
    const BothRuns runs(task);
    for (const TestResult& r : {runs.f5[0], runs.classResults().value(0)}) {
        EXPECT_EQ(r.verdict, Verdict::Ok) << r.detail.toStdString();
        EXPECT_TRUE(r.detail.contains("reached:")) << r.detail.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(outside));
    EXPECT_TRUE(SleepsGone(seconds)) << "the checker's escaped sleep outlived its run";
    KillSleeps(seconds);
}

// What a confined program sees of the machine: only its own variables (a secret of the
// teacher's environment absent; PWD is bwrap's), no capability, not root, /etc/shadow
// closed, a /tmp it may write.
TEST(CheckerCageTest, AConfinedProgramSeesACleanEnvironment) {
    SKIP_WITHOUT_BWRAP();
    VariableGuard guard("OMBREL_TEACHER_SECRET");
    qputenv("OMBREL_TEACHER_SECRET", "TEACHER-SECRET");
    TempIdeFolder root;
    root.write("task/задача.ini", "решение = Main.java\n");
    root.write("task/tests/01", "\n");
    root.write("task/tests/01.a", "\n");
    root.write("work/Main.java", R"(import java.io.File;
import java.nio.file.*;
import java.util.*;
public class Main {
    public static void main(String[] a) throws Exception {
        System.out.println(new TreeSet<>(System.getenv().keySet()));
        System.out.println(String.join(" ", System.getenv().values()).contains("TEACHER-SECRET"));
        for (String line : Files.readAllLines(Path.of("/proc/self/status")))
            if (line.startsWith("Uid:") || line.startsWith("CapEff:"))
                System.out.println(line.replaceAll("\\s+", " "));
        File temp = File.createTempFile("probe", ".txt");
        System.out.println("tmp " + Files.exists(Path.of(System.getenv("TMPDIR"), temp.getName())));
        try {
            Files.readAllBytes(Path.of("/etc/shadow"));
            System.out.println("shadow read");
        } catch (Exception e) {
            System.out.println("shadow closed");
        }
    }
}
)");
    ClassCheck check;
    QSignalSpy finished(&check, &ClassCheck::finished);
    check.start(MakeClassJob(root.file("task"), root.file("work"),
                             JdkToolPath(Environment(), "java"),
                             QStringLiteral(OMBREL_CHECKER_JAR)));
    ASSERT_TRUE(finished.wait(180000));
    ASSERT_EQ(check.results().size(), 1);
    const TestResult& r = check.results()[0].results[0];
    const QByteArray uid = QByteArray::number(::geteuid() == 0 ? 65534 : ::getuid());
    EXPECT_EQ(r.received, "[HOME, LANG, LC_ALL, PATH, PWD, TMPDIR]\nfalse\nUid: " + uid + " " +
                              uid + " " + uid + " " + uid +
                              "\nCapEff: 0000000000000000\ntmp true\n"
                              "shadow closed\n")
        << r.received.constData() << r.detail.toStdString();
}

// ввод = стандартный (the default): no input.txt beside the program; ввод = файл: the answer
// is output.txt. A program reading input.txt and one reading standard input, both right on
// their own terms (2 * 2 = 2 + 2).
TEST(CheckerCageTest, TheTaskSaysWhetherProgramsReadStandardInputOrFiles) {
    TempIdeFolder root;
    root.write("task/tests/01", "2 2\n");
    root.write("task/tests/01.a", "4\n");
    for (const char* name : {"Files.java", "sum/Main.java"}) {
        QFile fixture(QStringLiteral(OMBREL_FIXTURES_DIR "/judge/") + name);
        ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
        root.write(QString("work/") + (QString(name) == "Files.java" ? "файлы" : "клавиатура") +
                       "/Main.java",
                   fixture.readAll().replace("class Files", "class Main"));
    }
    struct Case {
        const char* ini;
        const char* csv; // the rows without their times
    };
    for (const Case& c : {Case{"", "клавиатура,OK,1|файлы,RE,0"},
                          Case{"ввод = стандартный\n", "клавиатура,OK,1|файлы,RE,0"},
                          Case{"ввод = файл\n", "клавиатура,WA,0|файлы,OK,1"}}) {
        SCOPED_TRACE(c.ini);
        root.write("task/задача.ini", QByteArray("решение = Main.java\n") + c.ini);
        ClassCheck check;
        QSignalSpy finished(&check, &ClassCheck::finished);
        const ClassJob job =
            MakeClassJob(root.file("task"), root.file("work"), JdkToolPath(Environment(), "java"),
                         QStringLiteral(OMBREL_CHECKER_JAR));
        check.start(job);
        ASSERT_TRUE(finished.wait(180000));
        QStringList rows = QString::fromUtf8(ClassTable::Csv(job, check.results()).mid(3))
                               .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)
                               .mid(1);
        for (QString& row : rows) // the time and the report, which nobody has
            row = row.section(QLatin1Char(','), 0, -3);
        EXPECT_EQ(rows.join('|'), QString::fromUtf8(c.csv));
    }
}

// TMPDIR naming a regular file: the class check stops before any verdict with a Russian line
// naming it (after what задача.ini holds wrong, in the window's words), and F5 says so
// instead of a compile error.
TEST(CheckerCageTest, AnUnusableTemporaryFolderStopsTheCheckBeforeAnyVerdict) {
    TempIdeFolder root;
    const QString notAFolder = root.write("tmp-file", "x");
    QByteArray ini = "решение = Main.java\nвремя = 1e100\nпамять = -5\nсравнение = ???\n";
    ini += QByteArray(70 * 1024, ';') + "\n";
    root.write("task/задача.ini", ini);
    root.write("task/tests/01", "2 3\n");
    root.write("task/tests/01.a", "5\n");
    root.write("work/ученик/Main.java", kEcho);
    const QStringList findings = TaskFolders::Read(root.file("task")).messages;
    ASSERT_EQ(findings.size(), 4);
    EXPECT_TRUE(findings.last().contains("длиннее 64 КБ")) << findings.last().toStdString();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TMPDIR", notAFolder);
    QProcess editor;
    runLine(editor, {root.file("task"), root.file("work")}, environment);
    EXPECT_EQ(editor.exitCode(), 3);
    EXPECT_TRUE(editor.readAllStandardOutput().isEmpty());
    EXPECT_EQ(QString::fromUtf8(editor.readAllStandardError()),
              findings.join('\n') + "\nВременная папка «" + notAFolder +
                  "» не годится: в ней нельзя создать папку для проверки (проверьте переменную "
                  "TMPDIR). Ничего не проверено.\n");

    VariableGuard guard("TMPDIR");
    qputenv("TMPDIR", notAFolder.toUtf8());
    JudgeJob job;
    job.java = JdkToolPath(Environment(), "java");
    job.checkerJar = QStringLiteral(OMBREL_CHECKER_JAR);
    job.sourceFile = root.file("work/ученик/Main.java");
    job.runTarget = QStringLiteral("Main");
    job.tests = MakeClassJob(root.file("task"), root.file("work"), job.java, job.checkerJar).tests;
    TestRunner runner;
    QList<TestResult> results(1);
    QObject::connect(&runner, &TestRunner::testFinished,
                     [&results](int i, const TestResult& r) { results[i] = r; });
    QSignalSpy done(&runner, &TestRunner::finished);
    runner.start(job);
    ASSERT_TRUE(done.wait(30000));
    EXPECT_EQ(results[0].verdict, Verdict::CannotStart);
    EXPECT_TRUE(results[0].detail.contains(notAFolder)) << results[0].detail.toStdString();
}

} // namespace
