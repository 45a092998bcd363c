#pragma once

class CommandMap;
class JavaEditor;

// The commands that act on the editor alone: undo, redo, the clipboard, delete, select all
// and the font size.
namespace EditorCommands {
void bind(CommandMap& commands, JavaEditor& editor);
}
