#pragma once

#include "classroom/ClassCheck.h"

#include <QByteArray>
#include <QString>
#include <functional>

// The class check's table as the window, итоги.csv and итоги.html show it.
namespace ClassTable {

inline constexpr char kCsvName[] = "итоги.csv";
inline constexpr char kHtmlName[] = "итоги.html";

// The table's columns before the pupil's own report: Ученик, each test's name, Пройдено,
// Баллы where the task scores groups, the longest time in ms.
QStringList Header(const ClassJob& job);

// The two-letter code judges use: OK, WA, PE, RE, TL, ML, CE, OL (too much output), CF (the
// task's checker failed); "-" for a test not run, which only a stopped check leaves.
QString VerdictCode(Verdict verdict);
// What the code means, in Russian.
QString VerdictTip(Verdict verdict);
// A light background for the code: green for OK, red for a wrong answer, and so on.
QString VerdictColour(Verdict verdict);

// Whether a program of the class ran outside the sandbox.
bool AnyUnconfined(const QList<PupilResult>& results);

// One column of итоги.csv: its name in the header and its field in a pupil's row. A column
// more is one entry more in CsvColumns.
struct CsvColumn {
    QString name;
    std::function<QString(const PupilResult&)> field;
};

// Ученик, each test's verdict code, Пройдено, Баллы where the task scores groups, the longest
// time in ms, and Отчёт: what the pupil's report claims, or nothing.
QList<CsvColumn> CsvColumns(const ClassJob& job);

// The pupil's name, with the other names of the same work: "Иванов (та же работа, что у
// Близнец)".
QString NameText(const PupilResult& result);
// NameText, and what kept the work from being checked: "Петров — файл решения больше 1 МБ".
QString NameWithNote(const PupilResult& result);
// A test's cell's tooltip: what its code means, and what kept the work from being checked.
QString CellTip(const PupilResult& result, Verdict verdict);
// What the pupil's report claims, "3 из 3"; '' without a report.
QString ReportClaimText(const PupilResult& result);

// итоги.csv: UTF-8 with a byte-order mark, which spreadsheets (LibreOffice Calc among them)
// take as the sign of UTF-8, so Cyrillic names arrive intact; comma-separated, fields quoted
// where they must be, CR LF line ends, every field that a spreadsheet would take as a formula
// made text with a leading '. A header row (CsvColumns), then a row per pupil; a last row
// "без песочницы" when a program ran outside the sandbox. With similarTo (one per pupil, see
// SimilarTable::SimilarColumn), a last column "Похожа на".
QByteArray Csv(const ClassJob& job, const QList<PupilResult>& results,
               const QStringList& similarTo = {});

// итоги.html: the same table with the verdicts coloured and each pupil's own report beside;
// then the similar works' section, when given (SimilarTable::HtmlSection).
QByteArray Html(const ClassJob& job, const QList<PupilResult>& results,
                const QString& similarSection = {});

// The pupil's own report beside the re-check: "3 из 3", "1 из 1 (не совпадает: другие
// лимиты)", "3 из 3 (одинаковые работы: Петров)", "нет отчёта".
QString ReportText(const PupilResult& result);

} // namespace ClassTable
