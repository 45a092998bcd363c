#pragma once

#include <QString>
#include <utility>

class CommandMap;
struct CommandContext;

// The input/output panel: show or hide it, and move its two pages to and from "input.txt"
// and "output.txt" in the folder of the file last opened.
namespace IoCommands {
void bind(CommandMap& commands, CommandContext& context);

// Empties both pages, then loads whichever of the two files exists.
void Reload(CommandContext& context);

// The input and the expected output a new test takes from the two pages. A page that shows
// only the beginning of a big data file stands for the whole file, so the test gets all of it
// and never the line that says the rest is not shown.
std::pair<QString, QString> TestData(CommandContext& context);
} // namespace IoCommands
