#include "editor/TypingRules.h"

#include <vector>

namespace TypingRules {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Letters of any script (every byte of a UTF-8 sequence), digits and the two name symbols: a
// bracket typed right before one of them opens something the pupil is about to close elsewhere.
bool IsWordByte(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' ||
           u == '$' || u >= 0x80;
}

} // namespace

QByteArray LeadingBlanks(const QByteArray& line) {
    int n = 0;
    while (n < line.size() && IsBlank(line[n]))
        ++n;
    return line.left(n);
}

bool InCode(const QByteArray& line, int column, JavaLineState startState) {
    const QByteArray prefix = line.left(column);
    std::vector<JavaToken> tokens;
    if (TokenizeJavaLine(prefix.constData(), int(prefix.size()), startState, tokens) !=
        JavaLineState::Code)
        return false;
    if (tokens.empty())
        return true;
    switch (tokens.back().style) {
    case JavaStyle::Invalid: // a quote left open: the caret is inside it
        return false;
    case JavaStyle::Comment: // a line comment runs on; a block comment closed before the caret
        return prefix.endsWith("*/");
    default:
        return true;
    }
}

LineBreak BreakLine(const QByteArray& line, int column, JavaLineState startState) {
    const QByteArray indent = LeadingBlanks(line);
    int braceAt = column;
    while (braceAt > 0 && IsBlank(line[braceAt - 1]))
        --braceAt;
    --braceAt;
    const bool afterBrace =
        braceAt >= 0 && line[braceAt] == '{' && InCode(line, braceAt, startState);
    if (!afterBrace)
        return {"\n" + indent, {}, 0};
    int rest = column;
    while (rest < line.size() && IsBlank(line[rest]))
        ++rest;
    const QByteArray deeper = "\n" + indent + QByteArray(kIndentWidth, ' ');
    if (rest < line.size() && line[rest] == '}')
        return {deeper, "\n" + indent, rest - column};
    return {deeper, {}, 0};
}

bool ClosingBraceReindents(const QByteArray& line, int column) {
    for (int i = 0; i < column && i < line.size(); ++i)
        if (!IsBlank(line[i]))
            return false;
    return true;
}

char CloserFor(char typed, const QByteArray& line, int column, JavaLineState startState) {
    char closer = 0;
    switch (typed) {
    case '(':
        closer = ')';
        break;
    case '[':
        closer = ']';
        break;
    case '{':
        closer = '}';
        break;
    case '"':
    case '\'':
        closer = typed;
        break;
    default:
        return 0;
    }
    if (column < line.size() && IsWordByte(line[column]))
        return 0;
    // A quote right after a word closes nothing new ("it's" in a string being finished).
    if ((typed == '"' || typed == '\'') && column > 0 && IsWordByte(line[column - 1]))
        return 0;
    return InCode(line, column, startState) ? closer : 0;
}

char OpenerOf(char closer) {
    switch (closer) {
    case ')':
        return '(';
    case ']':
        return '[';
    case '}':
        return '{';
    case '"':
    case '\'':
        return closer;
    default:
        return 0;
    }
}

} // namespace TypingRules
