#pragma once

#include "classroom/ClassCheck.h"

#include <QByteArray>
#include <QString>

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

// итоги.csv: UTF-8 with a byte-order mark, which spreadsheets (LibreOffice Calc among them)
// take as the sign of UTF-8, so Cyrillic names arrive intact; comma-separated, fields quoted
// where they must be, CR LF line ends. A header row (Header), then a row per pupil; a last row "без
// песочницы" when a program ran outside the sandbox. With similarTo (one per pupil, see
// SimilarTable::SimilarColumn), a last column "Похожа на".
QByteArray Csv(const ClassJob& job, const QList<PupilResult>& results,
               const QStringList& similarTo = {});

// итоги.html: the same table with the verdicts coloured and each pupil's own report beside;
// then the similar works' section, when given (SimilarTable::HtmlSection).
QByteArray Html(const ClassJob& job, const QList<PupilResult>& results,
                const QString& similarSection = {});

// The pupil's own report beside the re-check: "3 из 3", "1 из 1 (не совпадает)", "нет отчёта".
QString ReportText(const PupilResult& result);

} // namespace ClassTable
