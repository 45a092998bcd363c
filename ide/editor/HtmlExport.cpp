#include "editor/HtmlExport.h"

#include "editor/JavaTokenizer.h"

#include <vector>

namespace {

QString Escaped(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

// The tokenizer leaves the bytes of a multi-byte sequence together, so decoding token by token
// never splits a character; invalid bytes decode to U+FFFD.
void AppendLine(QString& html, const char* bytes, int length, JavaLineState& state) {
    std::vector<JavaToken> tokens;
    state = TokenizeJavaLine(bytes, length, state, tokens);
    for (const JavaToken& token : tokens) {
        const QString text = Escaped(QString::fromUtf8(bytes + token.start, token.length));
        if (token.style == JavaStyle::Default) {
            html += text;
            continue;
        }
        html +=
            QLatin1String("<span style=\"color: ") + QLatin1String(JavaStyleColour(token.style));
        if (JavaStyleUsesTooltipPaper(token.style))
            html += QLatin1String("; background-color: #ffffdc");
        html += QLatin1String("\">") + text + QLatin1String("</span>");
    }
}

} // namespace

QByteArray ExportJavaHtml(const QByteArray& text, const QString& title) {
    QString html = QLatin1String("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
                                 "<title>") +
                   Escaped(title) + QLatin1String("</title>\n</head>\n<body>\n");
    // The <font> goes outside the <pre>: inside, its size would override the pre's 13px. A browser
    // drops one newline right after <pre>, so one is given to it and a leading empty line stays.
    html += QLatin1String("<font size=\"3\"><pre style=\"font-family: 'Courier New', monospace; "
                          "font-size: 13px; color: #000000\">\n");
    const char* const bytes = text.constData();
    const int size = static_cast<int>(text.size());
    JavaLineState state = JavaLineState::Code;
    int lineStart = 0;
    for (int i = 0; i < size; ++i) {
        if (bytes[i] != '\n' && bytes[i] != '\r')
            continue;
        AppendLine(html, bytes + lineStart, i - lineStart, state);
        html += QLatin1Char('\n');
        if (bytes[i] == '\r' && i + 1 < size && bytes[i + 1] == '\n')
            ++i;
        lineStart = i + 1;
    }
    AppendLine(html, bytes + lineStart, size - lineStart, state);
    html += QLatin1String("</pre></font>\n</body>\n</html>\n");
    return html.toUtf8();
}
