#pragma once

#include <QString>

class CommandMap;
struct CommandContext;

// Compile and run, or run only, through a generated script in a terminal window.
namespace ScriptCommands {
void bind(CommandMap& commands, CommandContext& context);

// Makes the script in the current working folder executable and starts it in the terminal.
void RunScriptInTerminal(CommandContext& context, const QString& scriptName);
} // namespace ScriptCommands
