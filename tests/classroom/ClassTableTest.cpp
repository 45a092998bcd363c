/*
 * Turns hand-made check results into the texts a teacher sees and compares them with what is
 * expected, without running a pupil's program. Pupils come from real temporary folders through
 * ClassWork::Find, or are just names set by the checked() helper; their PupilResult entries then
 * go to ClassTable for the CSV, the HTML and the single cells. The report test adds a step
 * between: CompareReports must see the whole list before ReportText is read, and its findings show
 * only once a result is marked checked. Python 3 has to be on the PATH for the spreadsheet test.
 */
#include "classroom/ClassTable.h"
#include "TempIdeFolder.h"
#include "classroom/ClassWork.h"
#include "task/TaskReport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <QProcess>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Builds the result of a finished check by hand. With every time fixed at 120 the CSV can be
// compared exactly: {Ok, MemoryLimit} gives passed = 1 and the cells "OK,ML,1,120". The verdict
// list should be as long as the job's test list, since each verdict stands under one test's
// column.
PupilResult checked(const QString& name, const QList<Verdict>& verdicts, bool sandboxed = true) {
    PupilResult r;
    r.work.name = name;
    r.checked = true;
    r.sandboxed = sandboxed;
    for (const Verdict v : verdicts) {
        TestResult t;
        t.verdict = v;
        t.timeMs = 120;
        r.results << t;
        // The comparison adds 1 for Ok and 0 for any other verdict, so a stopped test counts as
        // not passed.
        r.passed += v == Verdict::Ok;
    }
    r.longestMs = 120;
    return r;
}

// Only the test names matter here, as they become the CSV's column headings; the other fields stay
// empty because nothing is run.
ClassJob twoTests() {
    ClassJob job;
    job.tests = {{"1", "", ""}, {"2", "", ""}};
    return job;
}

// Every verdict as its code, names that need quoting, and the row that says a program ran
// outside the sandbox.
TEST(ClassTableTest, CsvQuotesWhatItMustAndSaysWhenThereWasNoSandbox) {
    const ClassJob job = twoTests();
    const QList<PupilResult> results = {
        checked("Иванов, Пётр", {Verdict::Ok, Verdict::MemoryLimit}),
        checked("\"Лис\"", {Verdict::OutputLimit, Verdict::Stopped}, false),
    };
    // A comma alone forces quotes, as in the first name and the time heading. Quotes inside a name
    // are doubled and the field is quoted again, so "Лис" comes out with three quotes on each
    // side. Each pupil's row ends in a comma because the report field is empty.
    EXPECT_EQ(ClassTable::Csv(job, results),
              "\xEF\xBB\xBF"
              "Ученик,1,2,Пройдено,\"Наибольшее время, мс\",Отчёт\r\n"
              "\"Иванов, Пётр\",OK,ML,1,120,\r\n"
              "\"\"\"Лис\"\"\",OL,-,0,120,\r\n"
              "без песочницы\r\n");
    EXPECT_TRUE(ClassTable::Html(job, results).contains("без песочницы"));
    // The closing row depends on the results passed in: the first pupil's program was sandboxed,
    // so a table of that pupil alone must not have it.
    EXPECT_FALSE(ClassTable::Csv(job, {results[0]}).contains("без песочницы"));
}

TEST(ClassTableTest, EachVerdictHasItsCodeAndRussianTip) {
    // Stopped is not in this table; the CSV test above covers its code, which is "-" like that of
    // NotChecked.
    const std::vector<std::tuple<Verdict, const char*, const char*>> cases = {
        {Verdict::Ok, "OK", "Верный ответ"},
        {Verdict::WrongAnswer, "WA", "Неверный ответ"},
        {Verdict::RuntimeError, "RE", "Ошибка выполнения: программа завершилась аварийно"},
        {Verdict::TimeLimit, "TL", "Превышен предел времени"},
        {Verdict::MemoryLimit, "ML", "Превышен предел памяти"},
        {Verdict::CompileError, "CE", "Ошибка компиляции: программа не собралась"},
        {Verdict::OutputLimit, "OL", "Превышен предел вывода"},
        {Verdict::PresentationError, "PE",
         "Неверный формат ответа: ответ записан не в том виде, который просит задача (пробелы, "
         "строки или форма, которую не принял её проверщик)"},
        {Verdict::CheckerError, "CF",
         "Ошибка проверщика: проверщик задачи сломался на этом тесте — ошибка в задаче, не "
         "ученика"},
        {Verdict::NotChecked, "-", "Не проверено"},
    };
    QStringList colours;
    for (const auto& [verdict, code, tip] : cases) {
        EXPECT_EQ(ClassTable::VerdictCode(verdict), code);
        EXPECT_EQ(ClassTable::VerdictTip(verdict), tip);
        colours << ClassTable::VerdictColour(verdict);
    }
    // Ten verdicts, with the time, memory and output limits sharing one colour, leave 10 - 2 = 8.
    // A new verdict in the table changes this number unless it reuses a colour.
    colours.removeDuplicates();
    EXPECT_EQ(colours.size(), 8); // the limits share one
}

