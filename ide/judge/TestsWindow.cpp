#include "judge/TestsWindow.h"

#include "app/CommandError.h"
#include "app/TextFiles.h"
#include "judge/JudgeTexts.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTextBlock>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr qint64 kShownBytes = 1024 * 1024; // a pane shows the start of a huge file only

QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

QString seconds(qint64 ms) {
    return text(JudgeTexts::kSeconds)
        .arg(QString::number(ms / 1000.0, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')));
}

QByteArray readShown(const QString& path) {
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    return AnswerCheck::NormaliseLineEnds(
        AnswerCheck::WithoutByteOrderMark(file.read(kShownBytes)));
}

QPlainTextEdit* pane(const char* name) {
    auto* edit = new QPlainTextEdit;
    edit->setReadOnly(true);
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    edit->setAccessibleName(text(name));
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    edit->setFont(font);
    return edit;
}

QWidget* titled(const char* title, QWidget* content) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(text(title));
    label->setBuddy(content);
    layout->addWidget(label);
    layout->addWidget(content, 1);
    return box;
}

// Shows bytes in a pane and marks [start, start + length) of them; an empty stretch marks
// the place with the caret.
void showMarked(QPlainTextEdit& edit, const QByteArray& bytes, qsizetype start, qsizetype length) {
    edit.setPlainText(QString::fromUtf8(bytes));
    QList<QTextEdit::ExtraSelection> marks;
    if (start >= 0) {
        const int from = int(QString::fromUtf8(bytes.left(start)).size());
        const int to = from + int(QString::fromUtf8(bytes.mid(start, length)).size());
        QTextEdit::ExtraSelection mark;
        mark.cursor = QTextCursor(edit.document());
        mark.cursor.setPosition(from);
        mark.cursor.setPosition(to, QTextCursor::KeepAnchor);
        mark.format.setBackground(QColor(255, 190, 190));
        marks << mark;
        QTextCursor caret(edit.document());
        caret.setPosition(from);
        edit.setTextCursor(caret);
        edit.ensureCursorVisible();
    }
    edit.setExtraSelections(marks);
}

} // namespace

