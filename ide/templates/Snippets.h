#pragma once

#include <QByteArray>
#include <QStringList>
#include <vector>

// Where a snippet's first line goes.
enum class Placement {
    BelowCaretLine, // directly below the caret's line
    BelowNextLine,  // one line lower: below the line that follows the caret's line
    BelowFirstLine, // below the first line of the text (imports), wherever the caret is
};

struct Snippet {
    Placement placement;
    QStringList lines; // exact, trailing blanks included
};

// One byte insertion into the editor text; each position counts in the text as it is after
// the insertions before it.
struct TextInsertion {
    qsizetype position;
    QByteArray bytes;
};

namespace Snippets {

// The snippets of the insert menu, in menu order (the order of the non-separator captions of
// CommandTable::snippets()).
const std::vector<Snippet>& insertMenu();
// The small complete program "sum of two integers" of the File > New menu.
const Snippet& sumProgram();

// The line break the text already uses (that of its first line), LF for a text without one,
// so that inserted lines do not mix line ends into a file.
QByteArray lineBreakOf(const QByteArray& text);

// Inserting a snippet into the text with the caret on caretLine (0-based, as the editor
// counts). Lines are those a saved file holds: a final line end starts no further line.
// An empty text first gets one empty line; every insertion appends one empty line at the end
// (which also makes sure the line below the caret's next line exists); then the snippet's
// lines take their places and the lines that were there move down.
std::vector<TextInsertion> insertionsFor(const QByteArray& text, int caretLine,
                                         const Snippet& snippet);

// The bytes that append the given lines after the last line of the text.
QByteArray appendedLines(const QByteArray& text, const QStringList& lines);

// The editor text that holds exactly these lines: a line break after every line.
QByteArray textOfLines(const QStringList& lines);

// Applies insertions to a text, in order.
QByteArray applied(QByteArray text, const std::vector<TextInsertion>& insertions);

} // namespace Snippets
