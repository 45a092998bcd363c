/*
 * Carries out the commands that open, make and export a task and show its statement. m_task holds
 * the open task, and the rest follows it: enter and leave change it together with the panel, the
 * toggle and the tests window, and follow matches it to the active file. newTask writes the files,
 * has JudgeCommands::answerTests run the program on the tests, and finishes in the callback, where
 * settleDisagreements must come before sealNewTask. link hands the tests window functions that
 * read m_task at the moment they are called.
 */
#include "task/TaskCommands.h"

#include "app/CommandError.h"
#include "app/Environment.h"
#include "app/Paths.h"
#include "app/TextFiles.h"
#include "commands/CommandContext.h"
#include "commands/CommandMap.h"
#include "commands/Dialogs.h"
#include "commands/SourceSaving.h"
#include "editor/JavaEditor.h"
#include "judge/TestSetHash.h"
#include "judge/TestsWindow.h"
#include "task/ExportTaskCommand.h"
#include "task/PupilName.h"
#include "task/StatementPanel.h"
#include "task/TaskChoice.h"
#include "task/TaskReport.h"
#include "task/TaskTexts.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>

namespace {

QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

} // namespace

// The window is the QObject parent, and the bound lambdas hold a bare this, so the object has to
// stay alive as long as the commands can be run.
TaskCommands::TaskCommands(CommandMap& commands, CommandContext& context, StatementPanel& panel,
                           std::function<bool()> mayDiscardText)
    : QObject(&context.window), m_commands(commands), m_context(context), m_panel(panel),
      m_mayDiscardText(std::move(mayDiscardText)) {
    commands.bind("cmd.open_task", [this] { openTask(); });
    commands.bind("cmd.new_task", [this] { newTask(); });
    commands.bind("cmd.export_task", [this] {
        ExportTask(m_context.dialogs, m_task ? m_task->folder : QString(),
                   m_context.session.editing.ActiveDir);
    });
    QAction* toggle = commands.action("cmd.toggle_statement");
    commands.bind("cmd.toggle_statement", [this, toggle] {
        if (m_task && toggle->isChecked())
            m_panel.reveal();
        else
            m_panel.hide();
    });
    // Nothing to show until a task is open.
    toggle->setEnabled(false);
    m_panel.hide();
}

// The blank line is added only after imports: with none, the class line comes first.
QStringList TaskCommands::SolutionSkeleton(const QString& className, const QStringList& imports) {
    QStringList lines = imports;
    if (!lines.isEmpty())
        lines << QString();
    lines << QStringLiteral("public class %1 {").arg(className)
          << QStringLiteral("    public static void main(String[] args) {")
          << QStringLiteral("        ") + text(TaskTexts::kSolutionComment)
          << QStringLiteral("    }") << QStringLiteral("}");
    return lines;
}

// Only lines that begin with "import " once trimmed are carried over, so the body of the source
// stays out of the starter. Trimming also drops the carriage return that splitting at the newline
// leaves on Windows line ends.
QStringList TaskCommands::StarterFrom(const QString& source, const QString& className) {
    QStringList imports;
    for (const QString& line : source.split(QLatin1Char('\n')))
        if (line.trimmed().startsWith(QLatin1String("import ")))
            imports << line.trimmed();
    return SolutionSkeleton(className, imports);
}

void TaskCommands::openTask() {
    const EditingState& editing = m_context.session.editing;
    // With a task open the choice starts in the folder that holds it, where its sibling tasks
    // would lie.
    const QString start = m_task ? QFileInfo(m_task->folder).absolutePath() : editing.ActiveDir;
    const QString chosen = m_context.dialogs.chooseFolder(start);
    if (chosen.isEmpty())
        return;
    const QString folder = ChooseTaskFolder(m_context.dialogs, m_context.session.env, chosen,
                                            text(TaskTexts::kNotATask));
    if (folder.isEmpty())
        return;
    const TaskFolder task = TaskFolders::Read(folder);
    const QString solution = task.solutionPath();
    if (!TaskFolders::StaysInside(task.folder, solution))
        throw CommandError(text(TaskTexts::kSolutionOutside).arg(solution));
    // Asked only after the task has been read and its solution path checked, and before anything
    // is written there or put in the editor: a refusal leaves the solution file and the open text
    // as they were.
    if (!m_mayDiscardText())
        return;
    // A solution that already exists is opened as it stands, so work on it survives opening the
    // task again. Otherwise it begins as a byte-for-byte copy of the starter, or as the bare
    // skeleton when there is no starter.
    if (!QFileInfo::exists(solution)) {
        const QString starter = task.starterPath();
        const bool hasStarter =
            QFileInfo(starter).isFile() && TaskFolders::StaysInside(task.folder, starter);
        // Counts on a name ending in .java, whose five characters are cut: Main.java gives Main.
        const QString className = task.settings.solution.chopped(5);
        if (hasStarter)
            TextFiles::writeBytes(solution, TextFiles::readBytes(starter));
        else
            TextFiles::writeLines(solution, SolutionSkeleton(className));
    }
    // Read first: a file that cannot be read must not become the file the next save overwrites.
    const QByteArray bytes = TextFiles::readBytes(solution);
    // The active file and the editor's bytes change together from here on; a failure between them
    // would leave one file's text under another file's name.
    EditingState& state = m_context.session.editing;
    state.ActiveFile = solution;
    state.ActiveDir = task.folder + m_context.session.env.DirSep;
    m_context.window.setWindowTitle(solution);
    m_context.editor.setBytes(bytes);
    SourceSaving::Remember(state, solution);
    enter(task);
}

