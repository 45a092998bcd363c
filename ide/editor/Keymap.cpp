/*
 * Replaces the editor component's default key bindings with one fixed table. The table pairs a
 * key's text with a command number and a description, and apply() reads it after unbinding
 * everything the widget's command set came with. A command has two key slots, a main and an
 * alternate one, so the order of the rows decides which slot a key lands in. A row with command 0
 * is listed but binds nothing here.
 */
#include "editor/Keymap.h"

#include <QKeySequence>
#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <Qsci/qsciscintilla.h>

namespace Keymap {

const std::vector<EditorKey>& editorKeys() {
    using C = QsciCommand;
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Keep at most two rows per command: apply() would let a third overwrite the second in
    // the alternate slot.
    static const std::vector<EditorKey> keys = {
        {"Left", C::CharLeft, "caret one character left"},
        {"Shift+Left", C::CharLeftExtend, "selection one character left"},
        {"Right", C::CharRight, "caret one character right"},
        {"Shift+Right", C::CharRightExtend, "selection one character right"},
        {"Ctrl+Left", C::WordLeft, "caret one word left"},
        {"Ctrl+Shift+Left", C::WordLeftExtend, "selection one word left"},
        {"Ctrl+Right", C::WordRight, "caret one word right"},
        {"Ctrl+Shift+Right", C::WordRightExtend, "selection one word right"},
        {"Up", C::LineUp, "caret one line up"},
        {"Shift+Up", C::LineUpExtend, "selection one line up"},
        {"Down", C::LineDown, "caret one line down"},
        {"Shift+Down", C::LineDownExtend, "selection one line down"},
        {"Ctrl+Up", C::LineScrollUp, "view one line up"},
        {"Ctrl+Down", C::LineScrollDown, "view one line down"},
        {"Home", C::VCHome, "caret to the line's first word, then its start"},
        {"Shift+Home", C::VCHomeExtend, "selection to the line's first word"},
        {"End", C::LineEnd, "caret to the line's end"},
        {"Shift+End", C::LineEndExtend, "selection to the line's end"},
        {"Ctrl+Home", C::DocumentStart, "caret to the text's start"},
        {"Ctrl+Shift+Home", C::DocumentStartExtend, "selection to the text's start"},
        {"Ctrl+End", C::DocumentEnd, "caret to the text's end"},
        {"Ctrl+Shift+End", C::DocumentEndExtend, "selection to the text's end"},
        {"PgUp", C::PageUp, "caret one page up"},
        {"Shift+PgUp", C::PageUpExtend, "selection one page up"},
        {"PgDown", C::PageDown, "caret one page down"},
        {"Shift+PgDown", C::PageDownExtend, "selection one page down"},
        {"Backspace", C::DeleteBack, "deletes the character left of the caret"},
        {"Shift+Backspace", C::DeleteBack, "deletes the character left of the caret"},
        {"Del", C::Delete, "deletes the character right of the caret"},
        {"Ctrl+Backspace", C::DeleteWordLeft, "deletes the word left of the caret"},
        {"Ctrl+Del", C::DeleteWordRight, "deletes the word right of the caret"},
        {"Ins", C::EditToggleOvertype, "switches between inserting and overtyping"},
        {"Return", C::Newline, "a new line"},
        {"Shift+Return", C::Newline, "a new line"},
        {"Tab", C::Tab, "the next tab stop; on selected lines, one level deeper"},
        {"Shift+Tab", C::Backtab, "one level back; on selected lines, one level out"},
        // While the list of names by meaning or a call's tip is open, Up, Down, Return, Tab
        // and Esc go to them first (MeaningCompletion).
        {"Esc", C::Cancel, "closes the completion list"},
        {"Ctrl+Space", 0, "the completion list"},
    };
    return keys;
}

void apply(QsciScintilla& editor) {
    QsciCommandSet* set = editor.standardCommands();
    // Both slots are emptied before any row is bound. The binding loop takes a key of 0 to mean a
    // free main slot, so a default left here would push the table's key into the alternate slot
    // and stay active itself.
    for (QsciCommand* command : set->commands()) {
        command->setKey(0);
        command->setAlternateKey(0);
    }
    for (const EditorKey& key : editorKeys()) {
        if (!key.command)
            continue;
        QsciCommand* command = set->find(QsciCommand::Command(key.command));
        // Each row holds a single key press, so element 0 is the whole sequence; toCombined()
        // packs key and modifiers into the one int that a QsciCommand takes.
        const int combined = QKeySequence(QString::fromLatin1(key.key))[0].toCombined();
        // The first row of a command fills the main slot, a later one the alternate: for
        // DeleteBack, Backspace becomes the key and Shift+Backspace the alternate key.
        if (command->key() == 0)
            command->setKey(combined);
        else
            command->setAlternateKey(combined);
    }
}

} // namespace Keymap
