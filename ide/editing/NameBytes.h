#pragma once

#include <QByteArray>

// Java names in the editor's bytes, for the commands that act on the name at the caret.
namespace NameBytes {

// Letters of any script (each byte of a UTF-8 sequence), digits, "_" and "$".
bool IsNameByte(char c);

// Where the run of name bytes around a place begins.
int NameStart(const QByteArray& text, int at);

// The run of name bytes around a place, [start, end); isName() is false where none is there
// or the run begins with a digit (a number, not a name).
struct Span {
    int start = 0, end = 0;
    bool isName(const QByteArray& text) const {
        return start < end && !(text[start] >= '0' && text[start] <= '9');
    }
};
Span Around(const QByteArray& text, int at);

} // namespace NameBytes
