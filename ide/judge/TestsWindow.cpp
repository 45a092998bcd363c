/*
 * Runs a program on its tests and shows each verdict beside the input, the expected answer and the
 * received one, in a dialog or docked under the editor. run() finds the tests itself and
 * runGiven() takes the caller's; both go through start(), which settles the limits, resets the
 * list and hands the job to m_runner. The runner's signals then fill m_results row by row until
 * its finished signal closes the check. A list row, m_tests and m_results share one index, so
 * showTests() replaces all three together. The open file and the task are asked from the hooks
 * anew, and dropStale() discards results that belong to another file.
 */
#include "judge/TestsWindow.h"

#include "app/CommandError.h"
#include "app/TextFiles.h"
#include "app/UserSettings.h"
#include "judge/JudgeTexts.h"
#include "judge/TestSetHash.h"

#include <QCheckBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QShortcut>
#include <QSpinBox>
#include <QSplitter>
#include <QTextBlock>
#include <QThread>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr qint64 kShownBytes = 1024 * 1024; // a pane shows the start of a huge file only
constexpr char kUnderEditorKey[] = "tests/underEditor";

QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Two decimals with a decimal comma: 1234 ms becomes 1,23 inside the kSeconds text. Callers that
// want the number alone take what stands before the first space.
QString seconds(qint64 ms) {
    return text(JudgeTexts::kSeconds)
        .arg(QString::number(ms / 1000.0, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')));
}

// Reads no more than kShownBytes, then drops the byte order mark and unifies line ends, so neither
// shows up in the pane as a difference from the other answers.
QByteArray readShown(const QString& path) {
    QByteArray start;
    try {
        start = TextFiles::readStart(path, kShownBytes);
    } catch (const CommandError&) {
        return {}; // a test whose file is gone or no regular file shows an empty pane
    }
    return AnswerCheck::NormaliseLineEnds(AnswerCheck::WithoutByteOrderMark(start));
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

// The buddy link ties the label to the pane it names, and the stretch of 1 gives the pane all the
// height the label leaves.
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
    // The offsets count bytes while the cursor counts UTF-16 units, so each is converted by
    // decoding the bytes before it. In "да 5" the digit starts at byte 5, as each Cyrillic letter
    // takes two; the decoded prefix has 3 units, so from is 3 and to is 4.
    edit.setPlainText(QString::fromUtf8(bytes));
    QList<QTextEdit::ExtraSelection> marks;
    // A negative start means there is nothing to mark; the empty list set at the end then also
    // removes the marks of the test shown before.
    if (start >= 0) {
        const int from = int(QString::fromUtf8(bytes.left(start)).size());
        const int to = from + int(QString::fromUtf8(bytes.mid(start, length)).size());
        QTextEdit::ExtraSelection mark;
        mark.cursor = QTextCursor(edit.document());
        mark.cursor.setPosition(from);
        mark.cursor.setPosition(to, QTextCursor::KeepAnchor);
        mark.format.setBackground(QColor(255, 190, 190));
        marks << mark;
        // The caret is a second cursor without a selection, so scrolling to the difference does
        // not lay the selection colour over the mark.
        QTextCursor caret(edit.document());
        caret.setPosition(from);
        edit.setTextCursor(caret);
        edit.ensureCursorVisible();
    }
    edit.setExtraSelections(marks);
}

} // namespace

// The parent is also kept in m_owner, because docking gives the window another parent and
// undocking has to find the first one again.
TestsWindow::TestsWindow(Hooks hooks, QWidget* parent)
    : QDialog(parent), m_hooks(std::move(hooks)), m_list(new QTreeWidget), m_summary(new QLabel),
      m_detail(pane(JudgeTexts::kDetailName)), m_input(pane(JudgeTexts::kInputTitle)),
      m_expected(pane(JudgeTexts::kExpectedTitle)), m_received(pane(JudgeTexts::kReceivedTitle)),
      m_checkButton(new QPushButton(text(JudgeTexts::kCheck))),
      m_stopButton(new QPushButton(text(JudgeTexts::kStop))),
      m_addButton(new QPushButton(text(JudgeTexts::kAddTest))),
      m_removeButton(new QPushButton(text(JudgeTexts::kRemoveTest))),
      m_timeLimit(new QDoubleSpinBox), m_exact(new QCheckBox(text(JudgeTexts::kExact))),
      m_reportButton(new QPushButton(text(JudgeTexts::kSaveReport))),
      m_answersButton(new QPushButton(text(JudgeTexts::kMakeAnswers))),
      m_nameButton(new QPushButton(text(JudgeTexts::kPupilNameButton))),
      m_panelButton(new QPushButton(text(JudgeTexts::kUnderEditor))),
      m_checkKey(new QShortcut(QKeySequence(Qt::Key_F5), this)), m_owner(parent),
      m_taskLabel(new QLabel), m_points(new QLabel) {
    setModal(false);
    setSizeGripEnabled(true);
    setWindowTitle(text(JudgeTexts::kWindowTitle));
    setAccessibleName(text(JudgeTexts::kWindowTitle));
    resize(1000, 600);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {m_checkButton, m_stopButton, m_addButton, m_removeButton}) {
        // Enter belongs to the list (it shows a crash's line), never to a default button.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    m_panelButton->setCheckable(true);
    m_panelButton->setAutoDefault(false);
    // Docking needs the host's placeUnder hook; without it the button stays hidden and setDocked()
    // does nothing.
    m_panelButton->setVisible(bool(m_hooks.placeUnder));
    buttons->addWidget(m_panelButton);
    auto* limitLabel = new QLabel(text(JudgeTexts::kTimeLimitLabel));
    limitLabel->setBuddy(m_timeLimit);
    m_timeLimit->setRange(0.1, 60);
    m_timeLimit->setDecimals(1);
    m_timeLimit->setSingleStep(0.5);
    // The limits start from the defaults of ProgramRun, kept in milliseconds and shown in seconds.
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
    auto* taskRow = new QHBoxLayout;
    m_taskLabel->setWordWrap(true);
    taskRow->addWidget(m_taskLabel, 1);
    for (QPushButton* button : {m_answersButton, m_nameButton, m_reportButton}) {
        button->setAutoDefault(false);
        taskRow->addWidget(button);
    }

    m_list->setAccessibleName(text(JudgeTexts::kListName));
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({text(JudgeTexts::kColumnTest), text(JudgeTexts::kColumnVerdict),
                             text(JudgeTexts::kColumnTime)});
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_list->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_list->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    // The verdict text wraps, unlike the three data panes, where a wrapped line would look like
    // two lines of the file.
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
    layout->addLayout(taskRow);
    layout->addWidget(main, 1);
    layout->addWidget(m_summary);
    m_points->setWordWrap(true);
    m_points->hide();
    layout->addWidget(m_points);
    // No name of its own: a screen reader hears the label by its text, "Пройдено 2 из 5".

    connect(m_checkButton, &QPushButton::clicked, this, [this] { m_hooks.check(); });
    connect(m_stopButton, &QPushButton::clicked, this, &TestsWindow::stop);
    // addTest() and removeTest() report trouble by throwing CommandError, so they are run through
    // the guard hook and not called from the slot directly.
    connect(m_addButton, &QPushButton::clicked, this,
            [this] { m_hooks.guard([this] { addTest(); }); });
    connect(m_removeButton, &QPushButton::clicked, this,
            [this] { m_hooks.guard([this] { removeTest(); }); });
    connect(m_reportButton, &QPushButton::clicked, this, [this] {
        if (m_hooks.saveReport)
            m_hooks.guard(m_hooks.saveReport);
    });
    connect(m_nameButton, &QPushButton::clicked, this, [this] {
        if (m_hooks.changeName)
            m_hooks.guard(m_hooks.changeName);
    });
    connect(m_answersButton, &QPushButton::clicked, this, [this] {
        if (m_hooks.makeAnswers)
            m_hooks.guard(m_hooks.makeAnswers);
    });
    // Each change of the current row, by the user or by code, refreshes the panes through this
    // connection.
    connect(m_list, &QTreeWidget::currentItemChanged, this, &TestsWindow::showSelected);
    connect(m_list, &QTreeWidget::itemActivated, this, &TestsWindow::showCrashLine);
    connect(&m_runner, &TestRunner::compileStarted, this,
            [this] { m_summary->setText(text(JudgeTexts::kCompiling)); });
    connect(&m_runner, &TestRunner::testStarted, this, &TestsWindow::onTestStarted);
    connect(&m_runner, &TestRunner::testFinished, this, &TestsWindow::onTestFinished);
    connect(&m_runner, &TestRunner::finished, this, [this] {
        // Set before the two calls below, because taskCheckDone() reads it to enable the report
        // button and to show the points of the groups. A stopped run arrives here too, since
        // stop() also ends in finished().
        m_checkEnded = true;
        setRunning(false);
        showSummary();
        // The callback is taken out of m_whenDone before it is called, so it may start another run
        // and leave a new callback there without losing it.
        if (auto whenDone = std::exchange(m_whenDone, nullptr))
            whenDone();
    });
    // F5 checks from the window as from the editor. Under the editor the main window's own
    // F5 serves: two keys for one window would cancel each other out.
    connect(m_checkKey, &QShortcut::activated, this, [this] { m_hooks.check(); });
    connect(m_panelButton, &QPushButton::toggled, this, [this](bool on) {
        setDocked(on);
        if (const QString file = UserSettings::File(); !file.isEmpty())
            QSettings(file, QSettings::IniFormat).setValue(kUnderEditorKey, on);
    });
    setRunning(false);
    refreshTask();
    const QString settings = UserSettings::File();
    // Restoring the saved choice goes through the button: setChecked() emits toggled, and the
    // handler connected above does the docking. It must therefore stay below that connection.
    if (m_hooks.placeUnder && !settings.isEmpty() &&
        QSettings(settings, QSettings::IniFormat).value(kUnderEditorKey).toBool())
        m_panelButton->setChecked(true);
}

void TestsWindow::setDocked(bool docked) {
    if (docked == m_docked || !m_hooks.placeUnder)
        return;
    // Changing the parent or the window flags hides a widget in Qt, so visibility is noted first
    // and present() shows the window again at the end.
    const bool shown = isVisible();
    m_docked = docked;
    m_checkKey->setEnabled(!docked);
    if (docked) {
        setWindowFlags(Qt::Widget);
        m_hooks.placeUnder(this);
    } else {
        setParent(m_owner, Qt::Dialog);
        // The docked size came from the host's layout, so the window gets its first size back.
        resize(1000, 600);
    }
    setSizeGripEnabled(!docked);
    if (shown)
        present();
}

// Compares the open file with m_shownFor, which showTests() records, and does nothing while they
// agree. Otherwise the old check is forgotten and the tests beside the new file are listed
// unchecked; with no file open the list is emptied.
void TestsWindow::dropStale() {
    if (!m_hooks.openFile)
        return;
    const QString open = m_hooks.openFile();
    if (open == m_shownFor)
        return;
    // Comes before the resets: ending a running check calls the finished handler, which sets
    // m_checkEnded and would undo the reset below.
    stop();
    m_checkedFile.clear();
    m_checkedSource.clear();
    m_checkedTestsHash = {};
    m_checkEnded = false;
    m_points->hide();
    showTests(open.isEmpty() ? QList<TestCase>() : discoverTests(QFileInfo(open).absolutePath()));
    m_summary->clear(); // nothing was checked to count
}

std::optional<TestsWindow::Task> TestsWindow::currentTask() const {
    return m_hooks.task ? m_hooks.task() : std::nullopt;
}

// Brings the window in line with the current task. Without one the limits are unlocked and keep
// the values last shown, those of a former task included.
void TestsWindow::refreshTask() {
    const std::optional<Task> task = currentTask();
    m_taskLabel->setVisible(task.has_value());
    m_reportButton->setVisible(task.has_value());
    m_answersButton->setVisible(task.has_value());
    m_nameButton->setVisible(task.has_value() && m_hooks.changeName);
    dropStale();
    // The task's limits are shown where the pupil would change them, and locked there.
    m_timeLimit->setEnabled(!task);
    m_memoryLimit->setEnabled(!task);
    m_exact->setEnabled(!task);
    if (task) {
        m_taskLabel->setText(task->description);
        m_timeLimit->setValue(task->timeMs / 1000.0);
        m_memoryLimit->setValue(task->memoryMb);
        m_exact->setChecked(task->exact);
    }
    updateTaskButtons();
}

// Waits for the hash if the background thread is still reading the files. Before the first check,
// or after dropStale(), there is no hash and the result is empty.
QString TestsWindow::checkedTestsHash() const {
    return m_checkedTestsHash.valid() ? m_checkedTestsHash.get() : QString();
}

// True when the last check has ended, had tests, and was of a program lying directly in the task's
// folder; a file in a subfolder does not count.
bool TestsWindow::taskCheckDone() const {
    const std::optional<Task> task = currentTask();
    return task && m_checkEnded && !m_tests.isEmpty() &&
           QFileInfo(m_checkedFile).absolutePath() == task->folder;
}

// The report needs an ended check of the task's program, while making answers needs only a task.
void TestsWindow::updateTaskButtons() {
    const bool running = m_runner.isRunning();
    m_reportButton->setEnabled(!running && taskCheckDone() && m_hooks.saveReport);
    m_answersButton->setEnabled(!running && currentTask() && m_hooks.makeAnswers);
}

QString TestsWindow::testsFolder() const {
    const QString folder = m_hooks.programFolder();
    if (folder.isEmpty())
        throw CommandError(text(JudgeTexts::kNoFile));
    return TestDiscovery::testsFolderOf(folder);
}

QString TestsWindow::OwnTestsFolder(const QString& taskFolder) {
    return taskFolder + QLatin1Char('/') + text(JudgeTexts::kOwnTestsFolder);
}

// The folders are compared as plain text, so both hooks must spell the path the same way.
bool TestsWindow::inTask(const QString& programFolder) const {
    const std::optional<Task> task = currentTask();
    return task && !programFolder.isEmpty() && programFolder == task->folder;
}

// The task's tests come first and the pupil's own follow, so adding an own test does not shift the
// indexes of the task's. The own folder is looked at only inside a task.
QList<TestCase> TestsWindow::discoverTests(const QString& programFolder) const {
    QList<TestCase> tests = TestDiscovery::discover(TestDiscovery::testsFolderOf(programFolder));
    if (inTask(programFolder))
        for (TestCase own : TestDiscovery::discover(OwnTestsFolder(programFolder))) {
            own.own = true;
            tests << own;
        }
    return tests;
}

// Within a task only the pupil's own tests may go; outside one, each listed test may. With no row
// selected the index is -1 and the answer is false.
bool TestsWindow::selectedRemovable() const {
    const int index = m_list->indexOfTopLevelItem(m_list->currentItem());
    if (index < 0 || index >= m_tests.size())
        return false;
    return m_tests[index].own || !inTask(m_hooks.programFolder());
}

void TestsWindow::present() {
    show();
    if (m_docked)
        return;
    raise();
    activateWindow();
}

void TestsWindow::run(JudgeJob job) {
    const QString programFolder = QFileInfo(job.sourceFile).absolutePath();
    const QString folder = TestDiscovery::testsFolderOf(programFolder);
    job.tests = discoverTests(programFolder);
    // Cleared before start(), whose stop() may finish a check begun by runGiven(); that check's
    // callback would otherwise be called in the middle of this new run.
    m_whenDone = nullptr;
    start(job);
    if (job.tests.isEmpty())
        m_summary->setText(text(JudgeTexts::kNoTests).arg(QDir::toNativeSeparators(folder)));
}

void TestsWindow::runGiven(JudgeJob job, std::function<void()> whenDone) {
    // The callback is stored only after start(), because the stop() inside it can emit finished()
    // for the previous run, and the handler would take the new callback at once. With no tests the
    // runner is not started, so the callback is called directly.
    start(job);
    if (job.tests.isEmpty())
        whenDone();
    else
        m_whenDone = std::move(whenDone);
}

// Takes the job by value, as its limits are overwritten here. refreshTask() has to run before the
// checked file is recorded, since it may call dropStale(), which clears that record.
void TestsWindow::start(JudgeJob job) {
    stop();
    refreshTask();
    const std::optional<Task> task = currentTask();
    // A task's own program is checked with the task's limits, exactly as the teacher set them.
    if (task && QFileInfo(job.sourceFile).absolutePath() == task->folder) {
        // Taken from the task and not from the spin boxes, which round: a limit of 1250 ms cannot
        // be shown with one decimal, yet the program still gets 1250.
        job.limits.timeMs = task->timeMs;
        job.limits.memoryMb = task->memoryMb;
        job.exact = task->exact;
        job.comparison = task->comparison;
        job.checkerSource = task->checker;
        job.input = task->inputFile ? InputWay::File : InputWay::Standard;
    } else {
        // int() cuts the fraction off, so the added half rounds to the nearest millisecond: a
        // product of 2299.9999 gives 2300, not 2299.
        job.limits.timeMs = int(m_timeLimit->value() * 1000 + 0.5);
        job.limits.memoryMb = m_memoryLimit->value();
        job.exact = m_exact->isChecked();
    }
    m_checkedFile = job.sourceFile;
    // Keeps the source as it was when the check began, so later edits to the file do not alter it.
    // An unreadable file leaves it empty and the check goes on.
    try {
        m_checkedSource = TextFiles::readBytes(job.sourceFile);
    } catch (const CommandError&) {
        m_checkedSource.clear();
    }
    // Hashing may read large files, so it runs on another thread with its own copy of the list. A
    // shared future lets checkedTestsHash() ask for the value more than once.
    m_checkedTestsHash = std::async(std::launch::async, [tests = job.tests] {
                             return TestSetHash::Of(tests);
                         }).share();
    // Reset after stop() may have set it, and before showTests(), whose summary would otherwise
    // score the groups from results that are still blank.
    m_checkEnded = false;
    showTests(job.tests);
    if (job.tests.isEmpty()) {
        updateTaskButtons();
        return;
    }
    setRunning(true);
    m_runner.start(job);
}

void TestsWindow::stop() {
    m_runner.stop();
}

void TestsWindow::done(int result) {
    // A closed window leaves no process behind, the warm compiler included.
    m_runner.release();
    QDialog::done(result);
}

// A crashLine of zero or less means the result has no source line to go to, so activating that row
// does nothing.
void TestsWindow::showCrashLine(QTreeWidgetItem* item) {
    const int index = m_list->indexOfTopLevelItem(item);
    if (index < 0 || index >= m_results.size() || m_results[index].crashLine <= 0)
        return;
    m_hooks.showLine(m_results[index].crashLine);
}

// The check button is left alone, as start() first stops whatever runs. Adding also waits for a
// test that is still being written.
void TestsWindow::setRunning(bool running) {
    m_stopButton->setEnabled(running);
    m_addButton->setEnabled(!running && !m_adding);
    m_removeButton->setEnabled(!running && selectedRemovable());
    updateTaskButtons();
}

void TestsWindow::showTests(const QList<TestCase>& tests) {
    // The tests and blank results are in place before a row becomes current, because
    // setCurrentItem() calls showSelected(), which reads both by index.
    m_tests = tests;
    m_results = QList<TestResult>(tests.size());
    m_shownFor = m_hooks.openFile ? m_hooks.openFile() : QString();
    m_list->clear();
    for (int i = 0; i < tests.size(); ++i) {
        auto* item = new QTreeWidgetItem(m_list);
        item->setText(0, tests[i].own ? text(JudgeTexts::kOwnTestName).arg(tests[i].name)
                                      : tests[i].name);
        setRow(i);
    }
    if (!tests.isEmpty())
        m_list->setCurrentItem(m_list->topLevelItem(0));
    // Called directly as well, since an empty list has no current row to announce and the panes
    // would keep the previous test's text.
    showSelected();
    showSummary();
}

void TestsWindow::reloadTests() {
    testsFolder(); // throws while no file is open
    showTests(discoverTests(m_hooks.programFolder()));
}

void TestsWindow::setRow(int index) {
    QTreeWidgetItem* item = m_list->topLevelItem(index);
    const TestResult& r = m_results[index];
    item->setText(1, VerdictText(r.verdict));
    const bool ran = ProgramRan(r.verdict);
    // The time stays blank unless the program ran. Over the limit, the number without its unit
    // goes into the kOverSeconds text: 2000 ms passes on 2,00.
    item->setText(2, !ran ? QString()
                     : r.overLimit
                         ? text(JudgeTexts::kOverSeconds).arg(seconds(r.timeMs).section(' ', 0, 0))
                         : seconds(r.timeMs));
    // The palette's colour remains for verdicts that none of the branches below picks, such as
    // those of tests not yet run.
    QColor colour = palette().color(QPalette::Text);
    if (r.verdict == Verdict::Ok)
        colour = QColor(0, 128, 0);
    else if (r.verdict == Verdict::PresentationError) // right words, wrong layout
        colour = QColor(176, 96, 0);
    else if (r.verdict == Verdict::CheckerError) // the task's fault, not the pupil's
        colour = QColor(96, 96, 96);
    else if (ran || r.verdict == Verdict::CompileError)
        colour = QColor(200, 0, 0);
    item->setForeground(1, colour);
}

void TestsWindow::showSelected() {
    m_removeButton->setEnabled(!m_runner.isRunning() && selectedRemovable());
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
    if (!r.explanation.isEmpty())
        detail += QLatin1Char('\n') + r.explanation;
    m_detail->setPlainText(detail);
    // The input has no difference to point at, hence the start of -1.
    showMarked(*m_input, readShown(test.inputPath), -1, 0);
    showMarked(*m_expected, readShown(test.answerPath), r.difference.expectedStart,
               r.difference.expectedLength);
    // Only the first megabyte is shown. If the difference lies beyond it, no bytes are left to
    // mark, and the caret goes to the end of the shown text.
    showMarked(*m_received, r.received.left(kShownBytes), r.difference.receivedStart,
               r.difference.receivedLength);
}

void TestsWindow::showSummary() {
    // The pupil's own tests show their verdicts, yet the count is of the task's tests.
    int passed = 0, counted = 0;
    qint64 total = 0;
    for (qsizetype i = 0; i < m_results.size(); ++i) {
        // The time adds up all tests, while the counts skip the own ones: with three task tests,
        // two of them Ok, and one own test, the summary says 2 of 3 and the time of all four.
        total += m_results[i].timeMs;
        if (m_tests[i].own)
            continue;
        ++counted;
        passed += m_results[i].verdict == Verdict::Ok;
    }
    if (m_tests.isEmpty())
        return;
    const std::optional<Task> task = currentTask();
    // Groups are scored only after the task's check has ended; until then the list is empty and
    // the points label stays hidden.
    const QStringList groups =
        task && taskCheckDone()
            ? TestGroups::Lines(TestGroups::Score(task->groups, m_tests, m_results))
            : QStringList();
    m_points->setText(groups.join(QLatin1Char('\n')));
    m_points->setVisible(!groups.isEmpty());
    QList<TestResult> taskResults;
    for (qsizetype i = 0; i < m_results.size(); ++i)
        if (!m_tests[i].own)
            taskResults << m_results[i];
    const QString counts = FormatAndCheckerCounts(taskResults);
    m_summary->setText(text(JudgeTexts::kSummaryTime)
                           .arg(passed)
                           .arg(counted)
                           .arg(seconds(total).section(' ', 0, 0)) +
                       (counts.isEmpty() ? QString() : QStringLiteral("; ") + counts));
}

// The runner counts tests in the order of job.tests, the same list showTests() received, so its
// index is also the row.
void TestsWindow::onTestStarted(int index) {
    m_results[index].verdict = Verdict::Running;
    setRow(index);
    m_summary->setText(
        text(JudgeTexts::kRunningTest).arg(m_tests[index].name).arg(index + 1).arg(m_tests.size()));
}

void TestsWindow::onTestFinished(int index, const TestResult& result) {
    m_results[index] = result;
    setRow(index);
    // The panes are refilled only when the finished test is the selected one, so a run does not
    // move the user's selection.
    if (m_list->indexOfTopLevelItem(m_list->currentItem()) == index)
        showSelected();
}

void TestsWindow::addTest() {
    const QString programFolder = m_hooks.programFolder();
    // Inside a task the new test goes to the pupil's own folder and leaves the task's set as it
    // was. Outside one, testsFolder() throws if no file is open.
    const QString folder = inTask(programFolder) ? OwnTestsFolder(programFolder) : testsFolder();
    if (!QDir().mkpath(folder))
        throw CommandError(text(JudgeTexts::kCannotCreateFolder).arg(folder));
    const TestCase next = TestDiscovery::nextTest(folder, TestDiscovery::discover(folder));
    const auto [input, answer] = m_hooks.ioPages();
    // A page that stands for a whole data file may be hundreds of megabytes: the files are
    // written beside the window's thread, and the new test is listed once both are there.
    auto failure = std::make_shared<QString>();
    // The thread works on copies of the pages and paths and touches no widget. An exception must
    // not leave it, so the error's text is handed over in the shared string.
    m_adding = QThread::create([input = input, answer = answer, next, failure] {
        try {
            for (const auto& [page, path] :
                 {std::pair{input, next.inputPath}, std::pair{answer, next.answerPath}}) {
                if (page.file.isEmpty())
                    TextFiles::writeLines(path, TextFiles::splitLines(page.text));
                else
                    TextFiles::copyBytes(page.file, path);
            }
        } catch (const CommandError& error) {
            *failure = error.text();
        }
    });
    m_adding->setParent(this);
    // With this window as context the handler runs on the window's thread after the writing has
    // ended, so reading the failure text needs no lock.
    connect(m_adding, &QThread::finished, this, [this, next, failure] {
        m_adding->deleteLater();
        m_adding = nullptr;
        m_addButton->setEnabled(!m_runner.isRunning());
        m_hooks.guard([this, next, failure] {
            // The list is reloaded before a failure is thrown, so it shows whatever files were
            // written. The new row is then found by its input path, because discovery decides its
            // position.
            reloadTests();
            for (int i = 0; i < m_tests.size(); ++i)
                if (m_tests[i].inputPath == next.inputPath)
                    m_list->setCurrentItem(m_list->topLevelItem(i));
            if (!failure->isEmpty())
                throw CommandError(*failure);
        });
    });
    // Disabled until the handler above runs, so m_adding holds one thread at a time.
    m_addButton->setEnabled(false);
    m_adding->start();
}

// The thread is a child of this window, and Qt does not allow a QThread to be destroyed while it
// runs.
TestsWindow::~TestsWindow() {
    if (m_adding)
        m_adding->wait(); // the files it writes are the pupil's: they are finished
}

void TestsWindow::removeTest() {
    const int index = m_list->indexOfTopLevelItem(m_list->currentItem());
    if (index < 0 || index >= m_tests.size())
        return;
    const TestCase test = m_tests[index];
    if (!selectedRemovable())
        throw CommandError(text(JudgeTexts::kTaskTestKept).arg(test.name));
    // A test without an answer has an empty answerPath, which is skipped. The first file that
    // cannot be deleted ends the removal with an error.
    for (const QString& path : {test.inputPath, test.answerPath})
        if (!path.isEmpty() && !QFile::remove(path))
            throw CommandError(text(JudgeTexts::kCannotRemove).arg(path));
    reloadTests();
    // The selection stays at the same place, or moves to the new last row: after removing index 4
    // of five tests four remain, and qMin(4, 3) selects row 3.
    if (m_tests.size() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(qMin(index, int(m_tests.size()) - 1)));
}
