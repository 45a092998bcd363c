#pragma once

#include <QByteArray>
#include <QList>

// Lays a Java text out in the usual style (4 blanks a level, braces on their statement's line,
// blanks around binary operators and after commas and keywords) with Artistic Style, in Java
// mode. Only blanks and line breaks may change: a result whose tokens differ from the text's
// (a string, a char literal, a comment, a number or a name) is never handed out. Tokens whose
// inside Artistic Style would change are kept byte for byte: text blocks, whose lines it would
// re-indent, and numbers with a signed exponent, which it may split.
namespace JavaFormat {

struct Result {
    bool ok = false; // false: the text stays as it is
    QByteArray text;
};

// The whole text.
Result FormatText(const QByteArray& text);
// A run of whole lines taken out of a text: laid out as one piece, shifted to the indent of its
// first line.
Result FormatLines(const QByteArray& lines);

// What formatting must keep: strings, char literals, text blocks and numbers exactly;
// comments but for their blanks; every name, keyword and sign in order.
QList<QByteArray> Tokens(const QByteArray& text);

// The place in `after` that stands where `position` stood in `before`, for two texts that
// differ only in blanks and line breaks: after as many non-blank bytes.
int MatchingPosition(const QByteArray& before, int position, const QByteArray& after);

} // namespace JavaFormat
