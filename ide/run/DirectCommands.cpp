#include "run/DirectCommands.h"

#include "app/ClassNames.h"
#include "app/Environment.h"
#include "app/Paths.h"
#include "commands/CommandContext.h"
#include "commands/CommandMap.h"
#include "editor/JavaEditor.h"
#include "run/Processes.h"
#include "run/SourceFolder.h"

#include <QMainWindow>
#include <QPlainTextEdit>

namespace DirectCommands {

namespace {

// The pane shows the command unquoted, for reading only; the arguments go to the program
// one by one, so a folder with blanks still arrives as one argument.
void showCommand(CommandContext& c, const QString& program, const QStringList& arguments) {
    c.messages.clear();
    c.messages.setPlainText((QStringList{program} + arguments).join(QLatin1Char(' ')));
}

} // namespace

void Compile(CommandContext& c) {
    const QByteArray text = c.editor.bytes();
    if (text.isEmpty())
        return;
    EditingState& editing = c.session.editing;
    c.editor.saveTo(editing.ActiveFile);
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
    c.processes.compiler.setProgram(compiler, arguments);
    c.processes.compiler.startAndWait();
}

void Run(CommandContext& c) {
    if (c.editor.bytes().isEmpty())
        return;
    EditingState& editing = c.session.editing;
    const ProgramNames names = EnterSourceFolder(c);
    editing.PackageName = names.PackageName;

    const QString launcher = c.session.env.toolPath(c.session.env.JavaTool);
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
    commands.bind("cmd.compile", [c] { Compile(*c); });
}

} // namespace DirectCommands
