/*
 * These tests check the HTML page that TaskReport::Html builds from a ReportData, and the claims
 * that TaskReport::Read takes back out of such a page. everyVerdict supplies the common sample,
 * and tests change copies of it. The page is examined as raw HTML, where escaping and classes
 * show, and through QTextDocument, where entities are decoded and the text is what a reader sees.
 * Hashes are compared with the output of the external sha256sum program, so the report's own
 * hashing is not its only witness.
 */
#include "task/TaskReport.h"
#include "TempIdeFolder.h"

#include <QProcess>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <gtest/gtest.h>

namespace {

// The hash as sha256sum computes it from the same bytes in a file.
QString sha256sum(const QByteArray& bytes) {
    // The result is empty when the program can't be started or takes over 10 seconds. The caller
    // asserts a length of 64 before using it, so that becomes a test failure and not a match of
    // two empty strings.
    TempIdeFolder folder;
    const QString path = folder.write("source", bytes);
    QProcess p;
    p.start("sha256sum", {path});
    if (!p.waitForFinished(10000))
        return {};
    // The program prints the hash, then a space and the file's path; the part before the first
    // space is the hash.
    return QString::fromLatin1(p.readAllStandardOutput()).section(' ', 0, 0);
}

// The rows of the page's tables as a browser lays them out, cells joined by " | ".
QStringList tableRows(const QString& html) {
    QTextDocument doc;
    doc.setHtml(html);
    QStringList rows;
    // Only frames directly under the root are visited, so a table nested in another would not give
    // rows of its own.
    for (QTextFrame* frame : doc.rootFrame()->childFrames()) {
        auto* table = qobject_cast<QTextTable*>(frame);
        if (!table)
            continue;
        for (int r = 0; r < table->rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < table->columns(); ++c) {
                // Selecting from the first to the last position of the cell takes its whole text,
                // even if it has several paragraphs.
                QTextCursor cursor = table->cellAt(r, c).firstCursorPosition();
                cursor.setPosition(table->cellAt(r, c).lastCursorPosition().position(),
                                   QTextCursor::KeepAnchor);
                cells << cursor.selectedText();
            }
            rows << cells.join(" | ");
        }
    }
    return rows;
}

ReportData everyVerdict() {
    ReportData d;
    d.title = "Сумма <двух> чисел";
    d.when = QDateTime(QDate(2026, 12, 16), QTime(9, 5, 7));
    d.user = "petya";
    d.solutionName = "Sum.java";
    d.limits = "Задача «Сумма»: время 1,5 с, сравнение точное";
    // Ok stands both first and last, so the 13 results hold 2 passed ones and the count can't be
    // confused with a single success or a position.
    const Verdict verdicts[] = {Verdict::Ok,
                                Verdict::WrongAnswer,
                                Verdict::TimeLimit,
                                Verdict::RuntimeError,
                                Verdict::OutputLimit,
                                Verdict::CompileError,
                                Verdict::NoAnswer,
                                Verdict::Stopped,
                                Verdict::CannotStart,
                                Verdict::NotChecked,
                                Verdict::PresentationError,
                                Verdict::CheckerError,
                                Verdict::Ok};
    int n = 0;
    // Tests and results are filled in step, since they are matched by index. Each gets its own
    // time: the first is named «01» with 1000 + 1 × 10 = 1010 ms, shown as «1,01 с», and the last
    // is «13» with 1130 ms, so a shifted row would be noticed.
    for (Verdict v : verdicts) {
        ++n;
        d.tests << TestCase{QString::number(n).rightJustified(2, '0'), {}, {}};
        TestResult r;
        r.verdict = v;
        r.timeMs = 1000 + n * 10;
        d.results << r;
    }
    // The source holds the characters HTML must escape, and «%1 %2», which would be altered if the
    // source were put into the page before a further QString::arg.
    d.source = "public class Sum {\n    // a < b && c > d; \"кавычки\" & 'апостроф' %1 %2\n}\n";
    return d;
}