void TaskCommands::newTask() {
    EditingState& editing = m_context.session.editing;
    // The open program is what supplies the answers and the starter's imports, so an unsaved or
    // empty one cannot make a task.
    if (editing.ActiveFile.isEmpty() || m_context.editor.bytes().isEmpty()) {
        m_context.dialogs.message(text(TaskTexts::kNewTaskNeedsFile));
        return;
    }
    const QString chosen =
        m_context.dialogs.chooseNewFolder(editing.ActiveDir, text(TaskTexts::kNewTaskFolderTitle));
    if (chosen.isEmpty())
        return;
    const QString folder = QDir::cleanPath(QFileInfo(chosen).absoluteFilePath());
    const QString program = QFileInfo(editing.ActiveFile).absoluteFilePath();
    // The two folders are compared below by canonicalFilePath, which resolves links, so the
    // program's own folder is recognised under another path too. For a folder that does not exist
    // yet it gives '', which differs from the path of one that does.
    const QString programFolder = QFileInfo(program).absolutePath();
    // The teacher's program stays where it is; a task around it would hand it out.
    if (QFileInfo(folder).canonicalFilePath() == QFileInfo(programFolder).canonicalFilePath()) {
        m_context.dialogs.message(
            text(TaskTexts::kNewTaskOwnFolder).arg(QDir::toNativeSeparators(folder)));
        return;
    }
    if (TaskFolders::IsTaskFolder(folder)) {
        StatementKind kind = StatementKind::None;
        // The message names the file that shows the folder is taken: its statement, or the
        // settings file when there is no statement.
        QString what = TaskFolders::FindStatement(folder, &kind);
        if (what.isEmpty())
            what = text(TaskTexts::kSettingsFile);
        m_context.dialogs.message(
            text(TaskTexts::kNewTaskExists)
                .arg(QDir::toNativeSeparators(folder), QFileInfo(what).fileName()));
        return;
    }
    // The solution takes the program's file name, so the class in the starter is named as the
    // teacher's is.
    TaskSettings settings;
    settings.title = QFileInfo(folder).fileName();
    settings.solution = Paths::fileNameOf(editing.ActiveFile);
    // openTask uses an existing solution file as it is, so one already lying here would be opened
    // in place of the starter.
    if (QFileInfo::exists(folder + QLatin1Char('/') + settings.solution)) {
        m_context.dialogs.message(text(TaskTexts::kNewTaskFileExists)
                                      .arg(QDir::toNativeSeparators(folder), settings.solution));
        return;
    }
    // Saved where it stands: the answers are made from it there.
    if (!SourceSaving::Save(m_context))
        return;
    // The refusals above wrote nothing to the new folder; from here on files are made, and an
    // exception leaves those already written. mkpath creates missing parents and accepts a folder
    // that is already there.
    const QString tests = folder + QStringLiteral("/tests");
    if (!QDir().mkpath(tests))
        throw CommandError(text(TaskTexts::kCannotCreateFolder).arg(tests));
    const QList<TestCase> standing =
        TestDiscovery::discover(TestDiscovery::testsFolderOf(programFolder));
    // File names are kept, so that the discovery below finds the copies as tests again. A test
    // without an answer brings its input alone.
    for (const TestCase& test : standing)
        for (const QString& path : {test.inputPath, test.answerPath})
            if (!path.isEmpty())
                TextFiles::writeBytes(tests + QLatin1Char('/') + QFileInfo(path).fileName(),
                                      TextFiles::readBytes(path));
    TextFiles::writeBytes(folder + QLatin1Char('/') + text(TaskTexts::kNewStatementFile),
                          text(TaskTexts::kNewStatementLines).arg(settings.title).toUtf8());
    TextFiles::writeLines(
        folder + QLatin1Char('/') + text(TaskTexts::kStarterFile),
        StarterFrom(QString::fromUtf8(m_context.editor.bytes()), settings.solution.chopped(5)));
    // Written without the hash of the tests for now: the answers may still change, and sealNewTask
    // writes the file again once they are settled.
    TextFiles::writeBytes(folder + QLatin1Char('/') + text(TaskTexts::kSettingsFile),
                          TaskFolders::SettingsText(settings));
    // Every test is run on the teacher's program: a missing answer is written from it, and an
    // answer in the file that it disagrees with is kept only when the teacher says so.
    const QList<TestCase> all = TestDiscovery::discover(tests);
    const int copied = int(standing.size());
    // Without tests there is nothing to run, so the task is sealed at once with no answers
    // written.
    if (all.isEmpty()) {
        sealNewTask(folder, settings, copied, 0);
        return;
    }
    // The callback holds copies of the folder, the settings and the count, so it does not depend
    // on this method's locals when it runs.
    JudgeCommands::answerTests(m_commands, m_context, link(), all,
                               [this, folder, settings, copied](int written) {
                                   // Settled before sealing, because the hash is taken over the
                                   // answer files as they then stand. With 3 missing answers
                                   // written and 2 replaced, sealNewTask is told 5.
                                   const int replaced = settleDisagreements();
                                   sealNewTask(folder, settings, copied, written + replaced);
                               });
}

