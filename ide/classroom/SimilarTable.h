#pragma once

#include "classroom/Similarity.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The similar works as the class's table, итоги.html and the command line's file give them.
namespace SimilarTable {

// A share (0..1) as whole per cent, rounded down: a pair shown as 70 % has at least 70 %.
int Percent(double share);

// The pairs at or over the threshold (in per cent of the smaller work), in their order.
std::vector<Similarity::Pair> Over(const std::vector<Similarity::Pair>& pairs,
                                   int thresholdPercent);

// Per pupil, the "Похожа на" column: the most similar other pupil and the share, "Петров
// (85 %)", where that pair is over the threshold; '' elsewhere.
QStringList SimilarColumn(const std::vector<Similarity::Pair>& pairs, const QStringList& names,
                          int thresholdPercent);

// A CSV field a spreadsheet takes as text: a leading = + - @ tab or CR (a formula's start)
// gets a "'" before it; quoted where it holds a comma, a quote or a line end.
QString CsvField(const QString& field);

// The --similar file: UTF-8 with a byte-order mark, CR LF; "Ученик 1", "Ученик 2",
// "Общее, %", a row per pair over the threshold, the most similar first.
QByteArray Csv(const std::vector<Similarity::Pair>& pairs, const QStringList& names,
               int thresholdPercent);

// итоги.html's section of similar pairs: a heading, what "похожи" means, and the table.
QString HtmlSection(const std::vector<Similarity::Pair>& pairs, const QStringList& names,
                    int thresholdPercent);

} // namespace SimilarTable
