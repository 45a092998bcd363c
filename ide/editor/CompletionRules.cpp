/*
 * Finds where the word or name around a byte position starts and ends, and which completion entry
 * to select for it.
 */
#include "editor/CompletionRules.h"

namespace CompletionRules {

namespace {
bool endsWord(char c) {
    // Where char is signed, bytes from 0x80 up would be negative and end the word.
    const auto byte = static_cast<unsigned char>(c);
    return byte <= ' ' || byte == 0x7F || QByteArray("{}()[]").contains(c);
}
} // namespace

int wordStart(const QByteArray& left) {
    int start = int(left.size());
    // A dot does not end the word: "foo(a.b" gives 4, the start of "a.b".
    while (start > 0 && !endsWord(left[start - 1]))
        --start;
    return start;
}

bool isNameByte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    // Accepting every byte from 0x80 up keeps multi-byte UTF-8 letters whole.
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
           (byte >= '0' && byte <= '9') || byte == '_' || byte == '$' || byte >= 0x80;
}

int nameStart(const QByteArray& line, int caret) {
    caret = qBound(0, caret, int(line.size()));
    while (caret > 0 && isNameByte(line[caret - 1]))
        --caret;
    return caret;
}

int nameEnd(const QByteArray& line, int caret) {
    caret = qBound(0, caret, int(line.size()));
    while (caret < line.size() && isNameByte(line[caret]))
        ++caret;
    return caret;
}

int selectionFor(const QStringList& entries, const QString& word, int current) {
    // The first match in list order wins.
    for (int i = 0; i < entries.size(); ++i)
        if (entries[i].startsWith(word, Qt::CaseSensitive))
            return i;
    return current;
}

} // namespace CompletionRules
