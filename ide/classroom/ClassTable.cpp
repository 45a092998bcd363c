/*
 * Turns the results of a class check into two tables, a CSV for spreadsheets and an HTML page,
 * with a row per pupil in the order of the results. The CSV is driven by a list of columns, each
 * with the function that makes its field, while the page writes its cells by hand in the order of
 * Header, so a change of columns has to be made in both. The helpers they share return plain text,
 * and quoting or HTML escaping is left to the table that prints it.
 */
#include "classroom/ClassTable.h"

#include "classroom/ClassroomTexts.h"
#include "classroom/SimilarTable.h"

#include <QFileInfo>

namespace ClassTable {

namespace {
QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// A field a spreadsheet would take as a formula (=, +, -, @, a tab or a carriage return
// first) gets a leading ' and stays text. A lone "-", the code of a test not run, is text to
// every spreadsheet already and stays as it is.
QString inert(const QString& field) {
    // Only the first character decides: "-5" becomes "'-5", while "5-2" stays as it is.
    static const QString formula = QStringLiteral("=+-@\t\r");
    if (field.isEmpty() || !formula.contains(field.front()) || field == QLatin1String("-"))
        return field;
    return QLatin1Char('\'') + field;
}

// The formula guard must come before the quoting, since a quoted field starts with a quote and
// would hide its "=". So =1,2 becomes '=1,2 and then "'=1,2" in quotes. Inner quotes are doubled:
// a"b is written "a""b".
QString csvField(const QString& raw) {
    const QString field = inert(raw);
    if (!field.contains(QLatin1Char(',')) && !field.contains(QLatin1Char('"')) &&
        !field.contains(QLatin1Char('\n')) && !field.contains(QLatin1Char('\r')))
        return field;
    QString quoted = field;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString passedText(const PupilResult& r, const ClassJob& job) {
    return text(ClassroomTexts::kPassedOf).arg(r.passed).arg(job.tests.size());
}

// A pupil may have fewer results than the task has tests, even none; the tests past the end read
// as NotChecked, so a row keeps its full width.
Verdict verdictOf(const PupilResult& r, int test) {
    return test < r.results.size() ? r.results[test].verdict : Verdict::NotChecked;
}
} // namespace

// The names and order up to the longest time repeat those of Header and must change together with
// it. The points column exists only for a task with groups. Each test's lambda captures i by
// value, because it is called after the loop has ended.
QList<CsvColumn> CsvColumns(const ClassJob& job) {
    QList<CsvColumn> columns{{text(ClassroomTexts::kPupil), &NameText}};
    for (int i = 0; i < job.tests.size(); ++i)
        columns << CsvColumn{job.tests[i].name,
                             [i](const PupilResult& r) { return VerdictCode(verdictOf(r, i)); }};
    columns << CsvColumn{text(ClassroomTexts::kPassed),
                         [](const PupilResult& r) { return QString::number(r.passed); }};
    if (!job.groups.isEmpty())
        columns << CsvColumn{text(ClassroomTexts::kPoints),
                             [](const PupilResult& r) { return QString::number(r.points); }};
    columns << CsvColumn{text(ClassroomTexts::kLongest),
                         [](const PupilResult& r) { return QString::number(r.longestMs); }};
    columns << CsvColumn{text(ClassroomTexts::kReportColumn), &ReportClaimText};
    return columns;
}

// The CSV prints this bare form; the note is added only by NameWithNote, which the page uses.
QString NameText(const PupilResult& r) {
    if (r.work.sameWork.isEmpty())
        return r.work.name;
    return r.work.name + QStringLiteral(" (") +
           text(ClassroomTexts::kSameWorkNames).arg(r.work.sameWork.join(QStringLiteral(", "))) +
           QLatin1Char(')');
}

QString NameWithNote(const PupilResult& r) {
    return r.note.isEmpty() ? NameText(r) : NameText(r) + QStringLiteral(" — ") + r.note;
}

// The note belongs to the pupil, not to one test, so it follows the tip in every cell of the row,
// whatever the verdict.
QString CellTip(const PupilResult& r, Verdict verdict) {
    return r.note.isEmpty() ? VerdictTip(verdict)
                            : VerdictTip(verdict) + QStringLiteral(": ") + r.note;
}

// Without a report the text is empty, so the CSV cell stays blank rather than claiming 0 of 0.
QString ReportClaimText(const PupilResult& r) {
    return r.hasReport ? text(ClassroomTexts::kPassedOf).arg(r.reportPassed).arg(r.reportTotal)
                       : QString();
}

// The report column is left out here; Html adds its own heading for it after these.
QStringList Header(const ClassJob& job) {
    QStringList fields{text(ClassroomTexts::kPupil)};
    for (const TestCase& test : job.tests)
        fields << test.name;
    fields << text(ClassroomTexts::kPassed);
    if (!job.groups.isEmpty())
        fields << text(ClassroomTexts::kPoints);
    fields << text(ClassroomTexts::kLongest);
    return fields;
}

// The default takes NotChecked and also a verdict that has no case, so a verdict added to the enum
// needs a case here, in VerdictTip and in VerdictColour, or it will look like a test not run.
QString VerdictCode(Verdict verdict) {
    switch (verdict) {
    case Verdict::Ok:
        return QStringLiteral("OK");
    case Verdict::WrongAnswer:
        return QStringLiteral("WA");
    case Verdict::RuntimeError:
        return QStringLiteral("RE");
    case Verdict::TimeLimit:
        return QStringLiteral("TL");
    case Verdict::MemoryLimit:
        return QStringLiteral("ML");
    case Verdict::CompileError:
        return QStringLiteral("CE");
    case Verdict::OutputLimit:
        return QStringLiteral("OL");
    case Verdict::PresentationError:
        return QStringLiteral("PE");
    case Verdict::CheckerError:
        return QStringLiteral("CF");
    default:
        return QStringLiteral("-");
    }
}

QString VerdictTip(Verdict verdict) {
    switch (verdict) {
    case Verdict::Ok:
        return text(ClassroomTexts::kOkTip);
    case Verdict::WrongAnswer:
        return text(ClassroomTexts::kWrongTip);
    case Verdict::RuntimeError:
        return text(ClassroomTexts::kRuntimeTip);
    case Verdict::TimeLimit:
        return text(ClassroomTexts::kTimeTip);
    case Verdict::MemoryLimit:
        return text(ClassroomTexts::kMemoryTip);
    case Verdict::CompileError:
        return text(ClassroomTexts::kCompileTip);
    case Verdict::OutputLimit:
        return text(ClassroomTexts::kOutputTip);
    case Verdict::PresentationError:
        return text(ClassroomTexts::kPresentationTip);
    case Verdict::CheckerError:
        return text(ClassroomTexts::kCheckerTip);
    default:
        return text(ClassroomTexts::kNotRunTip);
    }
}

// The three limits share one colour; the code and the tip in the cell tell them apart.
QString VerdictColour(Verdict verdict) {
    switch (verdict) {
    case Verdict::Ok:
        return QStringLiteral("#c8f0c8");
    case Verdict::WrongAnswer:
        return QStringLiteral("#f6c4c4");
    case Verdict::RuntimeError:
        return QStringLiteral("#f8d8a8");
    case Verdict::TimeLimit:
    case Verdict::MemoryLimit:
    case Verdict::OutputLimit:
        return QStringLiteral("#c8d8f8");
    case Verdict::CompileError:
        return QStringLiteral("#e0c8f0");
    case Verdict::PresentationError:
        return QStringLiteral("#f8f0a8");
    case Verdict::CheckerError:
        return QStringLiteral("#a8a8a8");
    default:
        return QStringLiteral("#e8e8e8");
    }
}

// The sandboxed flag counts only for a pupil whose check was completed. One such pupil is enough
// to put the warning on the whole table.
bool AnyUnconfined(const QList<PupilResult>& results) {
    for (const PupilResult& r : results)
        if (r.checked && !r.sandboxed)
            return true;
    return false;
}

// The remarks wait until the pupil is checked, although some reasons are known earlier; before
// that only the claim is shown. Several remarks share one pair of brackets, parted by semicolons.
QString ReportText(const PupilResult& r) {
    if (!r.hasReport)
        return text(ClassroomTexts::kNoReport);
    QStringList remarks;
    if (r.checked && !r.sameWorkAs.isEmpty())
        remarks << text(ClassroomTexts::kSameWork).arg(r.sameWorkAs.join(QStringLiteral(", ")));
    if (const QStringList why = r.reportMismatches(); r.checked && !why.isEmpty())
        remarks << text(ClassroomTexts::kReportDiffers).arg(why.join(QStringLiteral("; ")));
    const QString said = ReportClaimText(r);
    return remarks.isEmpty() ? said
                             : said + QStringLiteral(" (") + remarks.join(QStringLiteral("; ")) +
                                   QLatin1Char(')');
}

// similarTo is matched to the results by position, so it must be in their order; an empty list
// drops the whole column, heading included.
QByteArray Csv(const ClassJob& job, const QList<PupilResult>& results,
               const QStringList& similarTo) {
    const QList<CsvColumn> columns = CsvColumns(job);
    QStringList names;
    for (const CsvColumn& column : columns)
        names << csvField(column.name);
    if (!similarTo.isEmpty())
        names << csvField(text(ClassroomTexts::kSimilarTo));
    QStringList lines{names.join(QLatin1Char(','))};
    int row = 0;
    for (const PupilResult& r : results) {
        QStringList fields;
        for (const CsvColumn& column : columns)
            fields << csvField(column.field(r));
        // value() gives an empty string past the end of the list, so a short list leaves blank
        // fields instead of failing.
        if (!similarTo.isEmpty())
            fields << csvField(similarTo.value(row));
        ++row;
        lines << fields.join(QLatin1Char(','));
    }
    if (AnyUnconfined(results))
        lines << text(ClassroomTexts::kNoSandbox);
    // The byte order mark lets spreadsheets recognise UTF-8, which the Russian text needs. join()
    // puts line ends only between lines, so the last one is added by hand.
    return "\xEF\xBB\xBF" + lines.join(QLatin1String("\r\n")).toUtf8() + "\r\n";
}

QByteArray Html(const ClassJob& job, const QList<PupilResult>& results,
                const QString& similarSection) {
    // Both values go into one arg() call, so a folder name holding something like %1 is not taken
    // for a place marker. Each marker stands twice, in the title and in the heading, and both
    // places are filled.
    QString html =
        QStringLiteral("<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n"
                       "<title>%1 — %2</title>\n<style>\n"
                       "body { font-family: sans-serif; font-size: 11pt; margin: 1.5em; }\n"
                       "table { border-collapse: collapse; }\n"
                       "th, td { border: 1px solid #999; padding: 2px 8px; text-align: left; }\n"
                       ".differs { color: #b00; font-weight: bold; }\n"
                       "</style>\n</head>\n<body>\n<h1>%1 — %2</h1>\n")
            .arg(text(ClassroomTexts::kWindowTitle),
                 QFileInfo(job.taskFolder).fileName().toHtmlEscaped());
    if (AnyUnconfined(results))
        html += QStringLiteral("<p class=\"differs\">%1</p>\n")
                    .arg(text(ClassroomTexts::kNoSandboxNote).toHtmlEscaped());
    html += QStringLiteral("<table>\n<tr>");
    const QStringList columns = Header(job) << text(ClassroomTexts::kReport);
    for (const QString& column : std::as_const(columns))
        html += QStringLiteral("<th>%1</th>").arg(column.toHtmlEscaped());
    html += QStringLiteral("</tr>\n");
    for (const PupilResult& r : results) {
        html += QStringLiteral("<tr><td>%1</td>").arg(NameWithNote(r).toHtmlEscaped());
        // The loop runs over the task's tests, not the pupil's results, so the cells stay under
        // their headings for a pupil with no results too.
        for (int i = 0; i < job.tests.size(); ++i) {
            const Verdict v = verdictOf(r, i);
            // The tip carries the pupil's note, so its quotes must be escaped to stay inside the
            // title attribute, and the single arg() call keeps a "%3" in the note as text.
            html += QStringLiteral("<td style=\"background: %1\" title=\"%2\">%3</td>")
                        .arg(VerdictColour(v), CellTip(r, v).toHtmlEscaped(), VerdictCode(v));
        }
        html += QStringLiteral("<td>%1</td>").arg(passedText(r, job).toHtmlEscaped());
        // The condition must match the one in Header, or the later cells would shift by a column.
        if (!job.groups.isEmpty())
            html += QStringLiteral("<td>%1</td>").arg(r.points);
        // The class text starts with its own space, giving <td class="differs"> when the report
        // differs and a plain <td> otherwise.
        html += QStringLiteral("<td>%1</td><td%2>%3</td></tr>\n")
                    .arg(QString::number(r.longestMs),
                         r.reportDiffers() ? QStringLiteral(" class=\"differs\"") : QString(),
                         ReportText(r).toHtmlEscaped());
    }
    // similarSection goes in unescaped, so the caller must pass finished HTML, or an empty string
    // for no section. It is joined with + so that percent signs in it are left alone.
    html += QStringLiteral("</table>\n") + similarSection + QStringLiteral("</body>\n</html>\n");
    return html.toUtf8();
}

} // namespace ClassTable
