#pragma once

#include <QByteArray>
#include <QList>
#include <vector>

// One change of one line: `removed` bytes at `column` give way to `inserted`.
struct LineChange {
    int line; // index into the lines given
    int column;
    int removed;
    QByteArray inserted;
};

namespace CommentToggle {
// The changes that comment out the lines (each without its line end), "// " put at their
// common indent, or, when every one of them already starts with "//" after its indent,
// uncomment them ("//" and one blank after it go). Blank lines stay as they are; lines that
// are all blank need no change.
std::vector<LineChange> Toggle(const QList<QByteArray>& lines);
} // namespace CommentToggle
