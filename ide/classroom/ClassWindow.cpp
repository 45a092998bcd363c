/*
 * Shows one class check in a dialog: check() takes a job, starts m_check and lays out a table with
 * a row per pupil, then signals from m_check drive the rest. Each finished pupil refills its row
 * and moves the progress bar, and the end of the run sets the status line and the buttons. A
 * comparison of the works runs beside the check and feeds the second tab. A table row, a pupil of
 * the job and an entry of m_check.results() share one index, which the filling and the double
 * click both rely on. Saving builds both files from the same results and from the comparison, if
 * it has ended.
 */
#include "classroom/ClassWindow.h"

#include "classroom/ClassTable.h"
#include "classroom/ClassroomTexts.h"
#include "classroom/SimilarTable.h"
#include "classroom/SimilarWorksTab.h"
#include "editor/JavaEditor.h"

#include <QBoxLayout>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <algorithm>

namespace {
QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// An empty path or a file that cannot be opened gives empty bytes, so the view is blank and no
// error is raised. At most the first 65536 bytes are read, which keeps a huge test from being
// loaded whole into a text view.
QByteArray readSome(const QString& path) {
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    return file.read(64 * 1024);
}

// A read-only text with its title above it.
QWidget* titled(const QString& title, QWidget* body) {
    // The box has no parent yet: its layout takes over the title and the body, and the caller must
    // put the box into a layout or splitter for it to be owned.
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(title));
    layout->addWidget(body);
    return box;
}

QPlainTextEdit* plain(const QByteArray& bytes) {
    auto* view = new QPlainTextEdit(QString::fromUtf8(bytes));
    view->setReadOnly(true);
    view->setLineWrapMode(QPlainTextEdit::NoWrap);
    return view;
}
} // namespace

// The widgets are made without a parent. Adding them to the layouts and to the tab widget hands
// them to this dialog, which deletes them with itself.
ClassWindow::ClassWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("classWindow"));
    setWindowTitle(text(ClassroomTexts::kWindowTitle));
    setAccessibleName(text(ClassroomTexts::kWindowTitle));
    resize(900, 480);
    m_status = new QLabel;
    m_status->setWordWrap(true);
    m_sandbox = new QLabel(text(ClassroomTexts::kNoSandboxNote));
    m_sandbox->setStyleSheet(QStringLiteral("color: #b00; font-weight: bold"));
    m_sandbox->setWordWrap(true);
    m_sandbox->hide();
    m_progress = new QProgressBar;
    m_stop = new QPushButton(text(ClassroomTexts::kStop));
    m_save = new QPushButton(text(ClassroomTexts::kSave));
    m_save->setEnabled(false);
    m_table = new QTableWidget;
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->verticalHeader()->hide();
    auto* bar = new QHBoxLayout;
    bar->addWidget(m_progress, 1);
    bar->addWidget(m_stop);
    bar->addWidget(m_save);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_status);
    layout->addLayout(bar);
    layout->addWidget(m_sandbox);
    m_similarTab = new SimilarWorksTab;
    auto* tabs = new QTabWidget;
    tabs->addTab(m_table, text(ClassroomTexts::kResultsTab));
    tabs->addTab(m_similarTab, text(ClassroomTexts::kSimilarTab));
    layout->addWidget(tabs, 1);
    connect(&m_similar, &SimilarWorks::finished, m_similarTab, &SimilarWorksTab::refresh);
    // Only asks the check to stop; the buttons and the status line change in onFinished, when the
    // check reports its end.
    connect(m_stop, &QPushButton::clicked, this, [this] { m_check.stop(); });
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    // The row is passed on as the pupil's index. That holds because sorting is not enabled on the
    // table; with sorting, a row could open another pupil's work.
    connect(m_table, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { showWork(row); });
    connect(&m_check, &ClassCheck::pupilStarted, this, [this](int pupil) {
        m_status->setText(text(ClassroomTexts::kChecking).arg(m_check.job().pupils[pupil].name));
    });
    // The bar counts finished pupils rather than showing the index of the last one, so it does not
    // depend on the order in which they finish.
    connect(&m_check, &ClassCheck::pupilFinished, this, [this](int pupil, const PupilResult&) {
        fillRow(pupil);
        m_progress->setValue(m_progress->value() + 1);
    });
    connect(&m_check, &ClassCheck::finished, this, &ClassWindow::onFinished);
}

void ClassWindow::check(const ClassJob& job, const QString& workFolder) {
    m_workFolder = workFolder;
    // The report column goes after those of Header, so its index equals the size of Header;
    // fillRow finds it that way.
    const QStringList columns = ClassTable::Header(job) << text(ClassroomTexts::kReport);
    m_table->clear();
    m_table->setColumnCount(int(columns.size()));
    m_table->setHorizontalHeaderLabels(columns);
    m_table->setRowCount(int(job.pupils.size()));
    for (int row = 0; row < job.pupils.size(); ++row)
        m_table->setItem(row, 0, new QTableWidgetItem(job.pupils[row].name));
    // Open works show results of the previous job, which the new one replaces.
    closeWorks();
    m_progress->setRange(0, int(job.pupils.size()));
    m_progress->setValue(0);
    m_sandbox->hide();
    m_save->setEnabled(false);
    m_stop->setEnabled(true);
    // Must come before the fillRow and fitColumns calls below: they read the job and the results
    // from m_check, not from the parameter.
    m_check.start(job);
    m_similarTab->begin(&m_similar, PupilNames(job));
    CompareBeside(m_similar, m_check, job);
    for (int row = 0; row < job.pupils.size(); ++row)
        fillRow(row); // the reports are known before any check
    fitColumns();
}

