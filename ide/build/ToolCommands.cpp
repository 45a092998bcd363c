#include "ToolCommands.h"

#include "BuildTexts.h"
#include "ClassNames.h"
#include "CommandContext.h"
#include "CommandMap.h"
#include "Environment.h"
#include "JavaEditor.h"
#include "Paths.h"
#include "Processes.h"
#include "ScriptCommands.h"
#include "TerminalScripts.h"

#include <QMainWindow>
#include <QPlainTextEdit>
#include <algorithm>

namespace ToolCommands {

namespace {

// The jar that the jar build puts beside the source, started without a terminal: the
// program opens its own windows.
void runJar(CommandContext& c) {
    if (c.editor.bytes().isEmpty())
        return;
    const Environment& env = c.session.env;
    EditingState& editing = c.session.editing;
    Paths::enterFolderOf(editing.ActiveFile);
    const ProgramNames names = DeriveProgramNames(editing.ActiveFile, c.editor.textLines());
    editing.ActiveFileName = names.ActiveFileName;
    const QString program = env.toolPath(env.JavaGuiTool);
    const QString jar =
        Paths::folderOf(editing.ActiveFile) + env.DirSep + names.MainClassName + ".jar";
    c.window.setWindowTitle(names.MainClassName + ".jar");
    c.messages.clear();
    c.messages.setPlainText(program + " -jar " + jar);
    c.processes.quiet.setProgram(program, {"-jar", jar});
    c.processes.quiet.start();
}

// The source itself is the viewer's document: the applet skeleton carries the applet tag.
void runApplet(CommandContext& c) {
    if (c.editor.bytes().isEmpty())
        return;
    EditingState& editing = c.session.editing;
    Paths::enterFolderOf(editing.ActiveFile);
    editing.ActiveFileName = Paths::fileNameOf(editing.ActiveFile);
    const QString command = c.session.env.toolPath("appletviewer ") + editing.ActiveFileName;
    c.processes.quiet.setCommandText(command);
    c.processes.quiet.start();
    c.messages.clear();
    c.messages.setPlainText(command);
}

void jshell(CommandContext& c) {
    const Environment& env = c.session.env;
    const QString separator = env.PlatformTag == QLatin1String("linux") ? "./" : "";
    const QString command = env.toolPath(separator + env.JShellProgram);
    c.window.setWindowTitle(command);
    c.processes.terminal.setCommandText(command);
    c.processes.terminal.start();
}

// Analyses the class the last compilation left; nothing is saved or compiled here.
void jdeps(CommandContext& c) {
    if (c.editor.bytes().isEmpty())
        return;
    EditingState& editing = c.session.editing;
    Paths::enterFolderOf(editing.ActiveFile);
    const ProgramNames names = DeriveProgramNames(editing.ActiveFile, c.editor.textLines());
    editing.ActiveFileName = names.ActiveFileName;
    TerminalScripts::WriteJdepsScript(
        c.session.env, TerminalScripts::ClassFilePath(names.PackageName, names.MainClassName));
    ScriptCommands::RunScriptInTerminal(c, TerminalScripts::kJdepsScript);
}

} // namespace

void Stop(JavaEditor& editor) {
    int caretLine = 0, caretIndex = 0;
    editor.getCursorPosition(&caretLine, &caretIndex);
    const QByteArray body = QByteArray(BuildTexts::kStopComment) + '\n' + BuildTexts::kStopScanner +
                            '\n' + BuildTexts::kStopWait + '\n';
    editor.beginUndoAction();
    editor.append("\n");
    editor.insertAt(QString::fromUtf8(BuildTexts::kStopImport) + '\n', 0, 0);
    // The caret's line now sits one lower; the three lines go directly below it. The empty
    // line appended first guarantees that a line follows it.
    editor.insertAt(QString::fromUtf8(body), caretLine + 2, 0);
    editor.endUndoAction();
    // Back to the line number it had, at the same column where that line is long enough.
    const long lineEnd = editor.SendScintilla(QsciScintilla::SCI_GETLINEENDPOSITION, caretLine);
    const long wanted = editor.positionFromLineIndex(caretLine, caretIndex);
    editor.SendScintilla(QsciScintilla::SCI_GOTOPOS, std::min(lineEnd, wanted));
}

void bind(CommandMap& commands, CommandContext& context) {
    CommandContext* c = &context;
    commands.bind("cmd.run_jar", [c] { runJar(*c); });
    commands.bind("cmd.run_applet", [c] { runApplet(*c); });
    commands.bind("cmd.jshell", [c] { jshell(*c); });
    commands.bind("cmd.jdeps", [c] { jdeps(*c); });
    commands.bind("cmd.insert_stop", [c] { Stop(c->editor); });
}

} // namespace ToolCommands
