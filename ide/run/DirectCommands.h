#pragma once

#include "app/ClassNames.h"

#include <QString>
#include <functional>

class CommandMap;
struct CommandContext;

// Compile and run the edited program by starting javac and java directly in a terminal
// window, without a generated script. The input/output panel's buttons use them.
namespace DirectCommands {
void bind(CommandMap& commands, CommandContext& context);

// Saves the source and compiles it in a terminal window, without waiting for it; while that
// compile runs, the command stops it instead (its text then says "Остановить").
void Compile(CommandContext& context);
// Why the direct run must not start, in the pupil's words, or '' when it may: the compile
// first removes the program's classes, so after a compile that failed there is no class of
// the program in classFolder, and nothing older may run as if it were the new program.
QString RunRefusal(const QString& classFolder, const ProgramNames& names);

// True while a compile that Compile started runs.
bool Compiling();
// Runs next once the compile that runs has ended (at once when none runs); a stop of that
// compile drops it. A later call replaces an earlier one still waiting.
void WhenCompiled(std::function<void()> next);
// Starts the main class from the last compilation in its own terminal; does not wait.
void Run(CommandContext& context);
} // namespace DirectCommands
