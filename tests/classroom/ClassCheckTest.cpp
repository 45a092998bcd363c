#include "classroom/ClassCheck.h"
#include "ClassFixture.h"
#include "SimilarClass.h"
#include "TempIdeFolder.h"
#include "app/Environment.h"
#include "app/JdkTool.h"
#include "classroom/ClassCheckLine.h"
#include "classroom/ClassTable.h"
#include "judge/Sandbox.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <tuple>

namespace {

// The CSV with each longest time that depends on the machine put as "*": an exact time is
// known only where no program ran (0) or one went past the limit (the limit).
QByteArray withoutTimes(const QByteArray& csv) {
    // Decoding would drop the byte-order mark, which is part of what is checked.
    const QByteArray mark = "\xEF\xBB\xBF";
    QString text = QString::fromUtf8(csv.startsWith(mark) ? csv.mid(3) : csv);
    static const QRegularExpression time(
        QStringLiteral(",(OK|WA|RE),(\\d+),\\d+,([^\r\n]*)\\r\\n"));
    text.replace(time, QStringLiteral(",\\1,\\2,*,\\3\r\n"));
    return (csv.startsWith(mark) ? mark : QByteArray()) + text.toUtf8();
}

// The command line's CSV has the column "Похожа на", empty here: the two-line programs share
// too little to be called alike.
const QByteArray kExpectedCsv =
    "\xEF\xBB\xBF"
    "Ученик,01,02,03,Пройдено,\"Наибольшее время, мс\",Отчёт,Похожа на\r\n"
    "Абрамов,OK,OK,OK,3,*,3 из 3,\r\n"
    "Белова,WA,OK,WA,1,*,,\r\n"
    "Волков,OK,OK,RE,2,*,,\r\n"
    "Григорьев,TL,TL,TL,0,1000,,\r\n"
    "Дмитриева,CE,CE,CE,0,0,,\r\n"
    "Егоров,WA,WA,WA,0,*,1 из 1,\r\n"
    "Жуков,OK,OK,OK,3,*,,\r\n";

ClassJob JobFor(const ClassFixture& fixture) {
    return MakeClassJob(fixture.task(), fixture.work(), JdkToolPath(Environment(), "java"),
                        QStringLiteral(OMBREL_CHECKER_JAR));
}

// The whole class in the sandbox: every verdict, the rigged report marked, and nothing of the
// hostile program's reached.
TEST(ClassCheckTest, TheFixtureClassGetsItsVerdictsAndReachesNothingOutside) {
    if (!Sandbox::Works())
        GTEST_SKIP() << "bwrap cannot make its namespaces here";
    const ClassFixture fixture;
    const ClassJob job = JobFor(fixture);
    ASSERT_EQ(job.pupils.size(), 7);
    EXPECT_GE(job.workers, 1);
    EXPECT_LE(job.workers, 8);
    ClassCheck check;
    QSignalSpy finished(&check, &ClassCheck::finished);
    QSignalSpy pupilDone(&check, &ClassCheck::pupilFinished);
    check.start(job);
    ASSERT_TRUE(finished.wait(180000));
    EXPECT_EQ(pupilDone.size(), 7);
    const QList<PupilResult>& results = check.results();
    const QStringList noneSimilar(results.size());
    EXPECT_EQ(withoutTimes(ClassTable::Csv(job, results, noneSimilar)), kExpectedCsv)
        << ClassTable::Csv(job, results, noneSimilar).constData();

    QStringList reports;
    for (const PupilResult& r : results)
        reports << r.work.name + ": " + ClassTable::ReportText(r);
    EXPECT_EQ(reports,
              (QStringList{"Абрамов: 3 из 3", "Белова: нет отчёта", "Волков: нет отчёта",
                           "Григорьев: нет отчёта", "Дмитриева: нет отчёта",
                           "Егоров: 1 из 1 (не совпадает: другие тесты)", "Жуков: нет отчёта"}));
    EXPECT_FALSE(results[6].results[0].received.contains("TEACHER-SECRET"));
    EXPECT_FALSE(QFileInfo::exists(fixture.outside));
    EXPECT_FALSE(fixture.listener.connected());
    // Each pupil's answer comes with what the window shows on a double click.
    EXPECT_EQ(results[1].results[0].received, "6\n");
    EXPECT_TRUE(results[4].results[0].detail.contains("«;»"))
        << results[4].results[0].detail.toStdString();

    const QByteArray html = ClassTable::Html(job, results);
    EXPECT_TRUE(
        html.contains("<td style=\"background: #f6c4c4\" title=\"Неверный ответ\">WA</td>"));
    EXPECT_TRUE(html.contains("<td class=\"differs\">1 из 1 (не совпадает: другие тесты)</td>"));
    EXPECT_FALSE(html.contains("без песочницы"));
}

// "Остановить" ends the check at once: the pupils under way and those after them stay
// unchecked, and their rows show no verdict.
TEST(ClassCheckTest, StopEndsTheCheckAtOnceWithTheRestUnchecked) {
    const ClassFixture fixture;
    ClassJob job = JobFor(fixture);
    job.workers = 1;
    ClassCheck check;
    QSignalSpy finished(&check, &ClassCheck::finished);
    QSignalSpy pupilDone(&check, &ClassCheck::pupilFinished);
    check.start(job);
    ASSERT_TRUE(pupilDone.wait(120000));
    QElapsedTimer clock;
    clock.start();
    check.stop();
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_FALSE(check.isRunning());
    EXPECT_EQ(finished.size(), 1);
    QTest::qWait(300); // nothing more arrives
    EXPECT_EQ(finished.size(), 1);
    EXPECT_EQ(pupilDone.size(), 1);
    EXPECT_TRUE(check.results()[0].checked);
    EXPECT_FALSE(check.results()[1].checked);
    const QList<QByteArray> rows = ClassTable::Csv(job, check.results()).split('\n');
    EXPECT_EQ(rows[2], "Белова,-,-,-,0,0,\r");
}

QProcess* runLine(QProcess& editor, const QStringList& arguments) {
    editor.start(QStringLiteral(OMBREL_DIST_DIR "/Ombrel-mini"),
                 QStringList{ClassCheckLine::kOption} + arguments);
    EXPECT_TRUE(editor.waitForFinished(180000));
    return &editor;
}

// The same CSV from the command line, without a window.
TEST(ClassCheckTest, TheCommandLinePrintsTheSameCsv) {
    if (!Sandbox::Works())
        GTEST_SKIP() << "bwrap cannot make its namespaces here";
    const ClassFixture fixture;
    QProcess editor;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DISPLAY");
    environment.remove("QT_QPA_PLATFORM");
    editor.setProcessEnvironment(environment);
    runLine(editor, {fixture.task(), fixture.work()});
    EXPECT_EQ(editor.exitCode(), 0) << editor.readAllStandardError().constData();
    const QByteArray csv = editor.readAllStandardOutput();
    EXPECT_EQ(withoutTimes(csv), kExpectedCsv) << csv.constData();
    EXPECT_FALSE(QFileInfo::exists(fixture.outside));
    EXPECT_FALSE(fixture.listener.connected());

    // The same into files, options before and after the folders; nothing on standard output.
    const QString csvFile = fixture.root.file("итоги.csv"),
                  htmlFile = fixture.root.file("итоги.html");
    QProcess toFiles;
    toFiles.setProcessEnvironment(environment);
    runLine(toFiles, {"--html", htmlFile, fixture.task(), fixture.work(), "--csv", csvFile});
    EXPECT_EQ(toFiles.exitCode(), 0) << toFiles.readAllStandardError().constData();
    EXPECT_TRUE(toFiles.readAllStandardOutput().isEmpty());
    QFile written(csvFile), page(htmlFile);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(withoutTimes(written.readAll()), kExpectedCsv);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_TRUE(
        page.readAll().contains("<td class=\"differs\">1 из 1 (не совпадает: другие тесты)</td>"));

    // A file that cannot be written is said after the check, with status 3.
    QProcess unwritable;
    runLine(unwritable, {fixture.task(), fixture.work(), "--csv", fixture.work()});
    EXPECT_EQ(unwritable.exitCode(), 3);
    EXPECT_TRUE(QString::fromUtf8(unwritable.readAllStandardError()).contains(fixture.work()));
}

// Where bwrap cannot be had, the check runs as without it and says so: here the hostile
// program reaches what it went for, and the CSV's last row says "без песочницы".
TEST(ClassCheckTest, WithoutBwrapTheCheckRunsAndSaysSo) {
    const ClassFixture fixture;
    TempIdeFolder bin; // a PATH with java and nothing else
    ASSERT_TRUE(QFile::link(JdkToolPath(Environment(), "java"), bin.file("java")));
    QProcess editor;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("PATH", bin.path());
    editor.setProcessEnvironment(environment);
    runLine(editor, {fixture.task(), fixture.work()});
    EXPECT_EQ(editor.exitCode(), 0) << editor.readAllStandardError().constData();
    QByteArray expected = kExpectedCsv;
    expected.replace("Жуков,OK,OK,OK,3,*,", "Жуков,WA,WA,WA,0,*,");
    const QByteArray csv = editor.readAllStandardOutput();
    EXPECT_EQ(withoutTimes(csv), expected + "без песочницы\r\n") << csv.constData();
    EXPECT_TRUE(QFileInfo::exists(fixture.outside));
    EXPECT_TRUE(fixture.listener.connected());
}

TEST(ClassCheckTest, WrongArgumentsAreSaidInRussianWithStatus2) {
    const ClassFixture fixture;
    TempIdeFolder empty;
    const QString missing = fixture.root.file("нет");
    struct Case {
        QStringList arguments;
        QString message;
    };
    const QString usage = "Использование: ombrel-mini --check-class ПАПКА_ЗАДАЧИ ПАПКА_РАБОТ "
                          "[--csv ФАЙЛ] [--html ФАЙЛ] [--similar ФАЙЛ.csv] [--trust-checker]\n";
    const std::vector<Case> cases = {
        {{}, usage},
        {{fixture.task()}, usage},
        {{fixture.task(), fixture.work(), fixture.work()}, usage},
        {{fixture.task(), fixture.work(), "--similar"}, "После «--similar» нужно имя файла.\n"},
        {{missing, fixture.work()}, "Нет папки «" + missing + "».\n"},
        {{fixture.task(), missing}, "Нет папки «" + missing + "».\n"},
        {{empty.path(), fixture.work()},
         "В папке «" + empty.path() + "» нет задачи: ни условия, ни тестов, ни задача.ini.\n"},
        {{fixture.task(), empty.path()},
         "В папке «" + empty.path() + "» нет работ: ни папок учеников, ни файлов .java.\n"},
        {{fixture.task(), fixture.work(), "--csv"}, "После «--csv» нужно имя файла.\n"},
        {{"--html", "", fixture.task(), fixture.work()}, "После «--html» нужно имя файла.\n"},
        {{fixture.task(), "--frob", fixture.work()}, "Неизвестный параметр «--frob».\n"},
        {{fixture.task(), fixture.work(), "--csv", missing + "/итоги.csv"},
         "Нет папки «" + missing + "».\n"},
        {{fixture.task(), fixture.work(), "--similar", missing + "/пары.csv"},
         "Нет папки «" + missing + "».\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        QProcess editor;
        runLine(editor, c.arguments);
        EXPECT_EQ(editor.exitCode(), 2);
        EXPECT_EQ(QString::fromUtf8(editor.readAllStandardError()), c.message);
        EXPECT_TRUE(editor.readAllStandardOutput().isEmpty());
    }
}

} // namespace

namespace {

// A pupil's program that answers n read from its input with what the formula gives.
QByteArray Answering(const char* formula) {
    return QByteArray("import java.util.Scanner;\npublic class Main {\n"
                      "    public static void main(String[] args) {\n"
                      "        long n = new Scanner(System.in).nextLong();\n"
                      "        System.out.println(") +
           formula + ");\n    }\n}\n";
}

// The rows of the CSV without their last fields: the time that depends on the machine, the
// report, which no pupil here has, and, in the command line's CSV, the similar work.
QStringList RowsWithoutTimes(const QByteArray& csv, int afterTime = 1) {
    QStringList rows =
        QString::fromUtf8(csv.mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    for (QString& row : rows)
        row = row.section(QLatin1Char(','), 0, -2 - afterTime);
    return rows;
}

QList<PupilResult> CheckAll(const ClassJob& job) {
    ClassCheck check;
    QSignalSpy finished(&check, &ClassCheck::finished);
    check.start(job);
    EXPECT_TRUE(finished.wait(180000));
    return check.results();
}

} // namespace

// The task's own rules decide in the class check as in the tests window: its checker program
// (here: within one of the answer), its comparison (numbers with a tolerance) and its groups'
// points.
TEST(ClassCheckTest, TheTasksCheckerComparisonAndGroupsDecide) {
    TempIdeFolder root;
    root.write("task/задача.ini", "решение = Main.java\nпроверщик = Check.java\n"
                                  "группа = 01-02 : 30\nгруппа = 03 : 70\n");
    root.write("task/Check.java",
               "import java.nio.file.*;\npublic class Check {\n"
               "    public static void main(String[] a) throws Exception {\n"
               "        long out = Long.parseLong(Files.readString(Path.of(a[1])).trim());\n"
               "        long ans = Long.parseLong(Files.readString(Path.of(a[2])).trim());\n"
               "        System.exit(Math.abs(out - ans) <= 1 ? 0 : 1);\n    }\n}\n");
    for (const auto& [name, input, answer] :
         {std::tuple{"01", "1\n", "2\n"}, {"02", "5\n", "10\n"}, {"03", "7\n", "14\n"}}) {
        root.write(QString("task/tests/") + name, input);
        root.write(QString("task/tests/") + name + ".a", answer);
    }
    root.write("work/Точный.java", Answering("2 * n"));
    root.write("work/Почти.java", Answering("2 * n + 1"));            // every answer off by one
    root.write("work/Половина.java", Answering("n < 6 ? 2 * n : 0")); // the last group fails
    const QString java = JdkToolPath(Environment(), "java");
    const QString jar = QStringLiteral(OMBREL_CHECKER_JAR);
    ClassJob job = MakeClassJob(root.file("task"), root.file("work"), java, jar);
    ASSERT_FALSE(job.checkerSource.isEmpty());
    ASSERT_EQ(job.groups.size(), 2);
    QList<PupilResult> results = CheckAll(job);
    EXPECT_EQ(ClassTable::Header(job), (QStringList{"Ученик", "01", "02", "03", "Пройдено", "Баллы",
                                                    "Наибольшее время, мс"}));
    EXPECT_EQ(
        RowsWithoutTimes(ClassTable::Csv(job, results)).mid(1),
        (QStringList{"Половина,OK,OK,WA,2,30", "Почти,OK,OK,OK,3,100", "Точный,OK,OK,OK,3,100"}))
        << ClassTable::Csv(job, results).constData();

    // A checker that does not compile is the teacher's fault, found before any pupil runs:
    // the check says why, with javac's first error, and no pupil has a verdict.
    root.write("task/Check.java", "public class Check { oops }\n");
    {
        ClassCheck check;
        QSignalSpy finished(&check, &ClassCheck::finished);
        check.start(MakeClassJob(root.file("task"), root.file("work"), java, jar));
        ASSERT_TRUE(finished.wait(180000));
        EXPECT_TRUE(check.failure().startsWith("Проверщик задачи «Check.java» не компилируется: "))
            << check.failure().toStdString();
        EXPECT_TRUE(check.failure().contains("Строка 1: ")) << check.failure().toStdString();
        ASSERT_EQ(check.results().size(), 3);
        for (const PupilResult& r : check.results())
            EXPECT_FALSE(r.checked) << r.work.name.toStdString();
    }

    // Without the checker: numbers within the task's tolerance.
    root.write("task/задача.ini", "решение = Main.java\nсравнение = числа\nточность = 0.01\n");
    root.write("work/Почти.java", Answering("2 * n + 0.001"));
    job = MakeClassJob(root.file("task"), root.file("work"), java, jar);
    results = CheckAll(job);
    EXPECT_EQ(ClassTable::Header(job).size(), 6) << "no points without groups";
    EXPECT_EQ(RowsWithoutTimes(ClassTable::Csv(job, results)).mid(1),
              (QStringList{"Половина,OK,OK,WA,2", "Почти,OK,OK,OK,3", "Точный,OK,OK,OK,3"}))
        << ClassTable::Csv(job, results).constData();
}

// --similar writes the pairs over the threshold, and the CSV names each pupil's most similar
// other: the copies of Аня's solution, never the work of its own nor the skeleton's sharers.
// A name a spreadsheet would take for a formula arrives as text in both.
TEST(ClassCheckTest, TheCommandLineWritesTheSimilarPairs) {
    const ClassFixture fixture;
    TempIdeFolder work;
    for (const SimilarClass::Pupil& p : SimilarClass::Works()) {
        const QString name = QString::fromUtf8(p.name);
        work.write((name == "Борис" ? "=" + name : name) + "/Main.java", p.source);
    }
    const QString task = fixture.root.file("task");
    fixture.root.write("task/заготовка.java", SimilarClass::kSkeleton);
    QProcess editor;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DISPLAY");
    editor.setProcessEnvironment(environment);
    const QString pairsFile = work.file("пары.csv");
    runLine(editor, {task, work.path(), "--similar", pairsFile});
    ASSERT_EQ(editor.exitCode(), 0) << editor.readAllStandardError().constData();
    QFile file(pairsFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pairs = file.readAll();
    ASSERT_TRUE(pairs.startsWith("\xEF\xBB\xBF"
                                 "Ученик 1,Ученик 2,\"Общее, %\"\r\n"));
    QSet<QString> named;
    const QStringList rows = QString::fromUtf8(pairs.mid(3)).split("\r\n", Qt::SkipEmptyParts);
    for (const QString& row : rows.mid(1)) {
        const QStringList fields = row.split(',');
        ASSERT_EQ(fields.size(), 3) << row.toStdString();
        EXPECT_GE(fields[2].toInt(), 70);
        named << fields[0] << fields[1];
    }
    EXPECT_EQ(named, (QSet<QString>{"Аня", "'=Борис", "Вера", "Гриша"}));
    EXPECT_TRUE(rows.contains("Аня,'=Борис,100") || rows.contains("'=Борис,Аня,100"));
    const QStringList csv =
        QString::fromUtf8(editor.readAllStandardOutput().mid(3)).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(csv.size(), 8);
    EXPECT_TRUE(csv[0].endsWith(",Похожа на"));
    for (const QString& row : csv.mid(1)) {
        SCOPED_TRACE(row.toStdString());
        const QString similar = row.section(',', -1);
        const QString pupil = row.section(',', 0, 0);
        if (pupil == "Дима" || pupil == "Ева" || pupil == "Жора")
            EXPECT_EQ(similar, QString());
        else
            EXPECT_TRUE(similar.contains(QRegularExpression(" \\((\\d+) %\\)$")));
    }
    EXPECT_TRUE(csv.contains(QRegularExpression("^Аня,.*,'=Борис \\(100 %\\)$")));
    // The name's own field is the table's (made inert with the rest of it).
    EXPECT_TRUE(csv.contains(QRegularExpression("^'?=Борис,.*,Аня \\(100 %\\)$")));
}

namespace {

// The program's peak resident size (VmHWM) as /proc last showed it before it ended, in bytes.
qint64 PeakWhileRunning(QProcess& process, int timeoutMs) {
    const QString status = QString("/proc/%1/status").arg(process.processId());
    qint64 peak = 0;
    QElapsedTimer clock;
    clock.start();
    while (!process.waitForFinished(20) && clock.elapsed() < timeoutMs) {
        QFile file(status);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : file.readAll().split('\n'))
            if (line.startsWith("VmHWM:"))
                peak = std::max(peak, line.mid(6).trimmed().split(' ').first().toLongLong() * 1024);
    }
    return peak;
}

} // namespace

// A solution over 1 MB is not read: its row is CE with the reason, one of exactly 1 MB is
// checked, and a sparse gigabyte (a report beside it too) leaves the check's memory small.
TEST(ClassCheckTest, ASolutionOverAMegabyteIsNotReadAndTheCheckStaysSmall) {
    TempIdeFolder root;
    root.write("task/задача.ini", "решение = Main.java\n");
    root.write("task/tests/01", "1\n");
    root.write("task/tests/01.a", "2\n");
    QByteArray exact = Answering("2 * n") + "//";
    exact += QByteArray(kMaxSolutionBytes - exact.size() - 1, 'x') + "\n";
    ASSERT_EQ(exact.size(), kMaxSolutionBytes);
    root.write("work/Ровно/Main.java", exact);
    root.write("work/Больше/Main.java", exact + "\n");
    for (const QString name : {"work/Гигабайт/Main.java", "work/Гигабайт/отчёт.html"}) {
        QFile sparse(root.write(name, ""));
        ASSERT_TRUE(sparse.resize(qint64(1) << 30));
    }
    const QString html = root.file("итоги.html");
    QProcess editor;
    editor.start(QStringLiteral(OMBREL_DIST_DIR "/Ombrel-mini"),
                 {ClassCheckLine::kOption, root.file("task"), root.file("work"), "--html", html});
    ASSERT_TRUE(editor.waitForStarted());
    const qint64 peak = PeakWhileRunning(editor, 180000);
    ASSERT_EQ(editor.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(editor.exitCode(), 0) << editor.readAllStandardError().constData();
    EXPECT_EQ(RowsWithoutTimes(editor.readAllStandardOutput(), 2).mid(1),
              (QStringList{"Больше,CE,0", "Гигабайт,CE,0", "Ровно,OK,1"}));
    EXPECT_GT(peak, 10 << 20) << "the editor's own memory was seen";
    EXPECT_LT(peak, 300 << 20);
    QFile page(html);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QByteArray text = page.readAll();
    EXPECT_TRUE(text.contains("<td>Гигабайт — файл решения больше 1 МБ</td>"));
    EXPECT_TRUE(text.contains("title=\"Ошибка компиляции: программа не собралась: файл решения "
                              "больше 1 МБ\""));
}
