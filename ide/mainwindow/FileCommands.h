#pragma once

class CommandMap;
struct CommandContext;

// Moving text between the editor and files: the starter program, open, save, save as, the
// HTML export, the cp1251 conversion and the cheat sheet.
namespace FileCommands {
void bind(CommandMap& commands, CommandContext& context);
}