// The class's folder in both layouts; a folder whose solution cannot be told, a link that
// leads out and hidden files are handled as a reader expects.
TEST(ClassTableTest, PupilsAreFoundInBothLayoutsSortedAsInRussian) {
    TempIdeFolder outside;
    outside.write("Чужой.java", "class Main {}");
    TempIdeFolder work;
    work.write("Яковлев/Main.java", "");
    work.write("Яковлев/отчёт.html", "<p>Пройдено 2 из 5</p>");
    // The only .java file in a folder is taken as the solution even when its name is not the
    // task's.
    work.write("ёлкин/Другое.java", "");
    work.write("Алиев.java", "");
    // Two .java files, neither named Main.java: the pupil is still listed, but with no solution
    // file.
    work.write("Борисов/A.java", "");
    work.write("Борисов/B.java", "");
    work.write(".скрытый.java", "");
    work.write("заметки.txt", "");
    // This link's target lies outside the class's folder, so no pupil may appear for it.
    QFile::link(outside.file("Чужой.java"), work.file("Чужой.java"));
    outside.write("Гость/Main.java", "");
    QFile::link(outside.file("Гость"), work.file("Гость"));
    // Links to another pupil's work: a folder, a file of the flat layout, a pupil's file.
    QFile::link(work.file("Яковлев"), work.file("близнец"));
    QFile::link(work.file("Алиев.java"), work.file("Копия.java"));
    // Петров has a report of his own, but his solution is a link to Яковлев's, so he is named
    // under Яковлев and gets no entry.
    work.write("Петров/отчёт.html", "");
    QFile::link(work.file("Яковлев/Main.java"), work.file("Петров/Main.java"));
    const QList<PupilWork> pupils = ClassWork::Find(work.path(), "Main.java", "отчёт.html");
    QStringList seen;
    // Empty parts keep their separators, so a pupil with nothing but a name ends in three spaces,
    // as "Борисов   " does below.
    for (const PupilWork& p : pupils)
        seen << p.name + " " + QFileInfo(p.sourceFile).fileName() + " " +
                    QFileInfo(p.reportFile).fileName() + " " + p.sameWork.join('+');
    // Plain code-point order would put "ёлкин" last, since the small ё comes after the capital Я;
    // here it must stand between Б and Я.
    EXPECT_EQ(seen, (QStringList{"Алиев Алиев.java  Копия", "Борисов   ", "ёлкин Другое.java  ",
                                 "Яковлев Main.java отчёт.html близнец+Петров"}));
    // The entry must keep the real file's path, not that of one of the links to it.
    EXPECT_EQ(pupils[3].sourceFile, work.file("Яковлев/Main.java"));
    PupilResult yakovlev;
    yakovlev.work = pupils[3];
    EXPECT_EQ(ClassTable::NameText(yakovlev), "Яковлев (та же работа, что у близнец, Петров)");
}

