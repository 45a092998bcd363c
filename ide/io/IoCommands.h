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

// What a new test takes from one page: its text, or, where the page shows only the beginning
// of a big data file, that file, which stands for the page (the test gets all of it and never
// the line that says the rest is not shown).
struct TestPage {
    QString text;
    QString file; // '' when the text is the page's
};

// The input and the expected output a new test takes from the two pages.
std::pair<TestPage, TestPage> TestData(CommandContext& context);
} // namespace IoCommands
