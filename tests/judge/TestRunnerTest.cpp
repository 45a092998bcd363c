#include "JudgeFixture.h"
#include "app/RecoveryCopy.h"
#include "judge/JudgeTexts.h"
#include "judge/ProgramRun.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <csignal>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace {

bool processGone(qint64 pid) {
    // A killed child of ours that nobody reaped yet would show as a zombie; there is none, as
    // the sleep is adopted and reaped by init, so "gone" means no entry or a zombie.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 5000) {
        QFile stat(QString("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return true;
        const QByteArray fields = stat.readAll();
        if (fields.mid(fields.lastIndexOf(')') + 2, 1) == "Z")
            return true;
        QTest::qWait(50);
    }
    return false;
}

// The error list's rows for the program of the compile error test.
const char kUndeclaredY[] =
    "Строка 5: переменная «y» не объявлена — проверьте написание или объявите её";
const char kHelperReturnsText[] = "Строка 3 в Helper.java: здесь нужно значение типа int, а "
                                  "стоит String — проверьте, что вы сюда кладёте, и тип "
                                  "переменной";

struct Case {
    const char* what;
    const char* fixture;
    const char* runTarget;
    QByteArray input;
    const char* answer; // nullptr: the test has no answer file
    Verdict verdict;
    const char* detail; // exactly, or nullptr to leave it
    bool exact = false;
    int timeLimitMs = 5000; // generous, so a loaded machine does not fail a right program
};

// Every verdict through the real runner, the real compile checker and the real java, one
// program each.
TEST(TestRunnerTest, GivesEachProgramItsVerdict) {
    const std::vector<Case> cases = {
        {"correct", "sum/Main.java", "Main", "2 3\n", "5\n", Verdict::Ok, ""},
        {"wrong answer", "sum/Main.java", "Main", "2 3\n", "6\n", Verdict::WrongAnswer,
         "строка 1: ожидалось «6», получено «5»"},
        {"CR LF input and answer", "sum/Main.java", "Main", "2\r\n3\r\n", "5\r\n", Verdict::Ok, ""},
        {"blanks and no final line end", "Blanks.java", "Blanks", "", "1 2\n3\n", Verdict::Ok, ""},
        // The same words laid out otherwise: under an exact comparison that is the form, not
        // the answer.
        {"blanks count when exact", "Blanks.java", "Blanks", "", "1 2\n3\n",
         Verdict::PresentationError, "строка 1: ожидалось «1 2», получено «  1\t 2 »", true},
        {"no answer to compare with", "sum/Main.java", "Main", "2 3\n", nullptr, Verdict::NoAnswer,
         JudgeTexts::kNoAnswerDetail},
        {"reads input.txt, writes output.txt", "Files.java", "Files", "6 7\n", "42\n", Verdict::Ok,
         ""},
        {"a program in a package", "packaged/Main.java", "school.task.Main", "10 4", "6",
         Verdict::Ok, ""},
        {"infinite loop", "crash/Main.java", "Main", "loop", "done", Verdict::TimeLimit,
         "Программа работала дольше 1 с и была остановлена. Может быть, где-то цикл не кончается "
         "или программа ждёт ввода, которого нет.",
         false, 1000},
        {"System.exit(3)", "crash/Main.java", "Main", "exit", "done", Verdict::RuntimeError,
         "Программа завершилась с кодом 3 (должен быть 0)"},
        {"output flood", "Flood.java", "Flood", "", "", Verdict::OutputLimit,
         "Программа вывела больше 64 МБ и была остановлена. Может быть, вывод стоит внутри "
         "бесконечного цикла.",
         false, 60000}, // the output limit ends it, however slow a loaded machine is
        {"output.txt flood", "FileFlood.java", "FileFlood", "", "", Verdict::OutputLimit, nullptr,
         false, 60000},
        {"arithmetic", "crash/Main.java", "Main", "arithmetic", "done", Verdict::RuntimeError,
         "Строка 15: деление на ноль (ArithmeticException)"},
        {"array index", "crash/Main.java", "Main", "array", "done", Verdict::RuntimeError,
         "Строка 16: индекс 5 за пределами массива длины 5 (ArrayIndexOutOfBoundsException)"},
        {"string index", "crash/Main.java", "Main", "string", "done", Verdict::RuntimeError,
         "Строка 17: индекс 5 за пределами строки (StringIndexOutOfBoundsException)"},
        {"null", "crash/Main.java", "Main", "null", "done", Verdict::RuntimeError,
         "Строка 18: «s» равно null: там нет объекта, с которым можно работать "
         "(NullPointerException)"},
        {"number format", "crash/Main.java", "Main", "number", "done", Verdict::RuntimeError,
         "Строка 19: строку «12x» нельзя превратить в число (NumberFormatException)"},
        {"input mismatch", "crash/Main.java", "Main", "mismatch abc", "done", Verdict::RuntimeError,
         "Строка 20: во входных данных не то, что программа ждала (например, слово вместо "
         "числа) (InputMismatchException)"},
        {"a number too big for int", "crash/Main.java", "Main", "mismatch 99999999999", "done",
         Verdict::RuntimeError,
         "Строка 20: во входных данных число 99999999999, а оно слишком большое для int — читайте "
         "такие числа через nextLong() и храните в переменной типа long (InputMismatchException)"},
        {"main without static", "NoStaticMain.java", "NoStaticMain", "", "5", Verdict::RuntimeError,
         "Метод main в классе «NoStaticMain» написан без слова static — главный метод пишут так: "
         "«public static void main(String[] args) { ... }»"},
        {"no such element", "crash/Main.java", "Main", "nosuch", "done", Verdict::RuntimeError,
         "Строка 21: входные данные кончились, а программа хотела прочитать ещё "
         "(NoSuchElementException)"},
        {"class cast", "crash/Main.java", "Main", "cast", "done", Verdict::RuntimeError,
         "Строка 22: объект типа «String» нельзя превратить в «Integer» (ClassCastException)"},
        {"stack overflow", "crash/Main.java", "Main", "stack", "done", Verdict::RuntimeError,
         "Строка 5: метод вызывает сам себя без конца: у рекурсии нет выхода, или она слишком "
         "глубокая (StackOverflowError)"},
        {"compile error", "Broken.java", "Broken", "", "5", Verdict::CompileError,
         "Программа не скомпилировалась, поэтому тесты не запускались. Исправьте ошибки:\n"
         "Строка 3: после этого места нужна точка с запятой «;»"},
        {"out of memory", "crash/Main.java", "Main", "memory", "done", Verdict::MemoryLimit,
         "Строка 24: программе не хватило памяти: слишком большой массив или слишком много "
         "объектов (OutOfMemoryError) Программе можно занять не больше 256 МБ."},
        // Outside the Java heap, which -Xmx does not limit: the resident size is watched.
        {"memory outside the heap", "NativeHog.java", "NativeHog", "", "", Verdict::MemoryLimit,
         "Программа заняла больше памяти, чем можно (256 МБ), и была остановлена. Может быть, "
         "массив слишком большой или объекты создаются в цикле, который не кончается.",
         false, 60000},
        // Editors on Windows start a UTF-8 file with a byte-order mark; nextInt would choke on
        // it, and the answer would differ by it.
        {"byte-order marks", "sum/Main.java", "Main",
         "\xEF\xBB\xBF"
         "2 3\n",
         "\xEF\xBB\xBF"
         "5\n",
         Verdict::Ok, ""},
    };
    // Cases of one program and one setting share a folder and a run, as tests of one task do,
    // so the program is compiled once for them.
    std::map<std::tuple<std::string, bool, int>, std::vector<const Case*>> runs;
    for (const Case& c : cases)
        runs[{c.fixture, c.exact, c.timeLimitMs}].push_back(&c);
    for (const auto& [setting, group] : runs) {
        SCOPED_TRACE(std::get<0>(setting));
        PupilFolder pupil(QString::fromStdString(std::get<0>(setting)));
        for (size_t i = 0; i < group.size(); ++i)
            pupil.addTest(QString::number(i + 1).rightJustified(2, '0'), group[i]->input,
                          group[i]->answer);
        JudgeJob job = JobFor(pupil, group.front()->runTarget);
        job.exact = std::get<1>(setting);
        job.limits.timeMs = std::get<2>(setting);
        const auto before = pupil.contents();
        TestRunner runner;
        const QList<TestResult> results = RunToEnd(runner, job);
        ASSERT_EQ(results.size(), qsizetype(group.size()));
        for (size_t i = 0; i < group.size(); ++i) {
            const Case& c = *group[i];
            SCOPED_TRACE(c.what);
            EXPECT_EQ(VerdictText(results[i].verdict), VerdictText(c.verdict))
                << results[i].detail.toStdString();
            if (c.detail) {
                EXPECT_EQ(results[i].detail, QString::fromUtf8(c.detail));
            }
        }
        EXPECT_EQ(pupil.contents(), before) << "the run wrote into the pupil's folder";
    }
}

TEST(TestRunnerTest, AnswerIsOutputTxtWhenWrittenElseTheScreen) {
    PupilFolder pupil("Files.java");
    pupil.addTest("01", "2 3", "7");
    TestRunner runner;
    const QList<TestResult> results = RunToEnd(runner, JobFor(pupil, "Files"));
    EXPECT_EQ(results[0].verdict, Verdict::WrongAnswer);
    EXPECT_EQ(results[0].received, "6\n");
    EXPECT_EQ(results[0].detail, "строка 1: ожидалось «7», получено «6»");
}

TEST(TestRunnerTest, CompileErrorMarksEveryTestWithTheErrorListsRows) {
    // An error in the program and one in another class of it; a warning is no error and is
    // left out, as in the error list.
    PupilFolder pupil("sum/Main.java");
    pupil.folder.write("Main.java", "public class Main {\n"
                                    "    public static void main(String[] args) {\n"
                                    "        int x = Helper.two();\n"
                                    "        if (x > 0);\n"
                                    "        System.out.println(y);\n"
                                    "    }\n"
                                    "}\n");
    pupil.folder.write("Helper.java", "public class Helper {\n"
                                      "    static int two() {\n"
                                      "        return \"2\";\n"
                                      "    }\n"
                                      "}\n");
    pupil.addTest("01", "", "5");
    pupil.addTest("02", "", "6");
    const auto before = pupil.contents();
    TestRunner runner;
    const QList<TestResult> results = RunToEnd(runner, JobFor(pupil, "Main"));
    ASSERT_EQ(results.size(), 2);
    for (const TestResult& r : results) {
        EXPECT_EQ(r.verdict, Verdict::CompileError);
        EXPECT_EQ(r.detail.split('\n'),
                  (QStringList{JudgeTexts::kCompileErrorDetail, kUndeclaredY, kHelperReturnsText}));
    }
    EXPECT_EQ(pupil.contents(), before) << "class files went into the pupil's folder";
}

// javac overflows its own stack on a very deep expression and stops without a finding: the
// tests say why instead of an empty list of errors.
TEST(TestRunnerTest, CompilerThatGivesUpIsSaidForEveryTest) {
    PupilFolder pupil("sum/Main.java");
    pupil.folder.write("Main.java", "public class Main {\n    public static void main(String[] "
                                    "args) {\n        System.out.println(" +
                                        QByteArray(4000, '(') + "1" + QByteArray(4000, ')') +
                                        ");\n    }\n}\n");
    pupil.addTest("01", "", "1");
    TestRunner runner;
    const QList<TestResult> results = RunToEnd(runner, JobFor(pupil, "Main"));
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results[0].verdict, Verdict::CompileError);
    const QStringList rows = results[0].detail.split('\n');
    ASSERT_EQ(rows.size(), 2) << results[0].detail.toStdString();
    EXPECT_TRUE(rows[1].startsWith(QString::fromUtf8("Строка 1: компилятор не смог разобрать "
                                                     "программу до конца")))
        << rows[1].toStdString();
}

