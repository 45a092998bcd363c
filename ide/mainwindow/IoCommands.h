#pragma once

class CommandMap;
struct CommandContext;

// The input/output panel: show or hide it, and move its two pages to and from "input.txt"
// and "output.txt" in the folder of the file last opened.
namespace IoCommands {
void bind(CommandMap& commands, CommandContext& context);

// Empties both pages, then loads whichever of the two files exists.
void Reload(CommandContext& context);
} // namespace IoCommands