// Works from the results the run has left in the tests window and returns how many answer files it
// replaced; without a window there are none to compare.
int TaskCommands::settleDisagreements() {
    const TestsWindow* window = JudgeCommands::existingWindow(m_context);
    if (!window)
        return 0;
    int replaced = 0;
    // Results match tests by position. Stopping at the shorter list keeps tests without a result
    // out: 5 tests with 3 results means only the first three are looked at.
    for (qsizetype i = 0; i < window->tests().size() && i < window->results().size(); ++i) {
        const TestCase& test = window->tests()[i];
        const TestResult& result = window->results()[i];
        // Only an answer the program gave differs from the file's; a program that failed on
        // the test (a crash, a limit) says nothing against it.
        const bool differs =
            result.verdict == Verdict::WrongAnswer || result.verdict == Verdict::PresentationError;
        if (test.answerPath.isEmpty() || !differs)
            continue;
        // A true reply keeps the file's answer. Otherwise the bytes the program gave replace the
        // file, and the test counts as replaced.
        if (m_context.dialogs.ask(text(TaskTexts::kNewTaskAnswerDiffers)
                                      .arg(test.name, QFileInfo(test.answerPath).fileName()),
                                  text(TaskTexts::kKeepFileAnswer),
                                  text(TaskTexts::kWriteProgramAnswer)))
            continue;
        TextFiles::writeBytes(test.answerPath, result.received);
        ++replaced;
    }
    return replaced;
}

void TaskCommands::sealNewTask(const QString& folder, TaskSettings settings, int copied,
                               int answered) {
    // Discovered afresh, since the run may have added answer files that the earlier list does not
    // know. The hash goes into this method's own copy of the settings, which then replaces the
    // settings file written by newTask.
    const QList<TestCase> tests = TestDiscovery::discover(folder + QStringLiteral("/tests"));
    settings.testsHash = TestSetHash::Of(tests);
    TextFiles::writeBytes(folder + QLatin1Char('/') + text(TaskTexts::kSettingsFile),
                          TaskFolders::SettingsText(settings));
    // The tests window shows the task's tests as they now stand, answered: checked again once
    // this run has ended.
    if (answered > 0)
        QMetaObject::invokeMethod(
            this,
            [this, tests] {
                // The queued call has its own copy of the tests, because the locals of sealNewTask
                // are gone when it runs, and Qt drops the call if this object is destroyed first.
                // The empty callback makes this second pass a check only: nothing is settled or
                // sealed again.
                m_commands.run([this, &tests] {
                    JudgeCommands::answerTests(m_commands, m_context, link(), tests, [](int) {});
                });
            },
            Qt::QueuedConnection);
    m_context.dialogs.message(text(TaskTexts::kNewTaskMade)
                                  .arg(QDir::toNativeSeparators(folder))
                                  .arg(copied)
                                  .arg(answered));
}

// Matches m_task to the active file. A file outside a task leaves the open one, a file of the same
// task only refreshes the tests window, and a file of another task has that one read and entered.
void TaskCommands::follow() {
    const QString folder = TaskFolders::TaskFolderOf(m_context.session.editing.ActiveFile);
    if (folder.isEmpty()) {
        leave();
        refreshTestsWindow(); // the window shows only the open file's tests
        return;
    }
    // The same folder does not go through enter, which would bring back a panel the user has
    // hidden and show the task's messages again.
    if (m_task && m_task->folder == folder) {
        refreshTestsWindow(); // another file of the same task: its results are not this one's
        return;
    }
    enter(TaskFolders::Read(folder));
}