// The compile checker cannot be used: every test says why, in the checker's own words.
TEST(TestRunnerTest, CompilerThatCannotStartIsSaidForEveryTest) {
    PupilFolder pupil("sum/Main.java");
    pupil.addTest("01", "1 1", "2");
    pupil.addTest("02", "2 2", "4");
    const QString noJava = pupil.folder.file("no-jdk/bin/java");
    const struct {
        const char* what;
        QString java;
        QString jar;
        QString detail;
    } cases[] = {
        {"no java", noJava, OMBREL_CHECKER_JAR,
         "Не удалось скомпилировать программу: не найдена Java (" + noJava +
             ") — укажите папку JDK в окне «Настройка» → «Параметры»."},
        {"no checker", JobFor(pupil, "Main").java, pupil.folder.file("ombrel-checker.jar"),
         "Не удалось скомпилировать программу: нет файла ombrel-checker.jar рядом с "
         "редактором."},
    };
    TestRunner runner;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        JudgeJob job = JobFor(pupil, "Main");
        job.java = c.java;
        job.checkerJar = c.jar;
        const QList<TestResult> results = RunToEnd(runner, job);
        ASSERT_EQ(results.size(), 2);
        for (const TestResult& r : results) {
            EXPECT_EQ(r.verdict, Verdict::CannotStart);
            EXPECT_EQ(r.detail, c.detail);
        }
    }

    // A java that cannot run the program says so at that test.
    RunOutcome outcome;
    outcome.started = false;
    JudgeJob job = JobFor(pupil, "Main");
    job.java = noJava;
    const TestResult r = JudgeRun(outcome, job, job.tests[0], "2");
    EXPECT_EQ(r.verdict, Verdict::CannotStart);
    EXPECT_TRUE(r.detail.contains(noJava)) << r.detail.toStdString();
}

