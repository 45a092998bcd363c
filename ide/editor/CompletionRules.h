#pragma once

#include <QByteArray>
#include <QStringList>

// Which word Ctrl+Space completes, which entry it offers first, and which text an accepted
// entry replaces. All positions are byte offsets into the editor's UTF-8 line.
namespace CompletionRules {

// Where the word that ends at the end of `left` (the line up to the caret) begins: after the
// nearest blank, control character or one of "{}()[]". A dot is part of the word, so
// "System.ou" is matched as a whole.
int wordStart(const QByteArray& left);

// A byte of a Java name as the highlighter sees it: ASCII letters and digits, '_', '$' and
// every byte of a non-ASCII character.
bool isNameByte(char c);

// The run of name bytes that ends at `caret` begins here; caret itself when there is none.
// A caret outside the line counts as the line's nearer end, so no byte outside it is read.
int nameStart(const QByteArray& line, int caret);
// The run of name bytes that begins at `caret` ends here.
int nameEnd(const QByteArray& line, int caret);

// The first entry that begins with word, letter case significant; an empty word gives the
// first entry. When no entry begins with the word, `current` stays selected.
int selectionFor(const QStringList& entries, const QString& word, int current);

} // namespace CompletionRules
