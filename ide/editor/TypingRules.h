#pragma once

#include "editor/JavaTokenizer.h"

#include <QByteArray>

// What the editor does beyond plain insertion while the pupil types: indenting after Enter and
// "}", and closing brackets and quotes. Each rule looks at one line's bytes and the caret's
// byte column in it; the line's start state says whether it begins inside a block comment or
// a text block.
namespace TypingRules {

inline constexpr int kIndentWidth = 4;

// The blanks and tabs a line starts with.
QByteArray LeadingBlanks(const QByteArray& line);

// Whether the caret at column stands in code, not inside a string, char literal, comment or
// text block.
bool InCode(const QByteArray& line, int column, JavaLineState startState);

// What Enter puts in: `before` goes in front of the caret and `after` behind it, in place of
// the blanks that stood right after the caret (`blanksReplaced` bytes). After a "{" of code
// the new line is one level deeper than the brace's line; with the matching "}" right behind
// the caret, that "}" goes to a line of its own at the brace line's indent.
struct LineBreak {
    QByteArray before;
    QByteArray after;
    int blanksReplaced = 0;
};
LineBreak BreakLine(const QByteArray& line, int column, JavaLineState startState);

// A "}" typed where only blanks stand before it on its line moves back to its "{" line's
// indent.
bool ClosingBraceReindents(const QByteArray& line, int column);

// The closer to put in after the caret when `typed` is an opening bracket or a quote typed in
// code and not right before a letter or digit; 0 when nothing is put in.
char CloserFor(char typed, const QByteArray& line, int column, JavaLineState startState);

// The opener whose closer is c, or 0.
char OpenerOf(char closer);

} // namespace TypingRules
