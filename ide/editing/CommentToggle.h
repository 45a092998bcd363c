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
// smallest indent, or, when every one of them already starts with "//" after its indent,
// uncomment them ("//" and one blank after it go). The indent is counted in columns, a tab
// reaching the next multiple of tabWidth, so lines indented with blanks and lines indented
// with tabs line up: each gets "// " at the last place of its indent that is not past the
// smallest one (before a tab that would cross it). Blank lines stay as they are; lines that
// are all blank need no change.
std::vector<LineChange> Toggle(const QList<QByteArray>& lines, int tabWidth);
} // namespace CommentToggle
