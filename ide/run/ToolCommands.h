#pragma once

class CommandMap;
class JavaEditor;
struct CommandContext;

// The smaller JDK tools: the program's jar and an applet started without a terminal, JShell
// and jdeps in a terminal, and the lines that keep a finished program's window open.
namespace ToolCommands {
void bind(CommandMap& commands, CommandContext& context);

// Adds "import java.util.Scanner;" as the first line and, directly below the caret's line,
// the three lines that wait for Enter. The caret keeps its line number; one undo removes all.
void Stop(JavaEditor& editor);
} // namespace ToolCommands
