#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

class JavaEditor;

struct SearchOptions {
    bool matchCase = false;
    bool wholeWord = false;
};

// A found piece of the text, in bytes: [start, end).
struct TextMatch {
    long start;
    long end;
};

// Searching the editor's text; it is bytes (UTF-8), and so are the places found.
namespace TextSearch {
// The UTF-8 text with capitals made small wherever that keeps its length in bytes (Latin,
// Cyrillic, Greek), so that places in it are places in the text; ё and Ё become е, as a
// Russian reader takes them.
QByteArray FoldCase(const QByteArray& utf8);
// Every match of needle (UTF-8), first to last, none overlapping.
std::vector<TextMatch> FindAll(JavaEditor& editor, const QByteArray& needle, SearchOptions options);
// Marks exactly the matches [first, last) in the text, removing earlier marks.
void Mark(JavaEditor& editor, const TextMatch* first, const TextMatch* last);
void ClearMarks(JavaEditor& editor);
bool IsMarked(JavaEditor& editor, long position);
// Replaces every match with replacement as one step the pupil can undo; the matches must be
// those FindAll gave for the text as it is, first to last.
void ReplaceAll(JavaEditor& editor, const std::vector<TextMatch>& matches,
                const QByteArray& replacement);
} // namespace TextSearch
