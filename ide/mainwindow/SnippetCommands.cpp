#include "mainwindow/SnippetCommands.h"

#include "commands/CommandContext.h"
#include "commands/CommandMap.h"
#include "editor/JavaEditor.h"
#include "io/IoPanel.h"
#include "templates/Skeletons.h"
#include "templates/Snippets.h"

#include <QAction>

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

void writeSkeleton(JavaEditor& editor, const QStringList& skeleton) {
    editor.replaceAllBytes(Snippets::textOfLines(skeleton));
    editor.setCursorPosition(0, 0);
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
    for (const auto& entry : skeletons) {
        const auto skeleton = entry.skeleton;
        commands.bind(entry.id, [editor, skeleton] { writeSkeleton(*editor, skeleton()); });
    }

    // The input/output program is edited beside its input and output: the panel shows and its
    // menu item is checked. Checking does not trigger the item, so the memos keep what they
    // hold rather than being read again from the files.
    QAction* toggleIo = commands.action("cmd.toggle_io");
    IoPanel* ioPanel = &context.ioPanel;
    commands.bind("cmd.new_io", [editor, ioPanel, toggleIo] {
        writeSkeleton(*editor, Skeletons::InputOutputSkeleton());
        ioPanel->show();
        toggleIo->setChecked(true);
    });
}

} // namespace SnippetCommands
