#include "judge/JudgeCommands.h"

#include "app/ClassNames.h"
#include "app/Environment.h"
#include "app/FolderBounds.h"
#include "app/JdkTool.h"
#include "app/TextFiles.h"
#include "check/CheckInput.h"
#include "check/ErrorCheck.h"
#include "commands/CommandContext.h"
#include "commands/CommandMap.h"
#include "commands/Dialogs.h"
#include "commands/SourceSaving.h"
#include "editor/JavaEditor.h"
#include "io/IoCommands.h"
#include "judge/JudgeTexts.h"
#include "judge/TestsWindow.h"

#include <QAction>
#include <QFileInfo>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <memory>
#include <optional>
#include <utility>

namespace JudgeCommands {

namespace {

QString programFolder(const CommandContext& c) {
    const QString file = c.session.editing.ActiveFile;
    return file.isEmpty() ? QString() : QFileInfo(file).absolutePath();
}

QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Saves the program and makes the job that checks it; the tests are the caller's to fill.
// Nothing when the save did not happen (the pupil cancelled or it failed).
std::optional<JudgeJob> savedJob(CommandContext& c) {
    if (!SourceSaving::Save(c))
        return std::nullopt;
    const ProgramNames names =
        DeriveProgramNames(c.session.editing.ActiveFile, QString::fromUtf8(c.editor.bytes()));
    JudgeJob job;
    job.java = JdkToolPath(c.session.env, c.session.env.JavaTool);
    job.checkerJar = CheckerJar(c.session.env);
    job.sourceFile = QFileInfo(c.session.editing.ActiveFile).absoluteFilePath();
    job.runTarget = names.RunTarget();
    // In a PID namespace of its own where bwrap works, so nothing it starts outlives its run.
    job.sandbox = Sandbox::Level::Contain;
    return job;
}

TestsWindow* makeWindow(CommandMap& commands, CommandContext& c, const TaskLink& link);

// The teacher's reference program answers the tests that have no answer yet; an answer file
// that exists, or appears while the program runs, is never overwritten.
// In a task whose tests the teacher recorded they are the pupil's own tests: the task's are
// complete and stay as the teacher made them.
void makeAnswers(CommandMap& commands, CommandContext& c, const TaskLink& link) {
    const QString folder = programFolder(c);
    if (c.editor.bytes().isEmpty() || folder.isEmpty())
        return;
    const std::optional<TestsWindow::Task> task = link.task ? link.task() : std::nullopt;
    const QString tests = task && task->sealed && task->folder == folder
                              ? TestsWindow::OwnTestsFolder(folder)
                              : TestDiscovery::testsFolderOf(folder);
    QList<TestCase> missing;
    for (const TestCase& test : TestDiscovery::discover(tests))
        if (test.answerPath.isEmpty())
            missing << test;
    if (missing.isEmpty()) {
        c.dialogs.message(text(JudgeTexts::kAllAnswered));
        return;
    }
    if (!c.dialogs.ask(text(JudgeTexts::kAnswersQuestion).arg(missing.size()),
                       text(JudgeTexts::kAnswersYes), text(JudgeTexts::kAnswersNo)))
        return;
    answerTests(commands, c, link, missing, [&c, total = missing.size()](int written) {
        QString done = text(JudgeTexts::kAnswersWritten).arg(written).arg(total);
        if (written < total)
            done += text(JudgeTexts::kAnswersNotWritten);
        c.dialogs.message(done);
    });
}

TestsWindow* makeWindow(CommandMap& commands, CommandContext& c, const TaskLink& link) {
    TestsWindow::Hooks hooks;
    QAction* check = commands.action("cmd.run_tests");
    hooks.check = [check] { check->trigger(); };
    hooks.programFolder = [&c] { return programFolder(c); };
    hooks.openFile = [&c] {
        const QString file = c.session.editing.ActiveFile;
        return file.isEmpty() ? QString() : QFileInfo(file).absoluteFilePath();
    };
    hooks.placeUnder = link.placeUnder;
    hooks.ioPages = [&c] { return IoCommands::TestData(c); };
    hooks.guard = [&commands](const std::function<void()>& body) { commands.run(body); };
    hooks.showLine = [&c](int line) {
        c.window.activateWindow();
        c.window.raise();
        c.editor.showLine(line - 1);
    };
    if (link.task) {
        hooks.task = link.task;
        hooks.makeAnswers = [&commands, &c, link] { makeAnswers(commands, c, link); };
        hooks.changeName = link.changeName;
    }
    if (link.saveReport)
        hooks.saveReport = [&c, save = link.saveReport] {
            if (TestsWindow* window = existingWindow(c))
                save(*window);
        };
    auto* window = new TestsWindow(std::move(hooks), &c.window);
    // Said once for the window, which lives as long as the editor: not at every check.
    QObject::connect(&window->runner(), &TestRunner::checkerUnconfined, window,
                     [&c, told = std::make_shared<bool>(false)] {
                         if (!std::exchange(*told, true))
                             c.messages.appendPlainText(text(JudgeTexts::kCheckerUnconfined));
                     });
    // One checker JVM per editor: the error list's compiles the program for the tests too.
    if (auto* errorCheck = c.window.findChild<ErrorCheck*>())
        window->runner().useChecker(errorCheck->client());
    return window;
}

void runTests(CommandContext& c, TestsWindow& window) {
    if (c.editor.bytes().isEmpty())
        return;
    // A cancelled or failed save ends the check before the tests window is brought up.
    const std::optional<JudgeJob> job = savedJob(c);
    if (!job)
        return;
    window.present();
    window.run(*job);
}

} // namespace

void answerTests(CommandMap& commands, CommandContext& c, const TaskLink& link,
                 const QList<TestCase>& tests, std::function<void(int written)> done) {
    std::optional<JudgeJob> saved = savedJob(c);
    if (!saved)
        return;
    JudgeJob job = *saved;
    job.tests = tests;
    TestsWindow* window = existingWindow(c);
    if (!window)
        window = makeWindow(commands, c, link);
    window->present();
    QPointer<TestsWindow> shown(window);
    window->runGiven(job, [&commands, shown, tests, done = std::move(done)] {
        if (!shown)
            return;
        commands.run([&shown, &tests, &done] {
            int written = 0;
            const QList<TestResult>& results = shown->results();
            for (int i = 0; i < tests.size() && i < results.size(); ++i) {
                const QString path = TestDiscovery::answerPathFor(tests[i]);
                const QFileInfo at(path);
                // Anything at the name, a link to nothing included, is left alone; so is a
                // tests folder that leads out of the folder it stands in (the program's, or
                // the task's that "Новая задача…" is making).
                const QString testsFolder = at.absolutePath();
                if (results[i].verdict != Verdict::NoAnswer || at.exists() || at.isSymLink() ||
                    !FolderBounds::StaysInside(QFileInfo(testsFolder).absolutePath(), path))
                    continue;
                TextFiles::writeBytes(path, results[i].received);
                ++written;
            }
            done(written);
        });
    });
}

TestsWindow* existingWindow(CommandContext& context) {
    // A window of its own, or a panel under the editor.
    return context.window.findChild<TestsWindow*>();
}

// The link is copied into the handler and may go out of scope afterwards; the commands and the
// context are kept as pointers and must stay alive as long as the binding.
void bind(CommandMap& commands, CommandContext& context, TaskLink link) {
    CommandContext* c = &context;
    CommandMap* map = &commands;
    // Made on first use, so the editor starts no slower; it lives as long as the main window.
    commands.bind("cmd.run_tests", [c, map, link] {
        TestsWindow* window = existingWindow(*c);
        if (!window)
            window = makeWindow(*map, *c, link);
        runTests(*c, *window);
    });
}

} // namespace JudgeCommands
