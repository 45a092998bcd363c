#include "classroom/ClassTable.h"

#include "classroom/ClassroomTexts.h"
#include "classroom/SimilarTable.h"

#include <QFileInfo>

namespace ClassTable {

namespace {
QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

QString csvField(const QString& field) {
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
} // namespace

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

bool AnyUnconfined(const QList<PupilResult>& results) {
    for (const PupilResult& r : results)
        if (r.checked && !r.sandboxed)
            return true;
    return false;
}

QString ReportText(const PupilResult& r) {
    if (!r.hasReport)
        return text(ClassroomTexts::kNoReport);
    const QString said = text(ClassroomTexts::kPassedOf).arg(r.reportPassed).arg(r.reportTotal);
    return r.reportDiffers() ? text(ClassroomTexts::kReportDiffers).arg(said) : said;
}

QByteArray Csv(const ClassJob& job, const QList<PupilResult>& results,
               const QStringList& similarTo) {
    QStringList names;
    for (const QString& name : Header(job))
        names << csvField(name);
    if (!similarTo.isEmpty())
        names << csvField(text(ClassroomTexts::kSimilarTo));
    QStringList lines{names.join(QLatin1Char(','))};
    int row = 0;
    for (const PupilResult& r : results) {
        QStringList fields{csvField(r.work.name)};
        for (int i = 0; i < job.tests.size(); ++i)
            fields << VerdictCode(i < r.results.size() ? r.results[i].verdict
                                                       : Verdict::NotChecked);
        fields << QString::number(r.passed);
        if (!job.groups.isEmpty())
            fields << QString::number(r.points);
        fields << QString::number(r.longestMs);
        if (!similarTo.isEmpty())
            fields << SimilarTable::CsvField(similarTo.value(row));
        ++row;
        lines << fields.join(QLatin1Char(','));
    }
    if (AnyUnconfined(results))
        lines << text(ClassroomTexts::kNoSandbox);
    return "\xEF\xBB\xBF" + lines.join(QLatin1String("\r\n")).toUtf8() + "\r\n";
}

QByteArray Html(const ClassJob& job, const QList<PupilResult>& results,
                const QString& similarSection) {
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
        html += QStringLiteral("<tr><td>%1</td>").arg(r.work.name.toHtmlEscaped());
        for (int i = 0; i < job.tests.size(); ++i) {
            const Verdict v = i < r.results.size() ? r.results[i].verdict : Verdict::NotChecked;
            html += QStringLiteral("<td style=\"background: %1\" title=\"%2\">%3</td>")
                        .arg(VerdictColour(v), VerdictTip(v).toHtmlEscaped(), VerdictCode(v));
        }
        html += QStringLiteral("<td>%1</td>").arg(passedText(r, job).toHtmlEscaped());
        if (!job.groups.isEmpty())
            html += QStringLiteral("<td>%1</td>").arg(r.points);
        html += QStringLiteral("<td>%1</td><td%2>%3</td></tr>\n")
                    .arg(QString::number(r.longestMs),
                         r.reportDiffers() ? QStringLiteral(" class=\"differs\"") : QString(),
                         ReportText(r).toHtmlEscaped());
    }
    html += QStringLiteral("</table>\n") + similarSection + QStringLiteral("</body>\n</html>\n");
    return html.toUtf8();
}

} // namespace ClassTable
