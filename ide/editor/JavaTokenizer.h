#pragma once

#include <functional>
#include <vector>

// Java highlighting without any widget, so the editor and the HTML export colour a text alike.
// Work is done on the raw bytes of one line: positions are byte offsets, and the only thing a
// line passes on to the next is whether it ends inside a block comment or a text block.

enum class JavaStyle : int {
    Default = 0,
    Comment = 1,
    Keyword = 2,
    Number = 3,
    String = 4,
    Annotation = 5,
    Invalid = 6
};

enum class JavaLineState : int { Code = 0, BlockComment = 1, TextBlock = 2 };

struct JavaToken {
    int start;
    int length;
    JavaStyle style;
};

// Tokenizes one line (bytes, UTF-8, without its line end) starting in startState; appends tokens
// that cover the whole line without gaps or overlaps, adjacent tokens of one style merged; returns
// the state at the end of the line.
JavaLineState TokenizeJavaLine(const char* bytes, int length, JavaLineState startState,
                               std::vector<JavaToken>& out);

// Tokenizes a whole text line by line, lines ending at LF, CR LF or a lone CR, the first in
// code: calls line(lineStart, startState, endState, tokens) for each, the tokens' starts
// counted from lineStart.
using JavaLineVisitor =
    std::function<void(int lineStart, JavaLineState startState, JavaLineState endState,
                       const std::vector<JavaToken>& tokens)>;
void TokenizeJavaText(const char* bytes, int length, const JavaLineVisitor& line);

// The highlighting colour of a style as "#rrggbb".
const char* JavaStyleColour(JavaStyle style);

// Whether the style is drawn on the tooltip background instead of white.
bool JavaStyleUsesTooltipPaper(JavaStyle style);
