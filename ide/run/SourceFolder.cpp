#include "run/SourceFolder.h"

#include "app/Environment.h"
#include "app/Paths.h"
#include "app/TextFiles.h"
#include "editor/JavaEditor.h"
#include "mainwindow/CommandContext.h"

void SaveSource(CommandContext& c, const QByteArray& text) {
    TextFiles::writeBytes(c.session.editing.ActiveFile, text);
    c.editor.markSaved();
}

ProgramNames EnterSourceFolder(CommandContext& c) {
    EditingState& editing = c.session.editing;
    Paths::enterFolderOf(editing.ActiveFile);
    const ProgramNames names = DeriveProgramNames(editing.ActiveFile, c.editor.textLines());
    editing.ActiveFileName = names.ActiveFileName;
    return names;
}
