/*
 * Turns the pairs found by Similarity into a per-pupil column, a CSV file and an HTML section.
 * Percent() makes the whole per cent both for the threshold and for display, and Over() uses it to
 * pick the pairs for the other three, so a figure on show agrees with the filter. Nothing is kept
 * between calls. A pair holds indexes, so names must be in the order of the works compared.
 */
#include "classroom/SimilarTable.h"

#include "classroom/ClassroomTexts.h"

#include <cmath>

namespace SimilarTable {

namespace {
QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}
} // namespace

// The small addition makes up for binary rounding: 0.29 * 100 comes out just below 29, and floor
// alone would give 28.
int Percent(double share) {
    return int(std::floor(share * 100 + 1e-9));
}

// The whole per cent is compared, not the share itself: 0.699 counts as 69 and stays out at a
// threshold of 70.
std::vector<Similarity::Pair> Over(const std::vector<Similarity::Pair>& pairs,
                                   int thresholdPercent) {
    std::vector<Similarity::Pair> over;
    for (const Similarity::Pair& pair : pairs)
        if (Percent(pair.ofSmaller) >= thresholdPercent)
            over.push_back(pair);
    return over;
}

// Tries a pair from both ends and fills a cell once. With pairs (0, 1) and then (1, 2), pupil 0
// gets the name of 1, pupil 1 keeps the name of 0, and pupil 2 gets the name of 1.
QStringList SimilarColumn(const std::vector<Similarity::Pair>& pairs, const QStringList& names,
                          int thresholdPercent) {
    QStringList column(names.size());
    // The pairs come most similar first: the first pair of a pupil is their most similar.
    for (const Similarity::Pair& pair : Over(pairs, thresholdPercent))
        for (const auto& [self, other] : {std::pair{pair.a, pair.b}, std::pair{pair.b, pair.a}})
            if (self < column.size() && other < names.size() && column[self].isEmpty())
                column[self] = text(ClassroomTexts::kSimilarToValue)
                                   .arg(names[other])
                                   .arg(Percent(pair.ofSmaller));
    return column;
}

QString CsvField(const QString& field) {
    // The apostrophe goes in before the quoting, so it ends up inside the quotes: =1,2 becomes
    // "'=1,2".
    QString value = field;
    if (!value.isEmpty() && QStringLiteral("=+-@\t\r").contains(value.front()))
        value.prepend(QLatin1Char('\''));
    if (!value.contains(QLatin1Char(',')) && !value.contains(QLatin1Char('"')) &&
        !value.contains(QLatin1Char('\n')) && !value.contains(QLatin1Char('\r')))
        return value;
    // Inner quotes are doubled before the outer ones are added; the other order would double those
    // too.
    value.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + value + QLatin1Char('"');
}

QByteArray Csv(const std::vector<Similarity::Pair>& pairs, const QStringList& names,
               int thresholdPercent) {
    QStringList lines{QStringList{CsvField(text(ClassroomTexts::kPupil1)),
                                  CsvField(text(ClassroomTexts::kPupil2)),
                                  CsvField(text(ClassroomTexts::kCommon))}
                          .join(QLatin1Char(','))};
    // value() gives an empty name for an index outside the list, where operator[] would be out of
    // bounds.
    for (const Similarity::Pair& pair : Over(pairs, thresholdPercent))
        lines << QStringList{CsvField(names.value(pair.a)), CsvField(names.value(pair.b)),
                             QString::number(Percent(pair.ofSmaller))}
                     .join(QLatin1Char(','));
    return "\xEF\xBB\xBF" + lines.join(QLatin1String("\r\n")).toUtf8() + "\r\n";
}

QString HtmlSection(const std::vector<Similarity::Pair>& pairs, const QStringList& names,
                    int thresholdPercent) {
    const std::vector<Similarity::Pair> over = Over(pairs, thresholdPercent);
    QString html = QStringLiteral("<h2>%1</h2>\n<p>%2</p>\n")
                       .arg(text(ClassroomTexts::kSimilarTab).toHtmlEscaped(),
                            text(ClassroomTexts::kSimilarNote).toHtmlEscaped());
    if (over.empty())
        return html +
               QStringLiteral("<p>%1</p>\n")
                   .arg(text(ClassroomTexts::kSimilarNone).arg(thresholdPercent).toHtmlEscaped());
    html += QStringLiteral("<table>\n<tr><th>%1</th><th>%2</th><th>%3</th><th>%4</th></tr>\n")
                .arg(text(ClassroomTexts::kPupil1).toHtmlEscaped(),
                     text(ClassroomTexts::kPupil2).toHtmlEscaped(),
                     text(ClassroomTexts::kCommon).toHtmlEscaped(),
                     text(ClassroomTexts::kCommonOfBoth).toHtmlEscaped());
    for (const Similarity::Pair& pair : over)
        html += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td></tr>\n")
                    .arg(names.value(pair.a).toHtmlEscaped(), names.value(pair.b).toHtmlEscaped())
                    .arg(Percent(pair.ofSmaller))
                    .arg(Percent(pair.ofBoth));
    return html + QStringLiteral("</table>\n");
}

} // namespace SimilarTable