// Who handed it in, which tests it ran, and whether they are the teacher's.
TEST(TaskReportTest, HoldsThePupilTheTestsHashAndTheirCount) {
    ReportData d = everyVerdict();
    d.pupil = "Маша <Петрова>";
    d.testsHash = QString(64, 'b');
    d.groupLines = {"Группа 01–03: пройдено 1 из 3 — 0 из 30 баллов", "Баллы: 0 из 30."};
    QString html = QString::fromUtf8(TaskReport::Html(d));
    EXPECT_TRUE(html.contains("<tr><th>Ученик</th><td>Маша &lt;Петрова&gt;</td></tr>"));
    EXPECT_TRUE(html.contains("<tr><th>Пользователь</th><td>petya</td></tr>"));
    EXPECT_TRUE(html.contains("<tr><th>Тестов задачи</th><td>13</td></tr>"));
    EXPECT_TRUE(html.contains("<tr><th>SHA-256 тестов задачи</th><td class=\"hash\">" +
                              QString(64, 'b') + "</td>"));
    EXPECT_TRUE(html.contains("<p>Группа 01–03: пройдено 1 из 3 — 0 из 30 баллов</p>"));
    EXPECT_TRUE(html.contains("<p>Баллы: 0 из 30.</p>"));
    EXPECT_FALSE(html.contains("тесты задачи изменены")); // nothing recorded to differ from
    // Three states are tried in turn: no recorded hash, an equal one and a different one. Only the
    // last may bring up the note that the tests were changed.
    d.recordedHash = d.testsHash;
    EXPECT_FALSE(QString::fromUtf8(TaskReport::Html(d)).contains("тесты задачи изменены"));
    d.recordedHash = QString(64, 'c');
    html = QString::fromUtf8(TaskReport::Html(d));
    EXPECT_TRUE(html.contains("<td class=\"bad\">тесты задачи изменены</td>"));
}

TEST(TaskReportTest, HoldsTheTaskEveryVerdictAndTheCount) {
    const ReportData d = everyVerdict();
    const QString html = QString::fromUtf8(TaskReport::Html(d));
    QTextDocument shown;
    shown.setHtml(html);
    // Plain text has the entities decoded, so the title's angle brackets must be seen here, while
    // the raw HTML must not contain them unescaped.
    const QString seen = shown.toPlainText();
    EXPECT_TRUE(seen.contains("Сумма <двух> чисел"));
    EXPECT_FALSE(html.contains("<двух>")) << "the title is not escaped";
    EXPECT_TRUE(seen.contains("16.12.2026 09:05:07"));
    EXPECT_TRUE(seen.contains("petya"));
    EXPECT_TRUE(seen.contains("Sum.java"));
    EXPECT_TRUE(seen.contains(d.limits));
    const QStringList rows = tableRows(html);
    QStringList verdictRows;
    // Keeps the rows from the verdict table's header on and drops those of the tables before it.
    // indexOf gives the first equal row, so this works while no verdict row repeats an earlier
    // one.
    for (const QString& row : rows)
        if (rows.indexOf(row) >= rows.indexOf("Тест | Вердикт | Время"))
            verdictRows << row;
    // Times only of runs that ended by themselves or at a limit.
    EXPECT_EQ(verdictRows,
              (QStringList{"Тест | Вердикт | Время", "01 | OK | 1,01 с",
                           "02 | Неправильный ответ | 1,02 с", "03 | Превышено время | 1,03 с",
                           "04 | Ошибка выполнения | 1,04 с", "05 | Превышен лимит вывода | 1,05 с",
                           "06 | Ошибка компиляции | ", "07 | Нет ответа для сравнения | 1,07 с",
                           "08 | Остановлен | ", "09 | Не удалось запустить | ",
                           "10 | Не проверен | ", "11 | Неверный формат ответа | 1,11 с",
                           "12 | Ошибка проверщика | 1,12 с", "13 | OK | 1,13 с"}));
    EXPECT_TRUE(seen.contains("Пройдено 2 из 13"));
    EXPECT_EQ(TaskReport::Passed(d.results), 2);
    // The wrong form and the checker's failure are counted apart and coloured apart.
    EXPECT_TRUE(seen.contains("неверный формат ответа: 1, ошибка проверщика: 1"));
    EXPECT_TRUE(html.contains("<td class=\"pe\">Неверный формат ответа</td>"));
    EXPECT_TRUE(html.contains("<td class=\"cf\">Ошибка проверщика</td>"));
}

