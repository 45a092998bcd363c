#pragma once

#include <vector>

class QsciScintilla;

// A key the editor widget answers to by itself, with what it does there. The window's
// commands hold their own keys (CommandTable); together the two are every key the editor and
// the window answer to, and no key is in both.
struct EditorKey {
    const char* key; // QKeySequence text
    int command;     // the QsciCommand::Command it runs; 0 for the editor's own handling
    const char* what;
};

namespace Keymap {
// The keys every text field has: moving, selecting, deleting a character or a word, Tab,
// Enter. Nothing else the editor component binds by default is kept: its line cut, delete,
// copy, transpose and duplicate, case changes, word-part and paragraph moves change or move
// text where the pupil sees no command.
const std::vector<EditorKey>& editorKeys();
// Clears every default binding of the editor component and binds editorKeys() instead.
void apply(QsciScintilla& editor);
} // namespace Keymap
