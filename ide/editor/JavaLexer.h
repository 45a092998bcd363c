#pragma once

#include <Qsci/qscilexercustom.h>

// Java colouring for the editor, done by JavaTokenizer rather than QsciLexerJava, which shows
// annotations and true/false as plain names. Each line's end state (inside a block comment or
// a text block, or not) is kept as the Scintilla line state of that line.
class JavaLexer : public QsciLexerCustom {
    Q_OBJECT
public:
    explicit JavaLexer(QObject* parent = nullptr);

    const char* language() const override;
    QString description(int style) const override;
    QColor defaultColor(int style) const override;
    QColor defaultPaper(int style) const override;
    void styleText(int start, int end) override;
};
