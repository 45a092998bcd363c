#pragma once

#include <QString>

class Dialogs;
struct CommandContext;
struct EditingState;

// Every command that writes the pupil's source (save, compile, run, tests, jar, the script
// commands) writes it through here, so that none of them overwrites a file that another
// program changed after the editor loaded or saved it.
namespace SourceSaving {

// The editor's text now is what the file at path holds (just opened, saved or created): a
// later save to path checks the file against this moment. '' forgets any file.
void Remember(EditingState& editing, const QString& path);
// The same for a text just read from path as `content`, which is not read again.
void Remember(EditingState& editing, const QString& path, const QByteArray& content);

// The text has a new ActiveFile (a new text named, "Сохранить как"): the caption names it.
void NamedNewText(CommandContext& c);

// The editor's text is a new program that no file holds (a skeleton): the file is forgotten
// and the caption says the text has none.
void StartNewText(CommandContext& c);

// The save dialog for the pupil's source, offering `proposed`; '' when it is cancelled.
QString ChooseFileName(Dialogs& dialogs, const QString& proposed);

// A text that no file holds gets a name from the save dialog, which offers that of the text's
// public class (Shablon.java); false when it is cancelled and the text still has none.
bool NameNewText(CommandContext& c);

// Saves the editor's text to ActiveFile, first asking for a name when there is none (with
// the dialog cancelled, the write to '' throws). When
// the file was changed on disk since it was loaded or saved, asks first: "Перезаписать"
// saves, "Загрузить с диска" puts the file's text into the editor (one step the pupil can
// undo) and saves nothing. False when nothing was saved (the question cancelled, or the
// file's text taken instead), so the command stops; a failed write throws CommandError.
bool Save(CommandContext& c);

// The answers to "Файл «X» изменён другой программой. Перезаписать?".
enum class ChangedFileAnswer { Overwrite, LoadFromDisk, Cancel };
ChangedFileAnswer AskAboutChangedFile(Dialogs& dialogs, const QString& path);

} // namespace SourceSaving