void TaskCommands::enter(const TaskFolder& task) {
    // Set before the tests window is refreshed, since the functions given out by link read it.
    m_task = task;
    m_panel.showTask(task);
    QAction* toggle = m_commands.action("cmd.toggle_statement");
    toggle->setEnabled(true);
    toggle->setChecked(true);
    m_panel.reveal();
    refreshTestsWindow();
    // Shown last, when the panel and the toggle already stand for the new task.
    if (!task.messages.isEmpty())
        m_context.dialogs.message(task.messages.join(QLatin1Char('\n')));
}

void TaskCommands::leave() {
    // follow calls this for any file outside a task, so with no task open it does nothing, not
    // even refresh; that is why follow refreshes the window itself.
    if (!m_task)
        return;
    m_task.reset();
    QAction* toggle = m_commands.action("cmd.toggle_statement");
    toggle->setChecked(false);
    toggle->setEnabled(false);
    m_panel.hide();
    refreshTestsWindow();
}

// Refreshes a window that already exists and never opens one.
void TaskCommands::refreshTestsWindow() {
    if (TestsWindow* window = JudgeCommands::existingWindow(m_context))
        window->refreshTask();
}

// Offers the stored name for editing. False means that no usable name was given, and the stored
// one is then left alone.
bool TaskCommands::askPupilName() {
    const std::optional<QString> name =
        m_context.dialogs.askText(text(TaskTexts::kAskPupilName), PupilName::Stored());
    // An empty name is no name: the report waits for one.
    if (!name || name->trimmed().isEmpty())
        return false;
    PupilName::Store(*name);
    return true;
}

// Needs an open task, as m_task is dereferenced unchecked; both callers test it first.
QString TaskCommands::limitsText() const {
    return TaskReport::LimitsText(*m_task);
}

// The functions keep this and not a copy of the task, so a link made earlier describes whichever
// task is open when it is called, or none.
JudgeCommands::TaskLink TaskCommands::link() {
    JudgeCommands::TaskLink link;
    link.task = [this]() -> std::optional<TestsWindow::Task> {
        if (!m_task)
            return std::nullopt;
        TestsWindow::Task task;
        task.folder = m_task->folder;
        task.description = limitsText();
        task.timeMs = m_task->settings.timeMs;
        task.memoryMb = m_task->settings.memoryMb;
        task.exact = m_task->settings.exact;
        task.comparison = m_task->settings.comparison;
        task.checker = m_task->checkerPath();
        task.inputFile = m_task->settings.inputFile;
        task.groups = m_task->settings.groups;
        // Sealed means that the settings carry a recorded hash of the tests, as sealNewTask writes
        // it.
        task.sealed = !m_task->settings.testsHash.isEmpty();
        return task;
    };
    link.saveReport = [this](const TestsWindow& window) { saveReport(window); };
    link.changeName = [this] { askPupilName(); };
    return link;
}

void TaskCommands::saveReport(const TestsWindow& window) {
    // Without an open task or a completed check there is nothing to report, and the call ends
    // silently.
    if (!m_task || !window.taskCheckDone())
        return;
    const QString path = m_task->reportPath();
    // Checked before the name is asked for, so nobody types one for a report that cannot be
    // written.
    if (!TaskFolders::StaysInside(m_task->folder, path))
        throw CommandError(text(TaskTexts::kReportOutside).arg(path));
    // Asked once: the name is kept for the account, and the button beside changes it.
    if (PupilName::Stored().isEmpty() && !askPupilName())
        return;
    ReportData data;
    data.title = m_task->title();
    data.when = QDateTime::currentDateTime();
    data.user = TaskReport::UserName();
    data.pupil = PupilName::Stored();
    data.solutionName = QFileInfo(window.checkedFile()).fileName();
    data.limits = limitsText();
    // Only the task's tests count; the pupil's own stay in the tests window.
    for (qsizetype i = 0; i < window.tests().size(); ++i) {
        if (window.tests()[i].own)
            continue;
        data.tests << window.tests()[i];
        // value(i) gives a default result when the list is shorter, which keeps data.tests and
        // data.results the same length and in step.
        data.results << window.results().value(i);
    }
    // The source and the hash are those of the checked run, taken from the window: text edited
    // since then does not enter the report. The recorded hash goes along beside the checked one.
    data.source = window.checkedSource();
    data.testsHash = window.checkedTestsHash();
    data.recordedHash = m_task->settings.testsHash;
    // Scored over the window's full lists and not the ones filtered above.
    data.groupLines = TestGroups::Lines(
        TestGroups::Score(m_task->settings.groups, window.tests(), window.results()));
    TextFiles::writeBytes(path, TaskReport::Html(data));
    m_context.dialogs.message(text(TaskTexts::kReportSaved).arg(QDir::toNativeSeparators(path)));
}