// The compiler is a JVM kept warm between presses of "Проверить"; stopping a compilation
// ends it at once with its whole process group, and release leaves nothing running.
TEST(TestRunnerTest, CompilerStaysWarmBetweenRunsAndGoesWithAStop) {
    PupilFolder pupil("sum/Main.java");
    pupil.addTest("01", "1 1", "2");
    const JudgeJob job = JobFor(pupil, "Main");
    TestRunner runner;
    ASSERT_EQ(RunToEnd(runner, job).value(0).verdict, Verdict::Ok);
    const qint64 checker = runner.compiler().checker().processId();
    ASSERT_GT(checker, 0);
    ASSERT_EQ(RunToEnd(runner, job).value(0).verdict, Verdict::Ok);
    EXPECT_EQ(runner.compiler().checker().processId(), checker);
    EXPECT_EQ(runner.compiler().checker().starts(), 1);

    QSignalSpy finished(&runner, &TestRunner::finished);
    QSignalSpy started(&runner, &TestRunner::testStarted);
    runner.start(job);
    ASSERT_TRUE(runner.compiler().isRunning());
    QElapsedTimer clock;
    clock.start();
    runner.stop();
    EXPECT_LT(clock.elapsed(), 1000) << "stop waited";
    EXPECT_EQ(finished.size(), 1);
    EXPECT_FALSE(runner.compiler().checker().running());
    EXPECT_TRUE(processGone(checker));
    QTest::qWait(200);
    EXPECT_EQ(started.size(), 0) << "a stopped compilation went on to the tests";

    // Started again by the next run, and gone with release.
    ASSERT_EQ(RunToEnd(runner, job).value(0).verdict, Verdict::Ok);
    const qint64 again = runner.compiler().checker().processId();
    runner.release();
    EXPECT_TRUE(processGone(again));
}

