#include "editor/JavaLexer.h"

#include "editor/JavaTokenizer.h"

#include <QApplication>
#include <QPalette>
#include <Qsci/qsciscintilla.h>
#include <vector>

namespace {

constexpr int kStyleCount = 7;

bool IsJavaStyle(int style) {
    return style >= 0 && style < kStyleCount;
}

// The style that a line's end-of-line bytes take, so a comment or text block reads as one
// stretch down the margin.
JavaStyle LineEndStyle(JavaLineState state) {
    switch (state) {
    case JavaLineState::BlockComment:
        return JavaStyle::Comment;
    case JavaLineState::TextBlock:
        return JavaStyle::String;
    case JavaLineState::Code:
        break;
    }
    return JavaStyle::Default;
}

} // namespace

JavaLexer::JavaLexer(QObject* parent) : QsciLexerCustom(parent) {}

const char* JavaLexer::language() const {
    return "Java";
}

// QsciLexer applies a font or colour given for style -1 to every style with a description, so
// all seven must have one.
QString JavaLexer::description(int style) const {
    static const char* const names[kStyleCount] = {"Default", "Comment",    "Keyword", "Number",
                                                   "String",  "Annotation", "Invalid"};
    return IsJavaStyle(style) ? QString::fromLatin1(names[style]) : QString();
}

QColor JavaLexer::defaultColor(int style) const {
    if (!IsJavaStyle(style))
        return QsciLexerCustom::defaultColor(style);
    return QColor(QLatin1String(JavaStyleColour(static_cast<JavaStyle>(style))));
}

QColor JavaLexer::defaultPaper(int style) const {
    if (IsJavaStyle(style) && JavaStyleUsesTooltipPaper(static_cast<JavaStyle>(style)))
        return QApplication::palette().color(QPalette::ToolTipBase);
    return QColor(Qt::white);
}

void JavaLexer::styleText(int start, int end) {
    QsciScintilla* sci = editor();
    if (!sci)
        return;
    const auto send = [sci](unsigned int message, long wParam = 0, long lParam = 0) {
        return sci->SendScintilla(message, static_cast<unsigned long>(wParam), lParam);
    };
    const long lineCount = send(QsciScintillaBase::SCI_GETLINECOUNT);
    const long lastLine = send(QsciScintillaBase::SCI_LINEFROMPOSITION, end);
    long line = send(QsciScintillaBase::SCI_LINEFROMPOSITION, start);
    auto state = static_cast<JavaLineState>(
        line > 0 ? send(QsciScintillaBase::SCI_GETLINESTATE, line - 1) : 0);

    std::vector<char> bytes;
    std::vector<JavaToken> tokens;
    startStyling(static_cast<int>(send(QsciScintillaBase::SCI_POSITIONFROMLINE, line)));
    for (; line < lineCount; ++line) {
        const long lineStart = send(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
        const long lineEnd = send(QsciScintillaBase::SCI_GETLINEENDPOSITION, line);
        const long nextLineStart = line + 1 < lineCount
                                       ? send(QsciScintillaBase::SCI_POSITIONFROMLINE, line + 1)
                                       : send(QsciScintillaBase::SCI_GETLENGTH);
        // Raw bytes, not a QString: invalid UTF-8 must keep its length so styles line up.
        bytes.assign(lineEnd - lineStart + 1, '\0');
        sci->SendScintilla(QsciScintillaBase::SCI_GETTEXTRANGE, lineStart, lineEnd, bytes.data());

        tokens.clear();
        state =
            TokenizeJavaLine(bytes.data(), static_cast<int>(lineEnd - lineStart), state, tokens);
        for (const JavaToken& token : tokens)
            setStyling(token.length, static_cast<int>(token.style));
        if (nextLineStart > lineEnd)
            setStyling(static_cast<int>(nextLineStart - lineEnd),
                       static_cast<int>(LineEndStyle(state)));

        const auto stored =
            static_cast<JavaLineState>(send(QsciScintillaBase::SCI_GETLINESTATE, line));
        send(QsciScintillaBase::SCI_SETLINESTATE, line, static_cast<long>(state));
        // The next line was styled from the stored state; while that is unchanged, it still holds.
        if (line >= lastLine && stored == state)
            break;
    }
}
