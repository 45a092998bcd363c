#include "run/DirectCommands.h"

#include "app/ClassNames.h"
#include "app/Environment.h"
#include "app/Paths.h"
#include "app/ProgramClassFiles.h"
#include "commands/CommandContext.h"
#include "commands/CommandMap.h"
#include "commands/SourceSaving.h"
#include "editor/JavaEditor.h"
#include "run/BuildTexts.h"
#include "run/Processes.h"
#include "run/SourceFolder.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QTimer>

#include <functional>
#include <utility>

#include <csignal>

namespace DirectCommands {

namespace {

// The pane shows the command unquoted, for reading only; the arguments go to the program
// one by one, so a folder with blanks still arrives as one argument.
void showCommand(CommandContext& c, const QString& program, const QStringList& arguments) {
    c.messages.clear();
    c.messages.setPlainText((QStringList{program} + arguments).join(QLatin1Char(' ')));
}

} // namespace

namespace {

// The compile that runs, and the command that shows it can be stopped.
struct RunningCompile {
    QPointer<QProcess> process;
    QPointer<QAction> command;
    std::function<void()> then; // what waits for the compile's end; dropped by a stop
};

RunningCompile& runningCompile() {
    static RunningCompile running;
    return running;
}

void showRunning(bool running) {
    if (QAction* command = runningCompile().command)
        command->setText(running ? QString::fromUtf8(BuildTexts::kStopCompile) : QString());
}

// The terminal's group is asked to end first (a terminal then hangs up on the compiler it
// runs), then killed.
void stopCompile(QProcess& process) {
    runningCompile().then = nullptr;
    const pid_t group = pid_t(process.processId());
    if (group > 0)
        ::kill(-group, SIGTERM);
    QTimer::singleShot(2000, &process, [group] { ::kill(-group, SIGKILL); });
}

} // namespace

bool Compiling() {
    return !runningCompile().process.isNull();
}

void WhenCompiled(std::function<void()> next) {
    if (Compiling())
        runningCompile().then = std::move(next);
    else
        next();
}

void Compile(CommandContext& c) {
    if (QProcess* running = runningCompile().process) {
        stopCompile(*running);
        return;
    }
    const QByteArray text = c.editor.bytes();
    if (text.isEmpty())
        return;
    EditingState& editing = c.session.editing;
    if (!SourceSaving::Save(c))
        return;
    Paths::enterFolderOf(editing.ActiveFile);
    c.window.setWindowTitle(editing.ActiveFile);
    editing.PackageName = ExtractPackageName(PackageLine(QString::fromUtf8(text)));

    const QString compiler = c.session.env.toolPath(c.session.env.JavacTool);
    QStringList arguments;
    // A declared package puts the classes into its folder tree below the source folder,
    // where the run looks for them.
    if (!editing.PackageName.isEmpty())
        arguments += {"-d", "./"};
    arguments += {"-encoding", "utf8", editing.ActiveFile};
    showCommand(c, compiler, arguments);
    // A compile that fails then leaves no earlier class for the run to start.
    const QString source = QString::fromUtf8(text);
    ProgramClassFiles::Remove(
        ProgramClassFiles::ClassFolder(QDir::currentPath(), editing.PackageName),
        DeriveProgramNames(editing.ActiveFile, source).MainClassName,
        ProgramClassFiles::TopLevelTypes(source));
    c.processes.compiler.setProgram(compiler, arguments);
    // The window goes on while the terminal shows the compile; the same command stops it.
    runningCompile().then = nullptr; // a wait left by a window that went
    runningCompile().process = c.processes.compiler.startAttached(&c.window, [](int) {
        showRunning(false);
        if (auto next = std::exchange(runningCompile().then, nullptr))
            next();
    });
    showRunning(true);
}

QString RunRefusal(const QString& classFolder, const ProgramNames& names) {
    const QString classFile = names.MainClassName + ".class";
    if (QFileInfo(classFolder + '/' + classFile).isFile())
        return QString();
    const QString shown = names.PackageName.isEmpty()
                              ? classFile
                              : QString(names.PackageName).replace('.', '/') + '/' + classFile;
    return QString::fromUtf8(BuildTexts::kNoClassToRun).arg(shown);
}

void Run(CommandContext& c) {
    if (c.editor.bytes().isEmpty())
        return;
    EditingState& editing = c.session.editing;
    const ProgramNames names = EnterSourceFolder(c);
    editing.PackageName = names.PackageName;

    const QString launcher = c.session.env.toolPath(c.session.env.JavaTool);
    const QString refusal =
        RunRefusal(ProgramClassFiles::ClassFolder(QDir::currentPath(), names.PackageName), names);
    if (!refusal.isEmpty()) {
        c.messages.setPlainText(refusal);
        return;
    }
    const QString target = names.RunTarget();
    const QStringList arguments{"-cp", Paths::folderOf(editing.ActiveFile), target};
    if (!names.PackageName.isEmpty())
        c.window.setWindowTitle(target);
    showCommand(c, launcher, arguments);
    c.processes.compiler.setProgram(launcher, arguments);
    c.processes.compiler.start();
}

void bind(CommandMap& commands, CommandContext& context) {
    CommandContext* c = &context;
    runningCompile().command = commands.action("cmd.compile");
    commands.bind("cmd.compile", [c] { Compile(*c); });
}

} // namespace DirectCommands