TEST(TestRunnerTest, RunsTestsInOrderEachInAFreshFolder) {
    PupilFolder pupil("sum/Main.java");
    pupil.addTest("01", "1 1", "2");
    pupil.addTest("02", "1 2", "4");
    pupil.addTest("10", "5 5", "10");
    TestRunner runner;
    QList<int> started;
    QObject::connect(&runner, &TestRunner::testStarted, [&](int i) { started << i; });
    const QList<TestResult> results = RunToEnd(runner, JobFor(pupil, "Main"));
    EXPECT_EQ(started, (QList<int>{0, 1, 2}));
    ASSERT_EQ(results.size(), 3);
    EXPECT_EQ(results[0].verdict, Verdict::Ok);
    EXPECT_EQ(results[1].verdict, Verdict::WrongAnswer);
    EXPECT_EQ(results[2].verdict, Verdict::Ok);
    EXPECT_GT(results[2].timeMs, 0);
}

// A test with 500 MB of input (two numbers, then a sparse run of zero bytes the program never
// reads): it is copied beside the window's thread, whose events never wait 100 ms.
TEST(TestRunnerTest, AHugeInputKeepsTheWindowAnswering) {
    PupilFolder pupil("sum/Main.java");
    pupil.addTest("01", "20 22\n", "42");
    {
        QFile input(pupil.folder.file("tests/01"));
        ASSERT_TRUE(input.open(QIODevice::ReadWrite));
        ASSERT_TRUE(input.resize(500LL * 1024 * 1024));
    }
    TestRunner runner;
    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout,
                     [&] { longestGap = qMax(longestGap, sinceTick.restart()); });
    sinceTick.start();
    tick.start(10);
    const QList<TestResult> results = RunToEnd(runner, JobFor(pupil, "Main"));
    tick.stop();
    QFile::remove(pupil.folder.file("tests/01"));
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results[0].verdict, Verdict::Ok) << results[0].detail.toStdString();
    EXPECT_LE(longestGap, 100) << "the window's thread went that long without events";
}