// Whatever a spreadsheet would run as a formula arrives as text: each such first character,
// read back by Python's csv module as a spreadsheet's import reads the file.
TEST(ClassTableTest, FieldsASpreadsheetWouldRunAreWrittenAsText) {
    TempIdeFolder work;
    // The last two names are the controls: an ordinary surname, and a lone "-", which must stay as
    // it is although it begins with a formula character.
    const QStringList names = {
        "=1+1",        "+1+1",      "-2+3",   "@SUM(1+1)", "=HYPERLINK(\"x\",\"y\")",
        "\tтабуляция", "\rвозврат", "Иванов", "-"};
    for (const QString& name : names)
        work.write(name + "/Main.java", "");
    QList<PupilResult> results;
    for (const PupilWork& pupil : ClassWork::Find(work.path(), "Main.java", "отчёт.html")) {
        PupilResult r = checked(pupil.name, {Verdict::Ok, Verdict::NotChecked});
        r.work = pupil;
        results << r;
    }
    // Makes sure that names with a tab or a carriage return were found too; the loops below pair
    // rows with results by position.
    ASSERT_EQ(results.size(), names.size());
    ClassJob job = twoTests();
    job.tests[1].name = "=2"; // the teacher's test names come from outside too
    const QString csv = work.write("итоги.csv", ClassTable::Csv(job, results));
    QProcess python;
    // newline='' keeps the carriage return inside a quoted field, and utf-8-sig drops the
    // byte-order mark, which would otherwise stick to the first heading. JSON carries the fields
    // back without a second round of CSV parsing.
    python.start("python3", {"-c",
                             "import csv, json, sys\n"
                             "with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:\n"
                             "    print(json.dumps(list(csv.reader(f))))\n",
                             csv});
    ASSERT_TRUE(python.waitForFinished(10000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().constData();
    const QJsonArray rows = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
    // One heading row and one row per pupil; all were marked as sandboxed, so there is no closing
    // row.
    ASSERT_EQ(rows.size(), names.size() + 1);
    EXPECT_EQ(rows[0].toArray()[2].toString(), "'=2");
    QMap<QString, QString> written; // each name as the folder has it -> its row's first field
    for (int i = 1; i < rows.size(); ++i) {
        // Row 0 is the heading, so row i belongs to results[i - 1].
        const QJsonArray row = rows[i].toArray();
        EXPECT_EQ(row[1].toString(), "OK");
        EXPECT_EQ(row[2].toString(), "-") << "the code of a test not run stays itself";
        written.insert(results[i - 1].work.name, row[0].toString());
    }
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        // For example "-2+3" must arrive as "'-2+3", while "-" and "Иванов" must arrive unchanged.
        const bool formula = QString("=+-@\t\r").contains(name.front()) && name != "-";
        EXPECT_EQ(written.value(name), formula ? "'" + name : name);
    }
}

} // namespace

namespace {

// A pupil of the table below: their solution, what their report was written with, and how
// many tests the re-check passes.
struct ReportCase {
    // Names the work folder and, unless the case changes it, the pupil in the report. It must be
    // unique, because results are matched to cases by it.
    QString pupil;
    QByteArray source;
    // Called last, on a report already filled in to match the job, so a case changes only the
    // point it is about.
    std::function<void(ReportData&)> report; // changes the report of a true check
    int passed;
    QString expected; // ReportText once checked
};

} // namespace

