/*
 * Changes to the active file's folder, then derives the names from its path and the editor's
 * current bytes, read as UTF-8, saved or not.
 */
#include "run/SourceFolder.h"

#include "app/Environment.h"
#include "app/Paths.h"
#include "commands/CommandContext.h"
#include "editor/JavaEditor.h"

ProgramNames EnterSourceFolder(CommandContext& c) {
    EditingState& editing = c.session.editing;
    Paths::enterFolderOf(editing.ActiveFile);
    const ProgramNames names =
        DeriveProgramNames(editing.ActiveFile, QString::fromUtf8(c.editor.bytes()));
    editing.ActiveFileName = names.ActiveFileName;
    return names;
}
