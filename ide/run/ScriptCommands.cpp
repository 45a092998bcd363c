#include "run/ScriptCommands.h"

#include "app/ClassNames.h"
#include "app/CommandError.h"
#include "app/Environment.h"
#include "app/Paths.h"
#include "app/ProgramClassFiles.h"
#include "app/TextFiles.h"
#include "commands/CommandContext.h"
#include "commands/CommandMap.h"
#include "commands/SourceSaving.h"
#include "editor/JavaEditor.h"
#include "run/BuildTexts.h"
#include "run/Processes.h"
#include "run/SourceFolder.h"
#include "run/TerminalScripts.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>

namespace ScriptCommands {

namespace {

enum class Script { CompileRun, RunOnly };

// Moves into the saved source's folder: scripts name the source and classes relative to it.
// Returns the names derived from the saved text.
ProgramNames prepare(CommandContext& c) {
    EditingState& editing = c.session.editing;
    const ProgramNames names = EnterSourceFolder(c);
    editing.PackageName = names.PackageName;
    editing.ClassOutputOption = names.PackageName.isEmpty() ? QString() : QStringLiteral("-d ./");
    return names;
}

void runThroughScript(CommandContext& c, Script script) {
    const Environment& env = c.session.env;
    if (c.editor.bytes().isEmpty() || env.PlatformTag != QLatin1String("linux"))
        return;
    if (!SourceSaving::Save(c))
        return;
    const ProgramNames names = prepare(c);
    if (script == Script::CompileRun) {
        TerminalScripts::WriteCompileRunScript(env, names.ActiveFileName, names.RunTarget(),
                                               c.session.editing.ClassOutputOption);
        // The script runs its class whatever javac said: without the earlier classes, a
        // compile that fails shows javac's errors and then Java's "class not found", never
        // the old program's output as if it were the new one's.
        ProgramClassFiles::Remove(
            ProgramClassFiles::ClassFolder(QDir::currentPath(), names.PackageName),
            names.MainClassName,
            ProgramClassFiles::TopLevelTypes(QString::fromUtf8(c.editor.bytes())));
    } else {
        TerminalScripts::WriteFileRunScript(env, names.RunTarget());
    }
    c.messages.clear();
    RunScriptInTerminal(c, script == Script::CompileRun ? env.CompileRunScript : env.FileRunScript);
}

} // namespace

void RunScriptInTerminal(CommandContext& c, const QString& scriptName) {
    // rwxr-xr-x rather than world-writable: nobody else may change what the terminal runs.
    // Set on the file itself: a link at the script's name is refused, never followed.
    TextFiles::makeExecutable(scriptName);
    const QString command = TerminalScripts::TerminalCommandText(QDir::currentPath(), scriptName);
    c.messages.setPlainText(command);
    // The shown text is for the pupil; the terminal gets plain words. Many emulators run what
    // follows "-e" without a shell, where the quoted path names no file, and bash reads a
    // script also from a folder mounted without the right to execute.
    c.processes.terminal.setProgram(QStringLiteral("/bin/bash"),
                                    {QDir::current().absoluteFilePath(scriptName)});
    c.processes.terminal.start();
}

void bind(CommandMap& commands, CommandContext& context) {
    CommandContext* c = &context;
    commands.bind("cmd.script_compile_run", [c] { runThroughScript(*c, Script::CompileRun); });
    commands.bind("cmd.script_run", [c] { runThroughScript(*c, Script::RunOnly); });
}

} // namespace ScriptCommands