TestsWindow::TestsWindow(Hooks hooks, QWidget* parent)
    : QWidget(parent, Qt::Window), m_hooks(std::move(hooks)), m_list(new QTreeWidget),
      m_summary(new QLabel), m_detail(pane(JudgeTexts::kDetailName)),
      m_input(pane(JudgeTexts::kInputTitle)), m_expected(pane(JudgeTexts::kExpectedTitle)),
      m_received(pane(JudgeTexts::kReceivedTitle)),
      m_checkButton(new QPushButton(text(JudgeTexts::kCheck))),
      m_stopButton(new QPushButton(text(JudgeTexts::kStop))),
      m_addButton(new QPushButton(text(JudgeTexts::kAddTest))),
      m_removeButton(new QPushButton(text(JudgeTexts::kRemoveTest))),
      m_timeLimit(new QDoubleSpinBox), m_exact(new QCheckBox(text(JudgeTexts::kExact))) {
    setWindowTitle(text(JudgeTexts::kWindowTitle));
    setAccessibleName(text(JudgeTexts::kWindowTitle));
    resize(1000, 600);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {m_checkButton, m_stopButton, m_addButton, m_removeButton})
        buttons->addWidget(button);
    buttons->addStretch(1);
    auto* limitLabel = new QLabel(text(JudgeTexts::kTimeLimitLabel));
    limitLabel->setBuddy(m_timeLimit);
    m_timeLimit->setRange(0.1, 60);
    m_timeLimit->setDecimals(1);
    m_timeLimit->setSingleStep(0.5);
    m_timeLimit->setValue(ProgramRun::Limits().timeMs / 1000.0);
    m_timeLimit->setAccessibleName(limitLabel->text());
    buttons->addWidget(limitLabel);
    buttons->addWidget(m_timeLimit);
    m_memoryLimit = new QSpinBox;
    auto* memoryLabel = new QLabel(text(JudgeTexts::kMemoryLimitLabel));
    memoryLabel->setBuddy(m_memoryLimit);
    // Below 16 MB the JVM itself hardly starts.
    m_memoryLimit->setRange(16, 4096);
    m_memoryLimit->setSingleStep(64);
    m_memoryLimit->setValue(ProgramRun::Limits().memoryMb);
    m_memoryLimit->setAccessibleName(memoryLabel->text());
    buttons->addWidget(memoryLabel);
    buttons->addWidget(m_memoryLimit);
    buttons->addSpacing(12);
    buttons->addWidget(m_exact);

    m_list->setAccessibleName(text(JudgeTexts::kListName));
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({text(JudgeTexts::kColumnTest), text(JudgeTexts::kColumnVerdict),
                             text(JudgeTexts::kColumnTime)});
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_list->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_list->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    m_detail->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_detail->setFont(font());

    auto* answers = new QSplitter(Qt::Horizontal);
    answers->addWidget(titled(JudgeTexts::kInputTitle, m_input));
    answers->addWidget(titled(JudgeTexts::kExpectedTitle, m_expected));
    answers->addWidget(titled(JudgeTexts::kReceivedTitle, m_received));
    auto* right = new QSplitter(Qt::Vertical);
    right->addWidget(m_detail);
    right->addWidget(answers);
    right->setStretchFactor(1, 1);
    right->setSizes({110, 400});
    auto* main = new QSplitter(Qt::Horizontal);
    main->addWidget(m_list);
    main->addWidget(right);
    main->setStretchFactor(1, 1);
    main->setSizes({360, 640});

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(main, 1);
    layout->addWidget(m_summary);
    m_summary->setAccessibleName(text(JudgeTexts::kSummaryName));

    connect(m_checkButton, &QPushButton::clicked, this, [this] { m_hooks.check(); });
    connect(m_stopButton, &QPushButton::clicked, this, &TestsWindow::stop);
    connect(m_addButton, &QPushButton::clicked, this,
            [this] { m_hooks.guard([this] { addTest(); }); });
    connect(m_removeButton, &QPushButton::clicked, this,
            [this] { m_hooks.guard([this] { removeTest(); }); });
    connect(m_list, &QTreeWidget::currentItemChanged, this, &TestsWindow::showSelected);
    connect(&m_runner, &TestRunner::compileStarted, this,
            [this] { m_summary->setText(text(JudgeTexts::kCompiling)); });
    connect(&m_runner, &TestRunner::testStarted, this, &TestsWindow::onTestStarted);
    connect(&m_runner, &TestRunner::testFinished, this, &TestsWindow::onTestFinished);
    connect(&m_runner, &TestRunner::finished, this, [this] {
        setRunning(false);
        showSummary();
    });
    setRunning(false);
}

QString TestsWindow::testsFolder() const {
    const QString folder = m_hooks.programFolder();
    if (folder.isEmpty())
        throw CommandError(text(JudgeTexts::kNoFile));
    return TestDiscovery::testsFolderOf(folder);
}

void TestsWindow::present() {
    show();
    raise();
    activateWindow();
}

void TestsWindow::run(JudgeJob job) {
    stop();
    const QString folder = TestDiscovery::testsFolderOf(QFileInfo(job.sourceFile).absolutePath());
    job.tests = TestDiscovery::discover(folder);
    job.limits.timeMs = int(m_timeLimit->value() * 1000 + 0.5);
    job.limits.memoryMb = m_memoryLimit->value();
    job.exact = m_exact->isChecked();
    showTests(job.tests);
    if (job.tests.isEmpty()) {
        m_summary->setText(text(JudgeTexts::kNoTests).arg(QDir::toNativeSeparators(folder)));
        return;
    }
    setRunning(true);
    m_runner.start(job);
}

void TestsWindow::stop() {
    m_runner.stop();
}

void TestsWindow::closeEvent(QCloseEvent* event) {
    // A closed window leaves no process behind, the warm compiler included.
    m_runner.release();
    QWidget::closeEvent(event);
}

void TestsWindow::setRunning(bool running) {
    m_stopButton->setEnabled(running);
    m_addButton->setEnabled(!running);
    m_removeButton->setEnabled(!running);
}

void TestsWindow::showTests(const QList<TestCase>& tests) {
    m_tests = tests;
    m_results = QList<TestResult>(tests.size());
    m_list->clear();
    for (int i = 0; i < tests.size(); ++i) {
        auto* item = new QTreeWidgetItem(m_list);
        item->setText(0, tests[i].name);
        setRow(i);
    }
    if (!tests.isEmpty())
        m_list->setCurrentItem(m_list->topLevelItem(0));
    showSelected();
    showSummary();
}

