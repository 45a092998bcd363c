#pragma once

struct CommandContext;
class CommandMap;

// "Правка" → "Форматировать текст" (Ctrl+Shift+F): lays out the whole text, or the lines of
// the selection, as one step to undo; the caret stays on its line.
namespace FormatCommand {
void bind(CommandMap& commands, CommandContext& context);
} // namespace FormatCommand