TEST(TaskReportTest, HoldsTheSourceExactlyAndItsHash) {
    const ReportData d = everyVerdict();
    const QString html = QString::fromUtf8(TaskReport::Html(d));
    EXPECT_TRUE(html.contains("// a &lt; b &amp;&amp; c &gt; d;")) << html.toStdString();
    QTextDocument shown;
    shown.setHtml(html);
    // The sample ends with a line break that need not survive the layout, so the ends are trimmed
    // before the search; the inner lines and spaces must match exactly.
    EXPECT_TRUE(shown.toPlainText().contains(QString::fromUtf8(d.source).trimmed()));
    const QString hash = sha256sum(d.source);
    ASSERT_EQ(hash.size(), 64);
    EXPECT_EQ(TaskReport::Sha256Hex(d.source), hash);
    EXPECT_TRUE(html.contains(hash));
    // One changed byte changes the hash the report shows.
    ReportData changed = d;
    // Only the first letter changes, from «p» to «P», in a copy. The page made from it must no
    // longer hold the old hash anywhere.
    changed.source[0] = 'P';
    EXPECT_FALSE(QString::fromUtf8(TaskReport::Html(changed)).contains(hash));
}

TEST(TaskReportTest, ThePageIsUtf8HtmlThatPrints) {
    const QByteArray html = TaskReport::Html(everyVerdict());
    // The doctype must be the very first bytes, so no byte order mark may precede it; the meta tag
    // states the encoding instead.
    EXPECT_TRUE(html.startsWith("<!DOCTYPE html>"));
    EXPECT_TRUE(html.contains("<meta charset=\"utf-8\">"));
    EXPECT_TRUE(html.contains("@media print"));
    EXPECT_FALSE(html.contains("<script"));
    EXPECT_FALSE(TaskReport::UserName().isEmpty());
}

// What the class check reads back from a report is what the report was written with, also
// where the values hold what HTML escapes; a page that is no report claims nothing.
TEST(TaskReportTest, ReadGivesBackWhatTheReportClaims) {
    ReportData d = everyVerdict();
    // The name contains angle brackets, an ampersand and quotes, so it is equal again only if Read
    // undoes exactly the escaping that Html applied.
    d.pupil = "Иванов <Пётр> & \"Ко\"";
    d.testsHash = QString(64, 'a');
    const ReportClaim claim = TaskReport::Read(TaskReport::Html(d));
    EXPECT_TRUE(claim.found);
    EXPECT_EQ(claim.passed, 2);
    EXPECT_EQ(claim.total, 13);
    EXPECT_EQ(claim.pupil, d.pupil);
    EXPECT_EQ(claim.limits, d.limits);
    EXPECT_EQ(claim.testsHash, d.testsHash);
    EXPECT_EQ(claim.sourceHash, TaskReport::Sha256Hex(d.source));

    // The text has the word that opens the count but no numbers after it. That must not pass for a
    // report, and the other claims stay empty.
    const ReportClaim none = TaskReport::Read("<p>Пройдено много</p>");
    EXPECT_FALSE(none.found);
    EXPECT_TRUE(none.pupil.isEmpty());
    EXPECT_TRUE(none.sourceHash.isEmpty());
}

} // namespace
