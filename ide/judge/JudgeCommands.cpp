#include "judge/JudgeCommands.h"

#include "app/ClassNames.h"
#include "app/Environment.h"
#include "app/JdkTool.h"
#include "check/CheckInput.h"
#include "check/ErrorCheck.h"
#include "commands/CommandContext.h"
#include "commands/CommandMap.h"
#include "editor/JavaEditor.h"
#include "io/IoCommands.h"
#include "judge/TestsWindow.h"

#include <QAction>
#include <QFileInfo>
#include <QMainWindow>
#include <QPointer>

namespace JudgeCommands {

namespace {

QString programFolder(const CommandContext& c) {
    const QString file = c.session.editing.ActiveFile;
    return file.isEmpty() ? QString() : QFileInfo(file).absolutePath();
}

TestsWindow* makeWindow(CommandMap& commands, CommandContext& c) {
    TestsWindow::Hooks hooks;
    QAction* check = commands.action("cmd.run_tests");
    hooks.check = [check] { check->trigger(); };
    hooks.programFolder = [&c] { return programFolder(c); };
    hooks.ioPages = [&c] { return IoCommands::TestData(c); };
    hooks.guard = [&commands](const std::function<void()>& body) { commands.run(body); };
    auto* window = new TestsWindow(std::move(hooks), &c.window);
    // One checker JVM per editor: the error list's compiles the program for the tests too.
    if (auto* errorCheck = c.window.findChild<ErrorCheck*>())
        window->runner().useChecker(errorCheck->client());
    return window;
}

void runTests(CommandContext& c, TestsWindow& window) {
    if (c.editor.bytes().isEmpty())
        return;
    c.editor.saveTo(c.session.editing.ActiveFile);
    const ProgramNames names =
        DeriveProgramNames(c.session.editing.ActiveFile, QString::fromUtf8(c.editor.bytes()));
    JudgeJob job;
    job.java = JdkToolPath(c.session.env, c.session.env.JavaTool);
    job.checkerJar = CheckerJar(c.session.env);
    job.sourceFile = QFileInfo(c.session.editing.ActiveFile).absoluteFilePath();
    job.runTarget = names.RunTarget();
    window.present();
    window.run(job);
}

} // namespace

void bind(CommandMap& commands, CommandContext& context) {
    CommandContext* c = &context;
    CommandMap* map = &commands;
    // Made on first use, so the editor starts no slower; it lives as long as the main window.
    auto window = std::make_shared<QPointer<TestsWindow>>();
    commands.bind("cmd.run_tests", [c, map, window] {
        if (!*window)
            *window = makeWindow(*map, *c);
        runTests(*c, **window);
    });
}

} // namespace JudgeCommands
