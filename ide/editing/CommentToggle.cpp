/*
 * Works out, without touching any text, the edits that comment or uncomment a block of lines.
 * Toggle reads the lines twice: once for their smallest indent and whether all are commented, then
 * to emit at most one change per line, in ascending order.
 */
#include "editing/CommentToggle.h"

#include <algorithm>
#include <climits>

namespace CommentToggle {

namespace {
int indentOf(const QByteArray& line) {
    int i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
        ++i;
    return i;
}

bool isBlank(const QByteArray& line) {
    return indentOf(line) == line.size();
}

int columnAfter(char blank, int column, int tabWidth) {
    return blank == '\t' ? (column / tabWidth + 1) * tabWidth : column + 1;
}

int indentColumns(const QByteArray& line, int tabWidth) {
    int column = 0;
    for (int i = 0; i < indentOf(line); ++i)
        column = columnAfter(line[i], column, tabWidth);
    return column;
}

// The byte where "// " goes in the line so that it stands at column, or before the blank that
// would carry it past.
int placeFor(const QByteArray& line, int column, int tabWidth) {
    // With tabWidth 4 and column 6, two tabs reach 4 and then 8, so the result is 1, between them.
    int at = 0, reached = 0;
    while (at < indentOf(line) && columnAfter(line[at], reached, tabWidth) <= column)
        reached = columnAfter(line[at++], reached, tabWidth);
    return at;
}
} // namespace

std::vector<LineChange> Toggle(const QList<QByteArray>& lines, int tabWidth) {
    // A width of 0 would make columnAfter divide by zero.
    tabWidth = std::max(1, tabWidth);
    int common = INT_MAX;
    bool allCommented = true;
    for (const QByteArray& line : lines) {
        if (isBlank(line))
            continue;
        common = std::min(common, indentColumns(line, tabWidth));
        allCommented = allCommented && line.mid(indentOf(line), 2) == "//";
    }
    std::vector<LineChange> changes;
    // Still INT_MAX: no lines, or only blank ones.
    if (common == INT_MAX)
        return changes;
    for (int i = 0; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        if (isBlank(line))
            continue;
        if (allCommented) {
            const int indent = indentOf(line);
            // A line that ends right after "//" gives an empty mid(), so 2 bytes go, not 3.
            const int removed = line.mid(indent + 2, 1) == " " ? 3 : 2;
            changes.push_back({i, indent, removed, QByteArray()});
        } else {
            changes.push_back({i, placeFor(line, common, tabWidth), 0, QByteArrayLiteral("// ")});
        }
    }
    return changes;
}

} // namespace CommentToggle
