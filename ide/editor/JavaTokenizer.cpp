#include "editor/JavaTokenizer.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

// The reserved words and the literals true, false and null. The contextual words var, record,
// yield, sealed and permits are here too: pupils meet them as keywords of modern Java, and
// naming a variable after them is rare. non-sealed is left out, since without parsing it cannot
// be told from the subtraction non - sealed.
const char* const kKeywords[] = {
    "abstract",  "assert",    "boolean", "break",      "byte",         "case",       "catch",
    "char",      "class",     "const",   "continue",   "default",      "do",         "double",
    "else",      "enum",      "extends", "false",      "final",        "finally",    "float",
    "for",       "goto",      "if",      "implements", "import",       "instanceof", "int",
    "interface", "long",      "native",  "new",        "null",         "package",    "permits",
    "private",   "protected", "public",  "record",     "return",       "sealed",     "short",
    "static",    "strictfp",  "super",   "switch",     "synchronized", "this",       "throw",
    "throws",    "transient", "true",    "try",        "var",          "void",       "volatile",
    "while",     "yield"};

bool IsKeyword(const char* word, int length) {
    return std::any_of(std::begin(kKeywords), std::end(kKeywords), [&](const char* keyword) {
        return static_cast<int>(std::strlen(keyword)) == length &&
               std::memcmp(keyword, word, length) == 0;
    });
}

bool IsDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}

bool IsHexDigit(unsigned char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Every byte of a multi-byte UTF-8 sequence counts as a letter, so a Cyrillic name stays whole.
bool IsIdentifierStart(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$' || c >= 0x80;
}

bool IsIdentifierPart(unsigned char c) {
    return IsIdentifierStart(c) || IsDigit(c);
}

class LineScanner {
public:
    LineScanner(const char* bytes, int length, std::vector<JavaToken>& out)
        : bytes_(bytes), length_(length), out_(out), firstToken_(out.size()) {}

    JavaLineState run(JavaLineState state) {
        if (state == JavaLineState::BlockComment && !blockCommentRest())
            return JavaLineState::BlockComment;
        if (state == JavaLineState::TextBlock && !textBlockRest())
            return JavaLineState::TextBlock;
        while (pos_ < length_) {
            const unsigned char c = at(pos_);
            if (c == '/' && at(pos_ + 1) == '/') {
                emit(length_, JavaStyle::Comment);
            } else if (c == '/' && at(pos_ + 1) == '*') {
                emit(pos_ + 2, JavaStyle::Comment);
                if (!blockCommentRest())
                    return JavaLineState::BlockComment;
            } else if (c == '"' && at(pos_ + 1) == '"' && at(pos_ + 2) == '"') {
                emit(pos_ + 3, JavaStyle::String);
                if (!textBlockRest())
                    return JavaLineState::TextBlock;
            } else if (c == '"' || c == '\'') {
                quoted(c);
            } else if (c == '@') {
                annotation();
            } else if (IsDigit(c) || (c == '.' && IsDigit(at(pos_ + 1)))) {
                number();
            } else if (IsIdentifierStart(c)) {
                const int start = pos_;
                const int end = identifierEnd(pos_);
                emit(end, IsKeyword(bytes_ + start, end - start) ? JavaStyle::Keyword
                                                                 : JavaStyle::Default);
            } else {
                emit(pos_ + 1, JavaStyle::Default);
            }
        }
        return JavaLineState::Code;
    }

private:
    // The byte at i, or 0 past the end so look-ahead needs no bounds checks.
    unsigned char at(int i) const {
        return i < length_ ? static_cast<unsigned char>(bytes_[i]) : 0;
    }

    void emit(int end, JavaStyle style) {
        end = std::min(end, length_);
        if (end <= pos_)
            return;
        // Only tokens of this line merge: the caller may keep earlier lines in the same vector.
        if (out_.size() > firstToken_ && out_.back().style == style)
            out_.back().length += end - pos_;
        else
            out_.push_back({pos_, end - pos_, style});
        pos_ = end;
    }

    int identifierEnd(int i) const {
        while (i < length_ && IsIdentifierPart(at(i)))
            ++i;
        return i;
    }

    // Styles up to and including "*/"; false when the comment runs past the line end.
    bool blockCommentRest() {
        for (int i = pos_; i + 1 < length_; ++i) {
            if (at(i) == '*' && at(i + 1) == '/') {
                emit(i + 2, JavaStyle::Comment);
                return true;
            }
        }
        emit(length_, JavaStyle::Comment);
        return false;
    }

    // Styles up to and including the closing '"""'; an escaped quote never closes it.
    bool textBlockRest() {
        for (int i = pos_; i < length_; ++i) {
            if (at(i) == '\\') {
                ++i;
            } else if (at(i) == '"' && at(i + 1) == '"' && at(i + 2) == '"') {
                emit(i + 3, JavaStyle::String);
                return true;
            }
        }
        emit(length_, JavaStyle::String);
        return false;
    }

    // A string or char literal never spans lines: left open, the rest of the line is Invalid.
    void quoted(unsigned char quote) {
        for (int i = pos_ + 1; i < length_; ++i) {
            if (at(i) == '\\') {
                ++i;
            } else if (at(i) == quote) {
                emit(i + 1, JavaStyle::String);
                return;
            }
        }
        emit(length_, JavaStyle::Invalid);
    }

    void annotation() {
        if (!IsIdentifierStart(at(pos_ + 1))) {
            emit(pos_ + 1, JavaStyle::Default);
            return;
        }
        int end = identifierEnd(pos_ + 1);
        if (end - pos_ == 10 && std::memcmp(bytes_ + pos_, "@interface", 10) == 0) {
            emit(end, JavaStyle::Keyword);
            return;
        }
        while (at(end) == '.' && IsIdentifierStart(at(end + 1)))
            end = identifierEnd(end + 1);
        emit(end, JavaStyle::Annotation);
    }

    void number() {
        int i = pos_;
        const bool hex = at(i) == '0' && (at(i + 1) == 'x' || at(i + 1) == 'X');
        const bool binary = at(i) == '0' && (at(i + 1) == 'b' || at(i + 1) == 'B');
        if (hex || binary)
            i += 2;
        const auto isDigit = [&](unsigned char c) {
            return c == '_' || (hex ? IsHexDigit(c) : binary ? (c == '0' || c == '1') : IsDigit(c));
        };
        while (isDigit(at(i)))
            ++i;
        if (!binary && at(i) == '.') {
            ++i;
            while (isDigit(at(i)))
                ++i;
        }
        const unsigned char exponent = at(i) | 0x20;
        if (!binary && (hex ? exponent == 'p' : exponent == 'e')) {
            ++i;
            if (at(i) == '+' || at(i) == '-')
                ++i;
            while (IsDigit(at(i)) || at(i) == '_')
                ++i;
        }
        // Suffixes, and any letters glued on by mistake, stay with the number: "12abc" is one
        // word to the reader, not a number followed by a name.
        emit(identifierEnd(i), JavaStyle::Number);
    }

    const char* bytes_;
    int length_;
    std::vector<JavaToken>& out_;
    std::size_t firstToken_;
    int pos_ = 0;
};

} // namespace