void ClassWindow::fitColumns() {
    m_table->resizeColumnsToContents();
    // A test's column holds any code whole from the start, before its cells are filled: codes
    // are at most two letters, none wider than "WW".
    const int widest = m_table->fontMetrics().horizontalAdvance(QStringLiteral("WW"));
    const int margin =
        2 * m_table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_table) + 16;
    // Column 0 is the name, so test i stands in column 1 + i: three tests take columns 1 to 3. The
    // width is only ever raised here, so a long test name in the header still fits.
    for (int i = 0; i < m_check.job().tests.size(); ++i)
        m_table->setColumnWidth(1 + i, std::max(m_table->columnWidth(1 + i), widest + margin));
}

void ClassWindow::closeWorks() {
    // Finds the dialogs by the object name that showWork gives them, so the two strings must stay
    // equal. They delete themselves after closing.
    for (QDialog* work :
         findChildren<QDialog*>(QStringLiteral("pupilWork"), Qt::FindDirectChildrenOnly))
        work->close();
}

void ClassWindow::hideEvent(QHideEvent* event) {
    // The pupils' works belong to this check: they go with its window.
    closeWorks();
    QDialog::hideEvent(event);
}

// Runs for every pupil at the start and again when that pupil finishes. Before the check only the
// name and the report are filled; setItem replaces and deletes the older cell, so filling a row
// twice is fine.
void ClassWindow::fillRow(int pupil) {
    const PupilResult& r = m_check.results()[pupil];
    const int tests = int(m_check.job().tests.size());
    auto* name = new QTableWidgetItem(ClassTable::NameWithNote(r));
    name->setToolTip(name->text());
    m_table->setItem(pupil, 0, name);
    if (r.checked) {
        for (int i = 0; i < tests; ++i) {
            // The results may be fewer than the tests; a default TestResult then fills the cell
            // instead of an index past the end of the list.
            const TestResult test = i < r.results.size() ? r.results[i] : TestResult();
            auto* cell = new QTableWidgetItem(ClassTable::VerdictCode(test.verdict));
            cell->setTextAlignment(Qt::AlignCenter);
            cell->setBackground(QColor(ClassTable::VerdictColour(test.verdict)));
            // The text is forced to black because the background is a fixed light colour, on which
            // a dark theme's light text would be hard to read.
            cell->setForeground(QColor(Qt::black));
            cell->setToolTip(ClassTable::CellTip(r, test.verdict));
            m_table->setItem(pupil, 1 + i, cell);
        }
        // The columns after the tests shift with the job. With three tests, the passed count is
        // column 4; with groups, points are 5, the time 6 and the report 7; without groups, the
        // time is 5 and the report 6.
        int column = 1 + tests;
        m_table->setItem(
            pupil, column++,
            new QTableWidgetItem(text(ClassroomTexts::kPassedOf).arg(r.passed).arg(tests)));
        if (!m_check.job().groups.isEmpty())
            m_table->setItem(pupil, column++, new QTableWidgetItem(QString::number(r.points)));
        m_table->setItem(pupil, column, new QTableWidgetItem(QString::number(r.longestMs)));
        // One program run outside the sandbox is enough to show the warning, and later pupils do
        // not hide it; only a new check does.
        if (!r.sandboxed)
            m_sandbox->show();
    }
    const int reportColumn = int(ClassTable::Header(m_check.job()).size());
    auto* report = new QTableWidgetItem(ClassTable::ReportText(r));
    if (r.reportDiffers()) {
        report->setForeground(QColor(0xb0, 0, 0));
        QFont bold = report->font();
        bold.setBold(true);
        report->setFont(bold);
    }
    m_table->setItem(pupil, reportColumn, report);
}

void ClassWindow::onFinished() {
    m_stop->setEnabled(false);
    int checked = 0;
    for (const PupilResult& r : m_check.results())
        checked += r.checked;
    const int all = int(m_check.results().size());
    // A failure of the teacher's side (the temporary folder, the task's checker) is said
    // instead of a count: no pupil has a verdict.
    const bool failed = !m_check.failure().isEmpty();
    // Fewer checked works than pupils means a stopped check: 12 of 30 gives the stopped text with
    // both numbers, 30 of 30 the done text.
    QString status = failed
                         ? m_check.failure()
                         : text(checked == all ? ClassroomTexts::kDone : ClassroomTexts::kStopped)
                               .arg(checked)
                               .arg(all);
    if (m_check.checkerAlwaysFailed())
        status += QLatin1Char('\n') + text(ClassroomTexts::kCheckerAlwaysFailed);
    m_status->setText(status);
    // The empty style takes away the red left by an earlier check.
    m_status->setStyleSheet(failed || m_check.checkerAlwaysFailed()
                                ? QStringLiteral("color: #b00; font-weight: bold")
                                : QString());
    // A stopped check can still be saved with the works it reached; a failure on the teacher's
    // side cannot.
    m_save->setEnabled(!failed);
    fitColumns();
}

