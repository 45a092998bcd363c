/*
 * Finds a public type's name in Java source without parsing it. The tokenizer first sorts out
 * comments, strings and annotation names, the remaining code is cut into a flat list of words and
 * single signs, and NameIn() then scans that list, counting braces to stay at the top level.
 */
#include "editor/PublicClass.h"

#include "editor/JavaTokenizer.h"

#include <QList>
#include <vector>

namespace PublicClass {

namespace {

// The cast matters where char is signed: bytes of a Cyrillic name would be negative there and fail
// the 0x80 test.
bool IsWordByte(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' ||
           u == '$' || u >= 0x80;
}

// The words and signs of the code at the top level, each brace one sign: what lies inside
// comments, strings and annotations becomes a blank.
QList<QByteArray> CodeWords(const QByteArray& text) {
    QList<QByteArray> words;
    TokenizeJavaText(
        text.constData(), int(text.size()),
        [&](int lineStart, JavaLineState, JavaLineState, const std::vector<JavaToken>& tokens) {
            for (const JavaToken& token : tokens) {
                if (token.style == JavaStyle::Comment || token.style == JavaStyle::String ||
                    token.style == JavaStyle::Invalid || token.style == JavaStyle::Annotation)
                    continue;
                // Token starts count from their line, hence the added lineStart. Neighbouring
                // tokens of one style arrive merged, so a piece such as " Foo {" still has to be
                // split.
                const QByteArray piece = text.mid(lineStart + token.start, token.length);
                for (qsizetype i = 0; i < piece.size();) {
                    qsizetype end = i + 1;
                    if (IsWordByte(piece[i]))
                        while (end < piece.size() && IsWordByte(piece[end]))
                            ++end;
                    if (piece[i] != ' ' && piece[i] != '\t' && piece[i] != '\f')
                        words << piece.mid(i, end - i);
                    i = end;
                }
            }
        });
    return words;
}

// "non-sealed" arrives as three words, "non", "-" and "sealed", so each part is accepted by
// itself.
bool IsModifier(const QByteArray& word) {
    return word == "abstract" || word == "final" || word == "static" || word == "strictfp" ||
           word == "sealed" || word == "non" || word == "-";
}

bool IsTypeKind(const QByteArray& word) {
    return word == "class" || word == "interface" || word == "enum" || word == "record";
}

} // namespace

QString NameIn(const QByteArray& utf8) {
    const QList<QByteArray> words = CodeWords(utf8);
    int depth = 0;
    for (qsizetype i = 0; i < words.size(); ++i) {
        // A stray "}" leaves the depth at 0, so a public class after it is still found.
        if (words[i] == "{")
            ++depth;
        else if (words[i] == "}")
            depth = qMax(0, depth - 1);
        if (depth != 0 || words[i] != "public")
            continue;
        qsizetype at = i + 1;
        while (at < words.size() && IsModifier(words[at]))
            ++at;
        // For "public abstract class Shape", at stops on "class" and the next word is the name.
        // When the kind or the name does not follow, the scan goes on to the next "public".
        if (at + 1 < words.size() && IsTypeKind(words[at]) && IsWordByte(words[at + 1][0]))
            return QString::fromUtf8(words[at + 1]);
    }
    return QString();
}

} // namespace PublicClass
