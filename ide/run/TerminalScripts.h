#pragma once

#include "app/Environment.h"

#include <QStringList>

// The two bash scripts that compile and run the pupil's program in a terminal window. The
// terminal shows the tool versions, the compiler's messages, the program's own console, and
// waits for Enter before it closes.
namespace TerminalScripts {

// JdkDir + BinSubdir, or '' so that bash finds the tools on the PATH.
QString ToolPrefix(const Environment& env);

// A name as one bash word: unchanged when it holds nothing bash would interpret, otherwise
// single-quoted, so a crafted file name cannot run commands.
QString ShellWord(const QString& text);

QStringList CompileRunScriptLines(const Environment& env, const QString& sourceFileName,
                                  const QString& runTarget, const QString& classOutputOption);
QStringList FileRunScriptLines(const Environment& env, const QString& runTarget);

// The module analysis: the compiled class relative to the source folder, package dots as
// folders ("a/b/Hello.class"), and the eight lines that show what jdeps says about it.
QString ClassFilePath(const QString& packageName, const QString& mainClassName);
QStringList JdepsScriptLines(const Environment& env, const QString& classFilePath);

// Write the scripts under their bare names into the current working folder.
void WriteCompileRunScript(const Environment& env, const QString& sourceFileName,
                           const QString& runTarget, const QString& classOutputOption);
void WriteFileRunScript(const Environment& env, const QString& runTarget);
void WriteJdepsScript(const Environment& env, const QString& classFilePath);
inline const QString kJdepsScript = QStringLiteral("0_jdeps.sh");

// What the terminal runs: the folder between double quotes, then "/" and the script. Inside
// the quotes " $ ` \ are escaped, so a folder name cannot run commands either.
QString TerminalCommandText(const QString& folder, const QString& scriptName);

} // namespace TerminalScripts
