/*
 * Finds the name around a place by walking outward over name bytes, first left, then right; with
 * none on either side the span is empty, start and end both at that place.
 */
#include "editing/NameBytes.h"

namespace NameBytes {

bool IsNameByte(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' ||
           u == '$' || u >= 0x80;
}

int NameStart(const QByteArray& text, int at) {
    while (at > 0 && IsNameByte(text[at - 1]))
        --at;
    return at;
}

Span Around(const QByteArray& text, int at) {
    Span span{NameStart(text, at), at};
    while (span.end < text.size() && IsNameByte(text[span.end]))
        ++span.end;
    return span;
}

} // namespace NameBytes
