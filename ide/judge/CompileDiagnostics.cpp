/*
 * Turns the compiler's raw output into diagnostics and each diagnostic into a row of text.
 * ParseRaw tries three line shapes in turn, from the most to the least specific, and drops a line
 * that fits none; RowText then relies on line being 0 for a diagnostic without a place.
 */
#include "judge/CompileDiagnostics.h"

#include "judge/JudgeTexts.h"

#include <QHash>
#include <QRegularExpression>

namespace CompileDiagnostics {

namespace {

// javac joins its arguments with ", "; an argument may itself hold a nested message in
// parentheses with commas of its own.
QStringList splitArguments(const QString& text) {
    // Only a comma outside parentheses splits: "a, (b, c), d" gives a, (b, c) and d. An empty text
    // gives an empty list, not one empty argument.
    QStringList args;
    int depth = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == '(')
            ++depth;
        else if (c == ')')
            --depth;
        else if (depth == 0 && c == ',' && i + 1 < text.size() && text[i + 1] == ' ') {
            args << text.mid(start, i - start);
            start = i + 2;
        }
    }
    if (!text.isEmpty())
        args << text.mid(start);
    return args;
}

} // namespace

QList<Diagnostic> ParseRaw(const QByteArray& output) {
    // The lazy start lets the file name hold colons, as in C:\Main.java, because the match goes on
    // until two numbers and a compiler key follow.
    static const QRegularExpression placed(
        "^(?:.*?):(\\d+):(\\d+): (compiler\\.(err|warn|note|misc)[\\w.]*)(?:: (.*))?$");
    static const QRegularExpression unplaced(
        "^(?:- |error: |warning: )?(compiler\\.(err|warn|note|misc)[\\w.]*)(?:: (.*))?$");
    // Tried last: "error: compiler.err..." fits this pattern too and would lose its key and
    // arguments.
    static const QRegularExpression plainError("^error: (.*)$");
    QList<Diagnostic> diagnostics;
    const QStringList lines = QString::fromUtf8(output).split(QRegularExpression("\r?\n"));
    for (const QString& line : lines) {
        Diagnostic d;
        d.line = 0; // until the line names a place
        QRegularExpressionMatch m = placed.match(line);
        if (m.hasMatch()) {
            d.line = m.captured(1).toInt();
            d.column = m.captured(2).toInt();
            d.key = m.captured(3);
            d.kind = m.captured(4);
            d.args = splitArguments(m.captured(5));
        } else if ((m = unplaced.match(line)).hasMatch()) {
            d.key = m.captured(1);
            d.kind = m.captured(2);
            d.args = splitArguments(m.captured(3));
        } else if ((m = plainError.match(line)).hasMatch()) {
            // Errors about the command itself ("file not found") come as plain text.
            d.kind = QStringLiteral("err");
            d.message = m.captured(1);
        } else {
            continue;
        }
        static const QHash<QString, QString> kinds{
            {"err", "error"}, {"warn", "warning"}, {"note", "note"}, {"misc", "note"}};
        d.kind = kinds.value(d.kind);
        // A keyed diagnostic has no wording of its own, so its message is the raw line from the
        // key on, without file and position.
        if (d.message.isEmpty())
            d.message = line.mid(line.indexOf(d.key));
        diagnostics << d;
    }
    return diagnostics;
}

QString RowText(const Diagnostic& d) {
    // The compiler's message goes in after the line number, so a percent sign with a digit inside
    // it is not taken for a placeholder.
    const QString message = QString::fromUtf8(JudgeTexts::kCompileRawMessage).arg(d.message);
    return d.line > 0 ? QString::fromUtf8(JudgeTexts::kCompileRow).arg(d.line).arg(message)
                      : message[0].toUpper() + message.mid(1);
}

} // namespace CompileDiagnostics
