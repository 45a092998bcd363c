#include "classroom/ClassTable.h"
#include "TempIdeFolder.h"
#include "classroom/ClassWork.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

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
        r.passed += v == Verdict::Ok;
    }
    r.longestMs = 120;
    return r;
}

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
    EXPECT_EQ(ClassTable::Csv(job, results), "\xEF\xBB\xBF"
                                             "Ученик,1,2,Пройдено,\"Наибольшее время, мс\"\r\n"
                                             "\"Иванов, Пётр\",OK,ML,1,120\r\n"
                                             "\"\"\"Лис\"\"\",OL,-,0,120\r\n"
                                             "без песочницы\r\n");
    EXPECT_TRUE(ClassTable::Html(job, results).contains("без песочницы"));
    EXPECT_FALSE(ClassTable::Csv(job, {results[0]}).contains("без песочницы"));
}

TEST(ClassTableTest, EachVerdictHasItsCodeAndRussianTip) {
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
    work.write("ёлкин/Другое.java", "");
    work.write("Алиев.java", "");
    work.write("Борисов/A.java", "");
    work.write("Борисов/B.java", "");
    work.write(".скрытый.java", "");
    work.write("заметки.txt", "");
    QFile::link(outside.file("Чужой.java"), work.file("Чужой.java"));
    const QList<PupilWork> pupils = ClassWork::Find(work.path(), "Main.java", "отчёт.html");
    QStringList seen;
    for (const PupilWork& p : pupils)
        seen << p.name + " " + QFileInfo(p.sourceFile).fileName() + " " +
                    QFileInfo(p.reportFile).fileName();
    EXPECT_EQ(seen, (QStringList{"Алиев Алиев.java ", "Борисов  ", "ёлкин Другое.java ",
                                 "Яковлев Main.java отчёт.html"}));
    int passed = 0, total = 0;
    ASSERT_TRUE(ClassWork::ReportResult(pupils[3].reportFile, &passed, &total));
    EXPECT_EQ(passed, 2);
    EXPECT_EQ(total, 5);
    EXPECT_FALSE(ClassWork::ReportResult(work.file("заметки.txt"), &passed, &total));
}

} // namespace
