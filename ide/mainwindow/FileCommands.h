#pragma once

class CommandMap;
class QString;
struct CommandContext;

// Moving text between the editor and files: the starter program, open, save, save as, the
// HTML export, the cp1251 conversion and the cheat sheet.
namespace FileCommands {
void bind(CommandMap& commands, CommandContext& context);

// Before the editor's text is thrown away (close, open, the starter program): true when it
// may go, because it is unmodified or the pupil saved it or chose not to. "Сохранить" runs
// cmd.save, asking for a name when there is none; a cancelled name dialog, or a cancelled
// question about a file changed on disk, gives false; a failed save throws as cmd.save does.
bool mayDiscardText(CommandContext& context);

// Opens path as "Открыть" opens the file chosen in its dialog, asking about unsaved text first.
void openFile(CommandContext& context, const QString& path);
} // namespace FileCommands