bool ClassWindow::save() {
    const QString csv = m_workFolder + QLatin1Char('/') + text(ClassTable::kCsvName);
    const QString html = m_workFolder + QLatin1Char('/') + text(ClassTable::kHtmlName);
    const QStringList names = PupilNames(m_check.job());
    // Saved before the comparing has ended, the CSV goes without the column and the page
    // without the section rather than with an empty one that says nobody is alike.
    const bool compared = m_similar.isDone() && !m_similar.failedAll();
    // The threshold set in the tab also goes to both files.
    const int threshold = m_similarTab->threshold();
    const QStringList similarTo =
        compared ? SimilarTable::SimilarColumn(m_similar.pairs(), names, threshold) : QStringList();
    const QString similarSection =
        compared ? SimilarTable::HtmlSection(m_similar.pairs(), names, threshold) : QString();
    // Both contents are built before the first file is written. The CSV goes first, so if the page
    // fails, the new CSV is already in place.
    for (const auto& [path, bytes] :
         {std::pair{csv, ClassTable::Csv(m_check.job(), m_check.results(), similarTo)},
          std::pair{html, ClassTable::Html(m_check.job(), m_check.results(), similarSection)}}) {
        // QSaveFile writes to a temporary file and replaces the target only in commit(), so a
        // failed write leaves the earlier results as they were.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() ||
            !file.commit()) {
            m_status->setText(text(ClassroomTexts::kCannotSave).arg(path, file.errorString()));
            return false;
        }
    }
    // Both paths go into one arg call, so a "%2" inside the first path is not taken for the second
    // placeholder.
    m_status->setText(text(ClassroomTexts::kSaved).arg(csv, html));
    return true;
}

void ClassWindow::showWork(int pupil) {
    const PupilResult& r = m_check.results()[pupil];
    auto* dialog = new QDialog(this);
    // Closing the dialog deletes it; otherwise each double click would leave one more hidden child
    // until this window is destroyed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setObjectName(QStringLiteral("pupilWork"));
    dialog->setWindowTitle(text(ClassroomTexts::kWorkTitle).arg(r.work.name));
    dialog->resize(900, 600);
    auto* source = new JavaEditor;
    // A solution too large to check is not shown either.
    source->setBytes(r.note.isEmpty() ? readSome(r.work.sourceFile) : QByteArray());
    source->setReadOnly(true);
    auto* split = new QSplitter(Qt::Vertical);
    split->addWidget(titled(text(ClassroomTexts::kSource), source));
    auto* failed = new QLabel(text(ClassroomTexts::kAllPassed));
    failed->setWordWrap(true);
    auto* tests = new QWidget;
    auto* testsLayout = new QVBoxLayout(tests);
    testsLayout->setContentsMargins(0, 0, 0, 0);
    testsLayout->addWidget(failed);
    // Stops at the first test whose verdict is not Ok and shows only that one. Result i belongs to
    // test i of the job, so both lists must keep the same order.
    for (int i = 0; i < r.results.size(); ++i) {
        const TestResult& t = r.results[i];
        if (t.verdict == Verdict::Ok)
            continue;
        const TestCase& test = m_check.job().tests[i];
        failed->setText(
            text(ClassroomTexts::kFirstFailed).arg(test.name, ClassTable::VerdictTip(t.verdict)) +
            (t.detail.isEmpty() ? QString() : QStringLiteral("\n") + t.detail));
        auto* row = new QSplitter(Qt::Horizontal);
        row->addWidget(titled(text(ClassroomTexts::kInput), plain(readSome(test.inputPath))));
        row->addWidget(titled(text(ClassroomTexts::kExpected), plain(readSome(test.answerPath))));
        // Cut to the same 64 KiB as the files beside it.
        row->addWidget(titled(text(ClassroomTexts::kReceived), plain(t.received.left(64 * 1024))));
        testsLayout->addWidget(row, 1);
        // value(i) gives empty bytes when nothing is stored for this test, and the error view is
        // then left out.
        if (const QByteArray errors = r.errors.value(i); !errors.isEmpty()) {
            QPlainTextEdit* view = plain(errors);
            view->setObjectName(QStringLiteral("standardError"));
            // About twelve lines high, so that the error text leaves room for the three views
            // above; longer text scrolls.
            view->setMaximumHeight(view->fontMetrics().lineSpacing() * 12);
            testsLayout->addWidget(titled(text(ClassroomTexts::kStandardError), view));
        }
        break;
    }
    split->addWidget(tests);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(split);
    // show() returns at once, so several works can be open side by side while the check goes on.
    dialog->show();
}