void TestsWindow::reloadTests() {
    showTests(TestDiscovery::discover(testsFolder()));
}

void TestsWindow::setRow(int index) {
    QTreeWidgetItem* item = m_list->topLevelItem(index);
    const TestResult& r = m_results[index];
    item->setText(1, VerdictText(r.verdict));
    const bool ran = r.verdict != Verdict::NotChecked && r.verdict != Verdict::Running &&
                     r.verdict != Verdict::CompileError && r.verdict != Verdict::CannotStart &&
                     r.verdict != Verdict::Stopped;
    item->setText(2, !ran ? QString()
                     : r.overLimit
                         ? text(JudgeTexts::kOverSeconds).arg(seconds(r.timeMs).section(' ', 0, 0))
                         : seconds(r.timeMs));
    QColor colour = palette().color(QPalette::Text);
    if (r.verdict == Verdict::Ok)
        colour = QColor(0, 128, 0);
    else if (ran || r.verdict == Verdict::CompileError)
        colour = QColor(200, 0, 0);
    item->setForeground(1, colour);
}

void TestsWindow::showSelected() {
    const int index = m_list->indexOfTopLevelItem(m_list->currentItem());
    if (index < 0 || index >= m_tests.size()) {
        for (QPlainTextEdit* edit : {m_detail, m_input, m_expected, m_received})
            edit->clear();
        return;
    }
    const TestCase& test = m_tests[index];
    const TestResult& r = m_results[index];
    QString detail = VerdictText(r.verdict);
    if (!r.detail.isEmpty())
        detail += (r.verdict == Verdict::CompileError ? "\n" : ": ") + r.detail;
    m_detail->setPlainText(detail);
    showMarked(*m_input, readShown(test.inputPath), -1, 0);
    showMarked(*m_expected, readShown(test.answerPath), r.difference.expectedStart,
               r.difference.expectedLength);
    showMarked(*m_received, r.received.left(kShownBytes), r.difference.receivedStart,
               r.difference.receivedLength);
}

void TestsWindow::showSummary() {
    int passed = 0;
    qint64 total = 0;
    for (const TestResult& r : m_results) {
        passed += r.verdict == Verdict::Ok;
        total += r.timeMs;
    }
    if (m_tests.isEmpty())
        return;
    m_summary->setText(text(JudgeTexts::kSummaryTime)
                           .arg(passed)
                           .arg(m_tests.size())
                           .arg(seconds(total).section(' ', 0, 0)));
}

void TestsWindow::onTestStarted(int index) {
    m_results[index].verdict = Verdict::Running;
    setRow(index);
    m_summary->setText(
        text(JudgeTexts::kRunningTest).arg(m_tests[index].name).arg(index + 1).arg(m_tests.size()));
}

void TestsWindow::onTestFinished(int index, const TestResult& result) {
    m_results[index] = result;
    setRow(index);
    if (m_list->indexOfTopLevelItem(m_list->currentItem()) == index)
        showSelected();
}

void TestsWindow::addTest() {
    const QString folder = testsFolder();
    if (!QDir().mkpath(folder))
        throw CommandError(text(JudgeTexts::kCannotCreateFolder).arg(folder));
    const TestCase next = TestDiscovery::nextTest(folder, TestDiscovery::discover(folder));
    const auto [input, answer] = m_hooks.ioPages();
    TextFiles::writeLines(next.inputPath, TextFiles::splitLines(input));
    TextFiles::writeLines(next.answerPath, TextFiles::splitLines(answer));
    reloadTests();
    for (int i = 0; i < m_tests.size(); ++i)
        if (m_tests[i].inputPath == next.inputPath)
            m_list->setCurrentItem(m_list->topLevelItem(i));
}

void TestsWindow::removeTest() {
    const int index = m_list->indexOfTopLevelItem(m_list->currentItem());
    if (index < 0 || index >= m_tests.size())
        return;
    const TestCase test = m_tests[index];
    for (const QString& path : {test.inputPath, test.answerPath})
        if (!path.isEmpty() && !QFile::remove(path))
            throw CommandError(text(JudgeTexts::kCannotRemove).arg(path));
    reloadTests();
    if (m_tests.size() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(qMin(index, int(m_tests.size()) - 1)));
}
