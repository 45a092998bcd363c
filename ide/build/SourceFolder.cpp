/*
 * Enters the active file's folder, derives the program's names from its path and the editor's
 * lines, and records the file name.
 */
#include "SourceFolder.h"

#include "CommandContext.h"
#include "Environment.h"
#include "JavaEditor.h"
#include "Paths.h"

ProgramNames EnterSourceFolder(CommandContext& c) {
    EditingState& editing = c.session.editing;
    Paths::enterFolderOf(editing.ActiveFile);
    const ProgramNames names = DeriveProgramNames(editing.ActiveFile, c.editor.textLines());
    editing.ActiveFileName = names.ActiveFileName;
    return names;
}
