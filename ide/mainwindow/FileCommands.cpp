#include "mainwindow/FileCommands.h"

#include "app/CommandError.h"
#include "app/Environment.h"
#include "app/Paths.h"
#include "app/RecoveryCopy.h"
#include "app/TextFiles.h"
#include "app/UserFiles.h"
#include "commands/CommandContext.h"
#include "commands/CommandMap.h"
#include "commands/Dialogs.h"
#include "commands/SourceSaving.h"
#include "editor/HtmlExport.h"
#include "editor/JavaEditor.h"
#include "mainwindow/Cp1251.h"
#include "mainwindow/MainWindowTexts.h"
#include "run/Processes.h"

#include <QFileInfo>
#include <QMainWindow>
#include <QPlainTextEdit>

namespace FileCommands {

namespace {

QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

void load(CommandContext& c, const QString& path) {
    EditingState& editing = c.session.editing;
    if (!path.isEmpty()) {
        // Read first: a file that cannot be read must not become the file that the next save
        // overwrites with the old text.
        const QByteArray bytes = TextFiles::readBytes(path);
        editing.ActiveFile = path;
        c.window.setWindowTitle(editing.ActiveFile);
        c.editor.setBytes(bytes);
        SourceSaving::Remember(editing, path);
    }
    editing.ActiveDir = Paths::folderOf(editing.ActiveFile) + c.session.env.DirSep;
}

void open(CommandContext& c) {
    if (mayDiscardText(c))
        load(c, c.dialogs.openFile(text(MainWindowTexts::kOpenFilter)));
}

void save(CommandContext& c) {
    SourceSaving::Save(c);
}

void saveAs(CommandContext& c) {
    EditingState& editing = c.session.editing;
    const bool newText = editing.ActiveFile.isEmpty();
    // A new text proposes its selected word as the name; a cancelled dialog leaves the text
    // without a file, so nothing is later written under a name the pupil never chose.
    const QString proposed = newText ? c.editor.selectedText() + ".java" : editing.ActiveFile;
    const QString chosen = SourceSaving::ChooseFileName(c.dialogs, proposed);
    if (chosen.isEmpty())
        return;
    editing.ActiveFile = chosen;
    // The dialog asked before replacing another file; the chosen one is now the text's file.
    c.editor.saveTo(editing.ActiveFile);
    SourceSaving::Remember(editing, chosen);
    SourceSaving::NamedNewText(c);
}

void starter(CommandContext& c) {
    if (!mayDiscardText(c))
        return;
    const Environment& env = c.session.env;
    EditingState& editing = c.session.editing;
    c.messages.clear();
    // A system install puts the first program in a folder of the pupil's own, and the caption
    // says where, since it is not beside the program the pupil started.
    const bool portable = UserFiles::IsPortable(env);
    const QString folder = UserFiles::StarterFolder(env);
    const QString existing = folder + text(MainWindowTexts::kStarterFile);
    if (QFileInfo(existing).isFile()) {
        const QByteArray bytes = TextFiles::readBytes(existing);
        editing.ActiveFile = existing;
        editing.ActiveDir = Paths::folderOf(existing) + env.DirSep;
        c.editor.setBytes(bytes);
    } else {
        Paths::enterFolder(folder);
        QStringList lines;
        for (const char* line : MainWindowTexts::kStarterLines)
            lines << text(line);
        // Written before the editor is emptied: a folder that cannot take the file leaves the
        // text and ActiveFile as they were.
        TextFiles::writeLines(text(MainWindowTexts::kStarterFile), lines);
        c.editor.setBytes(TextFiles::readBytes(text(MainWindowTexts::kStarterFile)));
        editing.ActiveFile =
            portable ? env.IdeDir + env.DirSep + text(MainWindowTexts::kStarterFile) : existing;
        editing.ActiveDir = folder;
    }
    if (!portable)
        c.window.setWindowTitle(editing.ActiveFile);
    SourceSaving::Remember(editing, editing.ActiveFile);
    c.messages.setPlainText(editing.ActiveFileName);
}

void exportHtml(CommandContext& c) {
    const QByteArray html = ExportJavaHtml(c.editor.bytes(), text(MainWindowTexts::kHtmlTitle));
    const QString path =
        c.dialogs.saveFile(text(MainWindowTexts::kHtmlFilter), text(MainWindowTexts::kHtmlSuffix),
                           text(MainWindowTexts::kHtmlTitle));
    try {
        TextFiles::writeBytes(path, html);
    } catch (const CommandError&) {
        c.dialogs.message(text(MainWindowTexts::kHtmlSaveFailed));
    }
}

void convertCp1251(CommandContext& c) {
    c.editor.replaceAllBytes(ConvertCp1251ToUtf8(c.editor.bytes()));
}

void cheatSheet(CommandContext& c) {
    const Environment& env = c.session.env;
    const QString folder = Paths::folderOf(env.IdeExePath);
    if (!QFileInfo::exists(folder + env.DirSep + text(MainWindowTexts::kCheatSheet)))
        return;
    Paths::enterFolder(folder);
    c.processes.quiet.setProgram(text(MainWindowTexts::kBrowser),
                                 {text(MainWindowTexts::kCheatSheet)});
    c.processes.quiet.start();
    c.messages.setPlainText(text(MainWindowTexts::kCheatSheet));
}

} // namespace

void openFile(CommandContext& c, const QString& path) {
    if (mayDiscardText(c))
        load(c, path);
}

bool mayDiscardText(CommandContext& c) {
    if (!c.editor.isTextModified())
        return true;
    switch (c.dialogs.askToSaveChanges(Recovery::SaveQuestion(c.session.editing.ActiveFile))) {
    case UnsavedAnswer::Discard:
        return true;
    case UnsavedAnswer::Cancel:
        return false;
    case UnsavedAnswer::Save:
        break;
    }
    // The pupil who cancels the name dialog wants to go back to the text, not to see cmd.save's
    // error about an empty name; so does one who cancels the changed-file question.
    return SourceSaving::NameNewText(c) && SourceSaving::Save(c);
}

void bind(CommandMap& commands, CommandContext& context) {
    CommandContext* c = &context;
    commands.bind("cmd.starter", [c] { starter(*c); });
    commands.bind("cmd.open", [c] { open(*c); });
    commands.bind("cmd.save", [c] { save(*c); });
    commands.bind("cmd.save_as", [c] { saveAs(*c); });
    commands.bind("cmd.export_html", [c] { exportHtml(*c); });
    commands.bind("cmd.convert_cp1251", [c] { convertCp1251(*c); });
    commands.bind("cmd.cheat_sheet", [c] { cheatSheet(*c); });
}

} // namespace FileCommands
