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
} // namespace

std::vector<LineChange> Toggle(const QList<QByteArray>& lines) {
    int common = INT_MAX;
    bool allCommented = true;
    for (const QByteArray& line : lines) {
        if (isBlank(line))
            continue;
        const int indent = indentOf(line);
        common = std::min(common, indent);
        allCommented = allCommented && line.mid(indent, 2) == "//";
    }
    std::vector<LineChange> changes;
    if (common == INT_MAX)
        return changes;
    for (int i = 0; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        if (isBlank(line))
            continue;
        if (allCommented) {
            const int indent = indentOf(line);
            const int removed = line.mid(indent + 2, 1) == " " ? 3 : 2;
            changes.push_back({i, indent, removed, QByteArray()});
        } else {
            changes.push_back({i, common, 0, QByteArrayLiteral("// ")});
        }
    }
    return changes;
}

} // namespace CommentToggle
