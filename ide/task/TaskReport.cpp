/*
 * Builds the HTML page a pupil hands in and reads its claims back. Html escapes the free text of
 * ReportData and puts it into fixed markup, and Read finds the same markup again with regular
 * expressions, so the two must change together, along with the TaskTexts labels both use. The
 * small helpers format single values, and LimitsText words a task's limits as one line. Nothing is
 * kept between calls except the patterns, which are compiled once.
 */
#include "task/TaskReport.h"

#include "task/TaskTexts.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <pwd.h>
#include <unistd.h>

namespace {

QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

QString escaped(const QString& s) {
    return s.toHtmlEscaped();
}

// Two decimals with a decimal comma: 1234 ms is 1.234 s and comes out as "1,23 с".
QString secondsText(qint64 ms) {
    return QString::number(ms / 1000.0, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')) +
           QStringLiteral(" с");
}

// The text of an escaped HTML value, as toHtmlEscaped wrote it.
QString unescaped(QString s) {
    // The ampersand must come last. A value typed as "&lt;" is stored as "&amp;lt;"; undoing &amp;
    // first would give "&lt;" and then "<", which is not what was typed.
    s.replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&quot;"), QLatin1String("\""))
        .replace(QLatin1String("&#39;"), QLatin1String("'"));
    return s.replace(QLatin1String("&amp;"), QLatin1String("&"));
}

// Both values go into one arg call, so a "%1" or "%2" inside the first is not filled by the
// second. Read looks for exactly this row shape.
QString row(const char* label, const QString& value) {
    return QStringLiteral("<tr><th>%1</th><td>%2</td></tr>\n").arg(text(label), escaped(value));
}

} // namespace

