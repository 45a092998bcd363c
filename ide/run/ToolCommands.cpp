#include "run/ToolCommands.h"

#include "app/ClassNames.h"
#include "app/Environment.h"
#include "app/Paths.h"
#include "commands/CommandContext.h"
#include "commands/CommandMap.h"
#include "editor/JavaEditor.h"
#include "run/BuildTexts.h"
#include "run/Processes.h"
#include "run/ScriptCommands.h"
#include "run/SourceFolder.h"
#include "run/TerminalScripts.h"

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
    const ProgramNames names = EnterSourceFolder(c);
    const QString program = env.toolPath(env.JavaGuiTool);
    const QString jar =
        Paths::folderOf(c.session.editing.ActiveFile) + env.DirSep + names.MainClassName + ".jar";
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
    // The viewer and the file are passed as two whole arguments, not cut at blanks, so a
    // JDK folder or a file name with a blank in it still works.
    const QString viewer = c.session.env.toolPath("appletviewer");
    c.processes.quiet.setProgram(viewer, {editing.ActiveFileName});
    c.processes.quiet.start();
    c.messages.clear();
    c.messages.setPlainText(viewer + " " + editing.ActiveFileName);
}

void jshell(CommandContext& c) {
    const Environment& env = c.session.env;
    const QString separator = env.PlatformTag == QLatin1String("linux") ? "./" : "";
    const QString command = env.toolPath(separator + env.JShellProgram);
    c.window.setWindowTitle(command);
    // One word behind the terminal's "-e", also when the JDK folder has a blank in it.
    c.processes.terminal.setProgram(command, {});
    c.processes.terminal.start();
}

// Analyses the class the last compilation left; nothing is saved or compiled here.
void jdeps(CommandContext& c) {
    if (c.editor.bytes().isEmpty())
        return;
    const ProgramNames names = EnterSourceFolder(c);
    TerminalScripts::WriteJdepsScript(
        c.session.env, TerminalScripts::ClassFilePath(names.PackageName, names.MainClassName));
    ScriptCommands::RunScriptInTerminal(c, TerminalScripts::kJdepsScript);
}

} // namespace

void Stop(JavaEditor& editor) {
    int caretLine = 0, caretIndex = 0;
    editor.getCursorPosition(&caretLine, &caretIndex);
    const QString import = QString::fromUtf8(BuildTexts::kStopImport) + '\n';
    const QString body = QString::fromUtf8(BuildTexts::kStopComment) + '\n' +
                         QString::fromUtf8(BuildTexts::kStopScanner) + '\n' +
                         QString::fromUtf8(BuildTexts::kStopWait);
    // Not QsciScintilla::append(): that one also empties the undo history.
    const auto append = [&editor](const QString& text) {
        const QByteArray bytes = text.toUtf8();
        editor.SendScintilla(QsciScintilla::SCI_APPENDTEXT, bytes.size(), bytes.constData());
    };
    editor.beginUndoAction();
    if (editor.length() == 0) {
        // An empty document already shows the one empty line that the others get appended:
        // the result is the import, that empty line and the three lines.
        editor.insertAt(import, 0, 0);
        append('\n' + body);
    } else {
        // The empty line at the end guarantees that a line follows the caret's line, which
        // the import moves one lower; the three lines go directly below it.
        append("\n");
        editor.insertAt(import, 0, 0);
        editor.insertAt(body + '\n', caretLine + 2, 0);
    }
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