// What a program started goes with it, whether it ended by itself or was stopped, and also
// when it left the program's process group and session.
TEST(TestRunnerTest, NoProcessOutlivesTheRunOrItsStop) {
    PupilFolder pupil("Forks.java");
    pupil.addTest("01", "end", "");
    pupil.addTest("02", "loop", "");
    pupil.addTest("03", "setsid", "");
    JudgeJob job = JobFor(pupil, "Forks");

    TestRunner runner;
    const QList<TestResult> results = RunToEnd(runner, job);
    ASSERT_EQ(results.size(), 3);
    EXPECT_EQ(results[1].verdict, Verdict::TimeLimit);
    for (const TestResult& r : results) {
        const qint64 sleeper = r.received.trimmed().toLongLong();
        ASSERT_GT(sleeper, 1) << r.received.constData();
        EXPECT_TRUE(processGone(sleeper)) << "the program's child " << sleeper << " lives on";
    }

    // Stopped in the middle of the endless test: at once, and its child goes too.
    job.tests = job.tests.mid(1);
    job.limits.timeMs = 60000;
    TestResult stopped;
    QObject::connect(&runner, &TestRunner::testFinished,
                     [&](int, const TestResult& r) { stopped = r; });
    QSignalSpy finished(&runner, &TestRunner::finished);
    QSignalSpy started(&runner, &TestRunner::testStarted);
    runner.start(job);
    ASSERT_TRUE(started.wait(60000)) << "the program was never started";
    QTest::qWait(1500); // the program is well under way

    ASSERT_TRUE(runner.isRunning());
    QElapsedTimer stopClock;
    stopClock.start();
    runner.stop();
    EXPECT_LT(stopClock.elapsed(), 1000) << "stop waited";
    EXPECT_EQ(finished.size(), 1);
    EXPECT_EQ(stopped.verdict, Verdict::Stopped);
}

