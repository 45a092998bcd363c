#include "editing/JavaFormat.h"

#include "editor/JavaTokenizer.h"
#include "editor/TypingRules.h"

#include <cstdlib>
#include <dlfcn.h>
#include <vector>

namespace JavaFormat {

namespace {

// Artistic Style's C entry point, AStyleMain (libastyle).
using AStyleEntry = char* (*)(const char* source, const char* options,
                              void (*onError)(int, const char*), char* (*allocate)(unsigned long));

// Loaded with the first format rather than with the editor: linked in, the library and the
// parts of libstdc++ it needs made every start map about 500 KB more for a command that many
// pupils never use. Null where the library is missing, and then nothing is formatted.
AStyleEntry AStyle() {
    static const AStyleEntry entry = [] {
        void* library = dlopen("libastyle.so.3", RTLD_NOW | RTLD_LOCAL);
        return library ? reinterpret_cast<AStyleEntry>(dlsym(library, "AStyleMain")) : nullptr;
    }();
    return entry;
}

// Comments in column 1 are indented like code, and parentheses lose inner padding the pupil
// typed ("if ( x )"); one-line blocks are opened up, as the usual Java style has them.
constexpr char kOptions[] = "mode=java style=java indent=spaces=4 pad-oper pad-comma pad-header "
                            "unpad-paren indent-col1-comments";

void IgnoreError(int, const char*) {}

char* Allocate(unsigned long size) {
    return static_cast<char*>(std::malloc(size));
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool IsWordByte(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' ||
           u == '$' || u == '.' || u >= 0x80;
}

QByteArray WithoutBlanks(const QByteArray& text) {
    QByteArray kept;
    kept.reserve(text.size());
    for (const char c : text)
        if (!IsBlank(c))
            kept += c;
    return kept;
}

// A stretch of the text that Artistic Style must not see.
struct Kept {
    qsizetype start, end;
    bool textBlock; // else a number
};

// The tokens whose inside Artistic Style would change, first to last: text blocks, which it
// takes for an empty string and a quote (it re-indents their lines, and everything after them
// as if inside a string), and numbers with a signed exponent, which it splits when the number
// is not one it knows ("0x1p-3" became "0x1p - 3"). A text block left open runs to the end.
std::vector<Kept> KeptTokens(const QByteArray& text) {
    std::vector<Kept> kept;
    qsizetype open = -1;
    TokenizeJavaText(
        text.constData(), int(text.size()),
        [&](int lineStart, JavaLineState startState, JavaLineState endState,
            const std::vector<JavaToken>& tokens) {
            // A line that begins inside a text block begins with the rest of it, closed by the
            // line's first token unless the block goes on; one that ends inside a text block
            // ends with its opening, the last token.
            if (startState == JavaLineState::TextBlock &&
                (endState != JavaLineState::TextBlock || tokens.size() > 1)) {
                kept.push_back(
                    {open, lineStart + tokens.front().start + tokens.front().length, true});
                open = -1;
            }
            for (const JavaToken& token : tokens) {
                const QByteArray number = text.mid(lineStart + token.start, token.length);
                if (token.style == JavaStyle::Number &&
                    (number.contains('-') || number.contains('+')))
                    kept.push_back(
                        {lineStart + token.start, lineStart + token.start + token.length, false});
            }
            if (endState == JavaLineState::TextBlock && open < 0)
                open = lineStart + tokens.back().start;
        });
    if (open >= 0)
        kept.push_back({open, text.size(), true});
    return kept;
}

// Each kept token goes to Artistic Style as a name found nowhere in the text, a text block as a
// one-line string of that name, and comes back byte for byte in that name's place.
struct Shielded {
    QByteArray text;
    QList<QByteArray> names;
    QList<QByteArray> tokens;
};

Shielded Shield(const QByteArray& text) {
    Shielded shielded;
    QByteArray stem = "ombrelKept";
    while (text.contains(stem))
        stem += '_';
    qsizetype at = 0;
    for (const Kept& kept : KeptTokens(text)) {
        // The closing '_' keeps the name of the first from being the start of the tenth's.
        const QByteArray name = stem + QByteArray::number(shielded.names.size()) + '_';
        const QByteArray standIn = kept.textBlock ? '"' + name + '"' : name;
        shielded.text += text.mid(at, kept.start - at) + standIn;
        shielded.names << standIn;
        shielded.tokens << text.mid(kept.start, kept.end - kept.start);
        at = kept.end;
    }
    shielded.text += text.mid(at);
    return shielded;
}

// False when a name did not come back exactly once.
bool Unshield(const Shielded& shielded, QByteArray& laidOut) {
    for (qsizetype i = 0; i < shielded.names.size(); ++i) {
        const qsizetype at = laidOut.indexOf(shielded.names[i]);
        if (at < 0 || laidOut.indexOf(shielded.names[i], at + 1) >= 0)
            return false;
        laidOut.replace(at, shielded.names[i].size(), shielded.tokens[i]);
    }
    return true;
}

} // namespace

QList<QByteArray> Tokens(const QByteArray& text) {
    QList<QByteArray> tokens;
    TokenizeJavaText(
        text.constData(), int(text.size()),
        [&](int lineStart, JavaLineState, JavaLineState, const std::vector<JavaToken>& line) {
            for (const JavaToken& token : line) {
                const QByteArray piece = text.mid(lineStart + token.start, token.length);
                if (token.style == JavaStyle::String || token.style == JavaStyle::Invalid ||
                    token.style == JavaStyle::Number) {
                    tokens << piece;
                } else if (token.style == JavaStyle::Comment) {
                    if (const QByteArray words = WithoutBlanks(piece); !words.isEmpty())
                        tokens << words;
                } else {
                    for (int i = 0; i < piece.size();) {
                        int end = i + 1;
                        if (IsWordByte(piece[i]))
                            while (end < piece.size() && IsWordByte(piece[end]))
                                ++end;
                        if (!IsBlank(piece[i]))
                            tokens << piece.mid(i, end - i);
                        i = end;
                    }
                }
            }
        });
    return tokens;
}

Result FormatText(const QByteArray& text) {
    // AStyleMain reads a C string: a text holding a NUL byte would be cut short.
    const AStyleEntry format = AStyle();
    if (text.contains('\0') || !format)
        return {};
    const Shielded shielded = Shield(text);
    char* formatted = format(shielded.text.constData(), kOptions, IgnoreError, Allocate);
    if (!formatted)
        return {};
    Result result{true, QByteArray(formatted)};
    std::free(formatted);
    if (!Unshield(shielded, result.text) || Tokens(result.text) != Tokens(text))
        return {};
    return result;
}

Result FormatLines(const QByteArray& lines) {
    Result result = FormatText(lines);
    if (!result.ok)
        return result;
    const QByteArray indent = TypingRules::LeadingBlanks(lines);
    if (indent.isEmpty())
        return result;
    QByteArray shifted;
    shifted.reserve(result.text.size() + result.text.size() / 8);
    bool lineStart = true;
    for (int i = 0; i < result.text.size(); ++i) {
        const char c = result.text[i];
        if (lineStart && c != '\n' && c != '\r')
            shifted += indent;
        shifted += c;
        lineStart =
            c == '\n' || (c == '\r' && (i + 1 == result.text.size() || result.text[i + 1] != '\n'));
    }
    result.text = shifted;
    return result;
}

int MatchingPosition(const QByteArray& before, int position, const QByteArray& after) {
    position = qBound(0, position, int(before.size()));
    // A caret with only blanks after it on its line keeps to the byte before it; any other
    // keeps to the byte after it, so either way it stays with the token of its line.
    int rest = position;
    while (rest < before.size() && IsBlank(before[rest]) && before[rest] != '\n' &&
           before[rest] != '\r')
        ++rest;
    const bool lineEnds = rest == before.size() || before[rest] == '\n' || before[rest] == '\r';
    int kept = 0; // non-blank bytes before the caret
    for (int i = 0; i < position; ++i)
        if (!IsBlank(before[i]))
            ++kept;
    if (lineEnds && kept == 0)
        return 0;
    const int wanted = lineEnds ? kept : kept + 1; // the one the caret keeps to, from 1
    int seen = 0;
    for (int i = 0; i < after.size(); ++i) {
        if (!IsBlank(after[i]) && ++seen == wanted)
            return lineEnds ? i + 1 : i;
    }
    return int(after.size());
}

} // namespace JavaFormat