// Each point a report may differ on is said, and two pupils who hand in the same solution with
// the same report are both flagged; a report that holds every point right matches.
TEST(ClassTableTest, ReportsAreComparedOnEveryPoint) {
    TempIdeFolder root;
    root.write("task/задача.ini", "решение = Main.java\n");
    for (const QString name : {"01", "02"}) {
        root.write("task/tests/" + name, name.toUtf8());
        root.write("task/tests/" + name + ".a", name.toUtf8());
    }
    // Made before any work exists, because the reports below are written from its tests, limits
    // and hash; the pupils are filled in afterwards. The java and checker names are only
    // placeholders, as no check is started.
    ClassJob job = MakeClassJob(root.file("task"), root.file("work"), "java", "checker.jar");
    // The two texts differ only in a comment, which is enough to make them different solutions.
    const QByteArray mine = "class Main {} // 1\n", copied = "class Main {} // 2\n";
    const auto same = [](ReportData&) {};
    // Many pupils share one solution without being flagged, because their reports bear different
    // names. "Ёжиков" matches "ежиков Пётр" despite the case, the ё and the extra word. "Иван
    // Верный" is flagged because it names another pupil of this class, while "общий" names nobody
    // in it and is not.
    const std::vector<ReportCase> cases = {
        {"Верный", mine, same, 2, "2 из 2"},
        {"Тесты", mine, [](ReportData& d) { d.testsHash = QString(64, 'b'); }, 2,
         "2 из 2 (не совпадает: другие тесты)"},
        {"Меньше", mine,
         [](ReportData& d) {
             // The report now claims 1 of 1 while its testsHash still agrees, so the shorter test
             // list alone must be noticed. The re-check also passes 1, so no difference in the
             // count is added.
             d.tests.removeLast();
             d.results.removeLast();
         },
         1, "1 из 1 (не совпадает: другие тесты)"},
        {"Лимиты", mine, [](ReportData& d) { d.limits = "Задача «task»: время 9 с"; }, 2,
         "2 из 2 (не совпадает: другие лимиты)"},
        {"Число", mine, same, 1, "2 из 2 (не совпадает: при проверке пройдено 1 из 2)"},
        {"Чужое", mine, [](ReportData& d) { d.pupil = "Иван Верный"; }, 2,
         "2 из 2 (не совпадает: отчёт на имя другого ученика: «Иван Верный»)"},
        {"Текст", mine, [](ReportData& d) { d.source = "class Main { int x; }\n"; }, 2,
         "2 из 2 (не совпадает: отчёт о другом тексте программы)"},
        {"Ёжиков", mine, [](ReportData& d) { d.pupil = "ежиков Пётр"; }, 2, "2 из 2"},
        // Копия2 handed in Копия1's report with a changed solution.
        {"Копия1", mine, [](ReportData& d) { d.pupil = "общий"; }, 2,
         "2 из 2 (не совпадает: тот же отчёт, что у Копия2)"},
        {"Копия2", copied,
         [&mine](ReportData& d) {
             d.pupil = "общий";
             // The report is now the same as Копия1's but describes a text other than the one
             // handed in, so both remarks are expected.
             d.source = mine;
         },
         2, "2 из 2 (не совпадает: отчёт о другом тексте программы; тот же отчёт, что у Копия1)"},
        // The same folder's contents under two names.
        {"Пара1", copied, [](ReportData& d) { d.pupil = "пара"; }, 2,
         "2 из 2 (одинаковые работы: Пара2)"},
        {"Пара2", copied, [](ReportData& d) { d.pupil = "пара"; }, 2,
         "2 из 2 (одинаковые работы: Пара1)"},
    };
    for (const ReportCase& c : cases) {
        ReportData d;
        d.title = "task";
        // A fixed time keeps the reports of the paired pupils identical; the current time could
        // make them differ.
        d.when = QDateTime(QDate(2027, 1, 4), QTime(9, 0));
        d.pupil = c.pupil;
        d.solutionName = "Main.java";
        d.limits = job.limitsText;
        d.tests = job.tests;
        for (int i = 0; i < job.tests.size(); ++i) {
            TestResult ok;
            ok.verdict = Verdict::Ok;
            d.results << ok;
        }
        d.source = c.source;
        d.testsHash = job.testsHash;
        c.report(d);
        root.write("work/" + c.pupil + "/Main.java", c.source);
        root.write("work/" + c.pupil + "/отчёт.html", TaskReport::Html(d));
    }
    job.pupils = ClassWork::Find(root.file("work"), "Main.java", "отчёт.html");
    ASSERT_EQ(job.pupils.size(), qsizetype(cases.size()));
    QList<PupilResult> results;
    for (const PupilWork& work : job.pupils) {
        PupilResult r;
        r.work = work;
        results << r;
    }
    // Takes the whole class at once, since a shared report can be found only by comparing pupils
    // with each other.
    CompareReports(job, results);
    for (PupilResult& r : results) {
        // The results are in the sorted order of ClassWork::Find, not in the order of the cases,
        // so the case is looked up by name.
        const auto c = std::find_if(cases.begin(), cases.end(),
                                    [&r](const ReportCase& c) { return c.pupil == r.work.name; });
        SCOPED_TRACE(c->pupil.toStdString());
        // Until the pupil is checked the cell shows only the report's own claim, even where
        // CompareReports has already found a difference.
        EXPECT_EQ(ClassTable::ReportText(r), ClassTable::ReportClaimText(r)) << "said once checked";
        r.checked = true;
        r.passed = c->passed;
        // Default results are enough: only their number is needed, for texts such as "1 из 2".
        r.results = QList<TestResult>(job.tests.size());
        EXPECT_EQ(ClassTable::ReportText(r), c->expected);
        // Any remark after the claim counts as a difference, including "одинаковые работы", where
        // the report itself agrees with the work.
        EXPECT_EQ(r.reportDiffers(), c->expected != ClassTable::ReportClaimText(r));
    }
}