JavaLineState TokenizeJavaLine(const char* bytes, int length, JavaLineState startState,
                               std::vector<JavaToken>& out) {
    return LineScanner(bytes, length, out).run(startState);
}

void TokenizeJavaText(const char* bytes, int length, const JavaLineVisitor& line) {
    JavaLineState state = JavaLineState::Code;
    std::vector<JavaToken> tokens;
    for (int lineStart = 0; lineStart <= length;) {
        int lineEnd = lineStart;
        while (lineEnd < length && bytes[lineEnd] != '\n' && bytes[lineEnd] != '\r')
            ++lineEnd;
        tokens.clear();
        const JavaLineState startState = state;
        state = TokenizeJavaLine(bytes + lineStart, lineEnd - lineStart, state, tokens);
        line(lineStart, startState, state, tokens);
        if (lineEnd + 1 < length && bytes[lineEnd] == '\r' && bytes[lineEnd + 1] == '\n')
            ++lineEnd;
        lineStart = lineEnd + 1;
    }
}

const char* JavaStyleColour(JavaStyle style) {
    switch (style) {
    case JavaStyle::Comment:
        return "#008000";
    case JavaStyle::Keyword:
        return "#0000ff";
    case JavaStyle::Number:
        return "#ff0000";
    case JavaStyle::String:
        return "#000080";
    case JavaStyle::Annotation:
        return "#800000";
    case JavaStyle::Default:
    case JavaStyle::Invalid:
        break;
    }
    return "#000000";
}

bool JavaStyleUsesTooltipPaper(JavaStyle style) {
    return style == JavaStyle::Invalid;
}