// A process a run started that left its group and session outlives a killed editor; the
// next editor's start kills it by its run's mark, which names the dead editor, and leaves
// alone what the runs of a running editor started.
TEST(TestRunnerTest, WhatTheRunsOfAStoppedEditorLeftIsKilledAtTheNextStart) {
    QProcess editor; // stands for an editor that has since been killed
    editor.start("sleep", {"0.3"});
    ASSERT_TRUE(editor.waitForStarted());
    const qint64 deadPid = editor.processId();
    const QByteArray deadStart = Recovery::StartTimeOf(deadPid).value_or("");
    ASSERT_FALSE(deadStart.isEmpty());
    ASSERT_TRUE(editor.waitForFinished());

    const Recovery::EditorProcess self = Recovery::ThisProcess();
    const auto sleepMarked = [](const QByteArray& mark) {
        QProcess starter;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("OMBREL_RUN", QString::fromLatin1(mark));
        starter.setProcessEnvironment(environment);
        // As the pupil's program does it: the sleep leaves the group and session at once.
        starter.start("sh", {"-c", "setsid sleep 1000 </dev/null >/dev/null 2>&1 & echo $!"});
        starter.waitForFinished();
        return starter.readAllStandardOutput().trimmed().toLongLong();
    };
    const qint64 orphan = sleepMarked(QByteArray::number(deadPid) + '-' + deadStart + "-1");
    const qint64 ours = sleepMarked(QByteArray::number(self.pid) + '-' + self.startTime + "-1");
    const qint64 unmarked = sleepMarked("no editor");
    ASSERT_GT(orphan, 1);
    ASSERT_GT(ours, 1);
    ASSERT_GT(unmarked, 1);
    QTest::qWait(200); // the sleeps have their environment once they exec

    // Not its count: an editor that another test starts meanwhile may have killed it first.
    ProgramRun::KillLeftByStoppedEditors();
    EXPECT_TRUE(processGone(orphan)) << "the stopped editor's " << orphan << " lives on";
    EXPECT_EQ(::kill(pid_t(ours), 0), 0) << "a running editor's process was killed";
    EXPECT_EQ(::kill(pid_t(unmarked), 0), 0) << "a process with a mark of no editor was killed";
    ::kill(pid_t(ours), SIGKILL);
    ::kill(pid_t(unmarked), SIGKILL);
}

} // namespace

