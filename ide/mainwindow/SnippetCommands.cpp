#include "mainwindow/SnippetCommands.h"

#include "app/Environment.h"
#include "commands/CommandContext.h"
#include "commands/CommandMap.h"
#include "commands/SourceSaving.h"
#include "editor/JavaEditor.h"
#include "io/IoPanel.h"
#include "mainwindow/FileCommands.h"
#include "templates/Skeletons.h"
#include "templates/Snippets.h"

#include <QAction>
#include <QMainWindow>

namespace SnippetCommands {

void insertSnippet(JavaEditor& editor, const Snippet& snippet) {
    int line = 0, index = 0;
    editor.getCursorPosition(&line, &index);
    const auto insertions = Snippets::insertionsFor(editor.bytes(), line, snippet);
    // One undo step for the whole insertion, as the pupil chose it with one click.
    editor.SendScintilla(QsciScintillaBase::SCI_BEGINUNDOACTION);
    for (const TextInsertion& insertion : insertions)
        editor.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, long(insertion.position),
                             insertion.bytes.constData());
    editor.SendScintilla(QsciScintillaBase::SCI_ENDUNDOACTION);
    // Lines inserted above the caret (the imports) would carry it down with its text; it stays
    // on the line number it had.
    editor.setCursorPosition(line, index);
}

namespace {

// A skeleton is a new program, not a new version of the file open: the file's text is saved
// or given up first, and the skeleton has no file until the pupil names one, so no later
// save or build writes it over the pupil's solution.
bool replaceWithSkeleton(CommandContext& c, const QStringList& skeleton) {
    if (!FileCommands::mayDiscardText(c))
        return false;
    c.editor.setUnsavedBytes(Snippets::textOfLines(skeleton));
    c.editor.setCursorPosition(0, 0);
    SourceSaving::StartNewText(c);
    return true;
}

} // namespace

void bind(CommandMap& commands, CommandContext& context) {
    JavaEditor* editor = &context.editor;
    for (QAction* action : commands.snippetActions()) {
        const Snippet& snippet = Snippets::insertMenu().at(action->data().toInt());
        commands.bindAction(action, [editor, &snippet] { insertSnippet(*editor, snippet); });
    }
    commands.bind("cmd.new_sum", [editor] { insertSnippet(*editor, Snippets::sumProgram()); });

    const struct {
        const char* id;
        const QStringList& (*skeleton)();
    } skeletons[] = {
        {"cmd.new_console", Skeletons::ConsoleSkeleton},
        {"cmd.new_window", Skeletons::SwingSkeleton},
        {"cmd.new_fx", Skeletons::FxSkeleton},
        {"cmd.new_applet", Skeletons::AppletSkeleton},
    };
    CommandContext* c = &context;
    for (const auto& entry : skeletons) {
        const auto skeleton = entry.skeleton;
        commands.bind(entry.id, [c, skeleton] { replaceWithSkeleton(*c, skeleton()); });
    }

    // The input/output program is edited beside its input and output: the panel shows and its
    // menu item is checked. Checking does not trigger the item, so the memos keep what they
    // hold rather than being read again from the files.
    QAction* toggleIo = commands.action("cmd.toggle_io");
    IoPanel* ioPanel = &context.ioPanel;
    commands.bind("cmd.new_io", [c, ioPanel, toggleIo] {
        if (!replaceWithSkeleton(*c, Skeletons::InputOutputSkeleton()))
            return;
        ioPanel->show();
        toggleIo->setChecked(true);
    });
}

} // namespace SnippetCommands
