/*
 * Sets the command's check mark and the editor's bracket closing once from the stored choice,
 * then, whenever the command runs, passes the action's new check state to both editor and
 * settings.
 */
#include "editing/AutoCloseCommand.h"

#include "commands/CommandMap.h"
#include "editing/EditingSettings.h"
#include "editor/JavaEditor.h"

#include <QAction>

namespace AutoCloseCommand {

void bind(CommandMap& commands, JavaEditor& editor) {
    QAction* toggle = commands.action("cmd.toggle_autoclose");
    const bool on = EditingSettings::AutoClose();
    toggle->setChecked(on);
    editor.setAutoClose(on);
    JavaEditor* e = &editor;
    commands.bind("cmd.toggle_autoclose", [e, toggle] {
        e->setAutoClose(toggle->isChecked());
        EditingSettings::SetAutoClose(toggle->isChecked());
    });
}

} // namespace AutoCloseCommand
