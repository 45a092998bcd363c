/*
 * Ties nine command ids to calls on one JavaEditor. The handlers keep a plain pointer to it, so
 * the editor has to outlive them; the two font commands share stepFontSize and differ in the sign
 * alone.
 */
#include "mainwindow/EditorCommands.h"

#include "commands/CommandMap.h"
#include "editor/JavaEditor.h"

namespace EditorCommands {

void bind(CommandMap& commands, JavaEditor& editor) {
    JavaEditor* e = &editor;
    commands.bind("cmd.undo", [e] { e->undo(); });
    commands.bind("cmd.redo", [e] { e->redo(); });
    commands.bind("cmd.cut", [e] { e->cut(); });
    commands.bind("cmd.copy", [e] { e->copy(); });
    commands.bind("cmd.paste", [e] { e->paste(); });
    commands.bind("cmd.delete", [e] { e->removeSelectedText(); });
    commands.bind("cmd.select_all", [e] { e->selectAll(); });
    commands.bind("cmd.font_larger", [e] { e->stepFontSize(+1); });
    commands.bind("cmd.font_smaller", [e] { e->stepFontSize(-1); });
}

} // namespace EditorCommands