namespace TaskReport {

// toHex gives 64 lowercase digits, the form Read's pattern for the source hash accepts.
QString Sha256Hex(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QString UserName() {
    // getpwuid gives null when the account has no entry, so the pointer and the name are both
    // checked before use.
    if (const passwd* entry = getpwuid(geteuid()); entry && entry->pw_name && *entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    const QString user = qEnvironmentVariable("USER");
    return user.isEmpty() ? QStringLiteral("?") : user;
}

int Passed(const QList<TestResult>& results) {
    int passed = 0;
    for (const TestResult& r : results)
        passed += r.verdict == Verdict::Ok;
    return passed;
}

QByteArray Html(const ReportData& data) {
    QString html;
    html +=
        QStringLiteral(
            "<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n"
            "<title>%1 — %2</title>\n"
            "<style>\n"
            "body { font-family: sans-serif; font-size: 11pt; margin: 1.5em; }\n"
            "h1 { font-size: 15pt; margin: 0 0 .5em 0; }\n"
            "table { border-collapse: collapse; margin-bottom: .8em; }\n"
            "th, td { border: 1px solid #999; padding: 2px 8px; text-align: left; }\n"
            ".ok { color: #070; } .bad { color: #b00; } .pe { color: #b06000; } "
            ".cf { color: #606060; }\n"
            ".passed { font-size: 13pt; font-weight: bold; margin: .5em 0; }\n"
            "pre { font-size: 9pt; border: 1px solid #999; padding: 4px; white-space: pre-wrap; }\n"
            ".hash { font-family: monospace; font-size: 9pt; word-break: break-all; }\n"
            "@page { margin: 12mm; }\n"
            "@media print { body { margin: 0; font-size: 10pt; } }\n"
            "</style>\n</head>\n<body>\n<h1>%1</h1>\n<table>\n")
            .arg(text(TaskTexts::kReportHeading), escaped(data.title));
    // These rows come out through row(), which escapes their values; Read picks the pupil and the
    // limits out of them by label.
    html += row(TaskTexts::kReportTask, data.title);
    html += row(TaskTexts::kReportWhen, data.when.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")));
    html += row(TaskTexts::kReportPupil, data.pupil);
    html += row(TaskTexts::kReportUser, data.user);
    html += row(TaskTexts::kReportFileLabel, data.solutionName);
    if (!data.limits.isEmpty())
        html += row(TaskTexts::kReportLimits, data.limits);
    html += row(TaskTexts::kReportTestCount, QString::number(data.tests.size()));
    html += QStringLiteral("<tr><th>%1</th><td class=\"hash\">%2</td></tr>\n")
                .arg(text(TaskTexts::kReportTestsHash), data.testsHash);
    // Without a recorded hash there is nothing to compare, so no warning is shown. The row's empty
    // label matches none of the labels Read looks for.
    if (!data.recordedHash.isEmpty() && data.recordedHash != data.testsHash)
        html += QStringLiteral("<tr><th></th><td class=\"bad\">%1</td></tr>\n")
                    .arg(text(TaskTexts::kReportTestsChanged));
    html += QStringLiteral("</table>\n<table>\n<tr><th>%1</th><th>%2</th><th>%3</th></tr>\n")
                .arg(text(TaskTexts::kReportTest), text(TaskTexts::kReportVerdict),
                     text(TaskTexts::kReportTime));
    for (int i = 0; i < data.tests.size(); ++i) {
        // Results are matched to tests by position. When there are fewer results than tests, the
        // rest get a default TestResult instead of an index past the end.
        const TestResult r = i < data.results.size() ? data.results[i] : TestResult();
        html += QStringLiteral("<tr><td>%1</td><td class=\"%2\">%3</td><td>%4</td></tr>\n")
                    .arg(escaped(data.tests[i].name),
                         r.verdict == Verdict::Ok                  ? QStringLiteral("ok")
                         : r.verdict == Verdict::PresentationError ? QStringLiteral("pe")
                         : r.verdict == Verdict::CheckerError      ? QStringLiteral("cf")
                                                                   : QStringLiteral("bad"),
                         escaped(VerdictText(r.verdict)),
                         ProgramRan(r.verdict) ? secondsText(r.timeMs) : QString());
    }
    // With 3 of 5 tests passed this gives "Пройдено 3 из 5". The total is the number of tests, not
    // of results, and Read takes both numbers from this sentence.
    html +=
        QStringLiteral("</table>\n<p class=\"passed\">%1</p>\n")
            .arg(text(TaskTexts::kReportPassed).arg(Passed(data.results)).arg(data.tests.size()));
    if (const QString counts = FormatAndCheckerCounts(data.results); !counts.isEmpty())
        html += QStringLiteral("<p>%1</p>\n").arg(escaped(counts));
    for (const QString& line : data.groupLines)
        html += QStringLiteral("<p>%1</p>\n").arg(escaped(line));
    // The source is decoded from UTF-8 for display, but the hash below is taken from the raw
    // bytes, so bytes that are not valid UTF-8 still count in it as they were.
    html += QStringLiteral("<h2 style=\"font-size: 12pt\">%1</h2>\n<pre>%2</pre>\n")
                .arg(text(TaskTexts::kReportSource), escaped(QString::fromUtf8(data.source)));
    html += QStringLiteral("<p>%1: <span class=\"hash\">%2</span></p>\n</body>\n</html>\n")
                .arg(text(TaskTexts::kReportHash), Sha256Hex(data.source));
    return html.toUtf8();
}

ReportClaim Read(const QByteArray& html) {
    const QString page = QString::fromUtf8(html);
    ReportClaim claim;
    // The sentence becomes a pattern by filling it with two words made of letters, which escape
    // leaves as they are, and then swapping them for digit groups. Putting the groups in before
    // escape would turn their brackets into literal text.
    static const QRegularExpression passed(
        QRegularExpression::escape(
            text(TaskTexts::kReportPassed).arg(QLatin1String("PASSED"), QLatin1String("TOTAL")))
            .replace(QLatin1String("PASSED"), QLatin1String("(\\d+)"))
            .replace(QLatin1String("TOTAL"), QLatin1String("(\\d+)")));
    if (const QRegularExpressionMatch m = passed.match(page); m.hasMatch()) {
        claim.found = true;
        // toInt gives 0 for a number that does not fit an int, while found stays true.
        claim.passed = m.captured(1).toInt();
        claim.total = m.captured(2).toInt();
    }
    // Escaped values hold no "<", so [^<]* ends exactly at the closing tag. [^>]* lets the class
    // of the hash cell through. The rows of single tests start with <td> and do not match.
    static const QRegularExpression row(
        QStringLiteral("<tr><th>([^<]*)</th><td[^>]*>([^<]*)</td></tr>"));
    // If a label occurs twice, the last row wins; rows with other labels are passed over.
    for (auto it = row.globalMatch(page); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString label = unescaped(m.captured(1)), value = unescaped(m.captured(2));
        if (label == text(TaskTexts::kReportPupil))
            claim.pupil = value;
        else if (label == text(TaskTexts::kReportLimits))
            claim.limits = value;
        else if (label == text(TaskTexts::kReportTestsHash))
            claim.testsHash = value;
    }
    // This hash stands in a paragraph, not in a table row, so it needs its own pattern. Anything
    // but 64 lowercase digits leaves sourceHash empty.
    static const QRegularExpression source(
        QRegularExpression::escape(text(TaskTexts::kReportHash)) +
        QStringLiteral(": <span class=\"hash\">([0-9a-f]{64})</span>"));
    if (const QRegularExpressionMatch m = source.match(page); m.hasMatch())
        claim.sourceHash = m.captured(1);
    return claim;
}

QString LimitsText(const TaskFolder& task) {
    // A copy, so the change below does not reach the task. The exact setting turns only the word
    // comparison into the exact one; another chosen kind stays as it is.
    ComparisonRule rule = task.settings.comparison;
    if (task.settings.exact && rule.kind == Comparison::Words)
        rule.kind = Comparison::Exact;
    QString limits = text(TaskTexts::kTaskLimits)
                         .arg(task.title(), TaskFolders::SecondsText(task.settings.timeMs),
                              AnswerComparison::Word(rule.kind));
    // The tolerance matters only when numbers are compared. 0.001 adds ", точность 0,001" to the
    // line.
    if (rule.kind == Comparison::Numbers)
        limits += QStringLiteral(", ") + text(TaskTexts::kTaskTolerance)
                                             .arg(QString::number(rule.tolerance, 'g', 6)
                                                      .replace(QLatin1Char('.'), QLatin1Char(',')));
    if (!task.settings.checker.isEmpty())
        limits += QStringLiteral(", ") + text(TaskTexts::kTaskChecker).arg(task.settings.checker);
    return limits;
}

} // namespace TaskReport
