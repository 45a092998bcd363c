#pragma once

#include <QByteArray>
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

// Searching the editor's text through the editor component itself, which folds the case of
// Cyrillic as well as of Latin letters and knows its own word characters.
namespace TextSearch {
// Every match of needle (UTF-8), first to last, none overlapping.
std::vector<TextMatch> FindAll(JavaEditor& editor, const QByteArray& needle, SearchOptions options);
// Marks exactly these matches in the text, removing earlier marks.
void Mark(JavaEditor& editor, const std::vector<TextMatch>& matches);
void ClearMarks(JavaEditor& editor);
bool IsMarked(JavaEditor& editor, long position);
// Replaces every match with replacement as one step the pupil can undo; the matches must be
// those FindAll gave for the text as it is.
void ReplaceAll(JavaEditor& editor, const std::vector<TextMatch>& matches,
                const QByteArray& replacement);
} // namespace TextSearch