namespace {

// Sets LANG and LC_ALL for the processes this test starts, and puts them back.
class LocaleGuard {
public:
    explicit LocaleGuard(const char* locale)
        : m_lang(qgetenv("LANG")), m_all(qgetenv("LC_ALL")),
          m_hadLang(qEnvironmentVariableIsSet("LANG")),
          m_hadAll(qEnvironmentVariableIsSet("LC_ALL")) {
        qputenv("LANG", locale);
        qputenv("LC_ALL", locale);
    }
    ~LocaleGuard() {
        m_hadLang ? qputenv("LANG", m_lang) : qunsetenv("LANG");
        m_hadAll ? qputenv("LC_ALL", m_all) : qunsetenv("LC_ALL");
    }

private:
    QByteArray m_lang, m_all;
    bool m_hadLang, m_hadAll;
};

// A pupil's Cyrillic program in a folder named in Cyrillic, checked by an editor started under
// the plain "C" locale of many school images: the checker must find the other class beside it,
// Scanner must read the Cyrillic input, and the answer and the crash text must come back as
// written, exactly as under a UTF-8 locale.
TEST(TestRunnerTest, SameVerdictsWhateverTheEditorsLocale) {
    std::map<std::string, QStringList> seen;
    for (const char* locale : {"C", "C.UTF-8"}) {
        SCOPED_TRACE(locale);
        const LocaleGuard guard(locale);
        TempIdeFolder folder;
        const QString source =
            folder.write("Задача/Main.java",
                         "import java.util.Scanner;\n"
                         "\n"
                         "public class Main {\n"
                         "    public static void main(String[] args) {\n"
                         "        String name = new Scanner(System.in).next();\n"
                         "        if (name.equals(\"ошибка\"))\n"
                         "            throw new IllegalStateException(\"нельзя: \" + name);\n"
                         "        System.out.println(Helper.greet(name));\n"
                         "    }\n"
                         "}\n");
        folder.write("Задача/Helper.java", "class Helper {\n"
                                           "    static String greet(String name) {\n"
                                           "        return \"Привет, \" + name + \"!\";\n"
                                           "    }\n"
                                           "}\n");
        folder.write("Задача/tests/01", "Мир\n");
        folder.write("Задача/tests/01.a", "Привет, Мир!\n");
        folder.write("Задача/tests/02", "Ёжик\n");
        folder.write("Задача/tests/02.a", "Привет, Ёжик!\n");
        folder.write("Задача/tests/03", "ошибка\n");
        folder.write("Задача/tests/03.a", "\n");
        JudgeJob job;
        job.java = JdkToolPath(Environment(), "java");
        job.checkerJar = QStringLiteral(OMBREL_CHECKER_JAR);
        job.sourceFile = source;
        job.runTarget = "Main";
        job.tests = TestDiscovery::discover(TestDiscovery::testsFolderOf(QFileInfo(source).path()));
        job.limits.timeMs = 5000;
        ASSERT_EQ(job.tests.size(), 3);
        TestRunner runner; // made here: its checker takes the locale it starts with
        const QList<TestResult> results = RunToEnd(runner, job);
        ASSERT_EQ(results.size(), 3);
        EXPECT_EQ(results[0].verdict, Verdict::Ok) << results[0].detail.toStdString();
        EXPECT_EQ(results[1].verdict, Verdict::Ok) << results[1].detail.toStdString();
        EXPECT_EQ(results[2].verdict, Verdict::RuntimeError);
        EXPECT_TRUE(results[2].detail.contains("нельзя: ошибка"))
            << results[2].detail.toStdString();
        for (const TestResult& r : results)
            seen[locale] << VerdictText(r.verdict) + ": " + r.detail;
    }
    EXPECT_EQ(seen["C"], seen["C.UTF-8"]);
}

// Busy processes beside the runner, like two builds on a school computer.
class BusyLoops {
public:
    explicit BusyLoops(int count) {
        for (int i = 0; i < count; ++i) {
            auto* loop = new QProcess;
            loop->start("bash", {"-c", "while :; do :; done"});
            loop->waitForStarted();
            m_loops.emplace_back(loop);
        }
    }
    ~BusyLoops() {
        for (auto& loop : m_loops) {
            loop->kill();
            loop->waitForFinished();
        }
    }

private:
    std::vector<std::unique_ptr<QProcess>> m_loops;
};

// The time limit counts the program's own CPU time: a loaded machine slows the JVM's start in
// wall time, never into a time limit, while a program that really computes too long still hits
// it, and shows as having taken more than the limit.
TEST(TestRunnerTest, TimeLimitCountsCpuTimeOnABusyMachine) {
    PupilFolder pupil("crash/Main.java");
    pupil.addTest("01", "arithmetic", "done");
    pupil.addTest("02", "loop", "done");
    pupil.addTest("03", "exit", "done");
    JudgeJob job = JobFor(pupil, "Main");
    job.limits.timeMs = 500;
    TestRunner runner;
    const QList<TestResult> warm = RunToEnd(runner, job); // the compile is not what is measured
    ASSERT_EQ(warm.size(), 3);
    const BusyLoops loops(2);
    QElapsedTimer clock;
    clock.start();
    const QList<TestResult> results = RunToEnd(runner, job);
    ASSERT_EQ(results.size(), 3);
    EXPECT_EQ(VerdictText(results[0].verdict), VerdictText(Verdict::RuntimeError))
        << results[0].detail.toStdString() << " after " << results[0].timeMs << " ms";
    EXPECT_EQ(VerdictText(results[1].verdict), VerdictText(Verdict::TimeLimit));
    EXPECT_TRUE(results[1].overLimit);
    EXPECT_EQ(results[1].timeMs, 500);
    EXPECT_EQ(VerdictText(results[2].verdict), VerdictText(Verdict::RuntimeError));
    EXPECT_LT(results[0].timeMs, 500);

    // Past the limit in the moment between two looks at the program still counts.
    RunOutcome outcome;
    outcome.started = true;
    outcome.timeMs = 501;
    const TestResult late = JudgeRun(outcome, job, job.tests[0], "done");
    EXPECT_EQ(late.verdict, Verdict::TimeLimit);
    EXPECT_EQ(late.detail, "Программа работала дольше 0,5 с и была остановлена. Может быть, где-то "
                           "цикл не кончается или программа ждёт ввода, которого нет.");
}

} // namespace
