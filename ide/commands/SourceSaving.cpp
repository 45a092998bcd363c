#include "commands/SourceSaving.h"

#include "app/Environment.h"
#include "app/Paths.h"
#include "app/TextFiles.h"
#include "commands/CommandContext.h"
#include "commands/Dialogs.h"
#include "commands/SavingTexts.h"
#include "editor/JavaEditor.h"
#include "editor/PublicClass.h"

#include <QMainWindow>

namespace SourceSaving {

namespace {
QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}
} // namespace

void NamedNewText(CommandContext& c) {
    // The caption names the file the next save writes to, as after "Открыть".
    c.window.setWindowTitle(c.session.editing.ActiveFile);
}

void Remember(EditingState& editing, const QString& path) {
    editing.LoadedFile = path.isEmpty() ? FileStamp() : StampOf(path);
}

void Remember(EditingState& editing, const QString& path, const QByteArray& content) {
    editing.LoadedFile = path.isEmpty() ? FileStamp() : StampOfRead(path, content);
}

void StartNewText(CommandContext& c) {
    c.session.editing.ActiveFile.clear();
    Remember(c.session.editing, QString());
    c.window.setWindowTitle(text(SavingTexts::kNewTextCaption));
}

QString ChooseFileName(Dialogs& dialogs, const QString& proposed) {
    return dialogs.saveFile(text(SavingTexts::kSaveFilter), text(SavingTexts::kSaveSuffix),
                            proposed);
}

bool NameNewText(CommandContext& c) {
    EditingState& editing = c.session.editing;
    if (!editing.ActiveFile.isEmpty())
        return true;
    // The name javac will want: that of the text's public class, as the skeletons have it.
    const QString publicClass = PublicClass::NameIn(c.editor.bytes());
    const QString chosen =
        ChooseFileName(c.dialogs, publicClass.isEmpty() ? QString() : publicClass + ".java");
    if (chosen.isEmpty())
        return false;
    editing.ActiveFile = chosen;
    NamedNewText(c);
    return true;
}

ChangedFileAnswer AskAboutChangedFile(Dialogs& dialogs, const QString& path) {
    const int answer = dialogs.ask(text(SavingTexts::kChangedOnDisk).arg(Paths::fileNameOf(path)),
                                   {text(SavingTexts::kOverwrite), text(SavingTexts::kLoadFromDisk),
                                    text(SavingTexts::kCancel)});
    switch (answer) {
    case 0:
        return ChangedFileAnswer::Overwrite;
    case 1:
        return ChangedFileAnswer::LoadFromDisk;
    default:
        return ChangedFileAnswer::Cancel;
    }
}

bool Save(CommandContext& c) {
    // With the name dialog cancelled the write to '' fails as ever: the error says why nothing
    // was saved.
    NameNewText(c);
    EditingState& editing = c.session.editing;
    const QString path = editing.ActiveFile;
    // Only the file the text came from is checked: a name chosen in the save dialog is one
    // the pupil picked, and the dialog itself asks before replacing it.
    if (editing.LoadedFile.path == path && ChangedSince(editing.LoadedFile, StampOf(path))) {
        switch (AskAboutChangedFile(c.dialogs, path)) {
        case ChangedFileAnswer::Overwrite:
            break;
        case ChangedFileAnswer::LoadFromDisk:
            c.editor.replaceAllBytes(TextFiles::readBytes(path));
            c.editor.markSaved();
            Remember(editing, path);
            return false;
        case ChangedFileAnswer::Cancel:
            return false;
        }
    }
    c.editor.saveTo(path);
    Remember(editing, path);
    return true;
}

} // namespace SourceSaving
