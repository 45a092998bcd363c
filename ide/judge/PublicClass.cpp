/*
 * Finds the name a Java source must be compiled under by pattern matching, not parsing. The source
 * is first copied with everything that isn't code blanked out, then the copy is searched for a
 * public type declaration, and the first match decides. Without a match the class name is empty
 * and the caller's fallback becomes the file name.
 */
#include "judge/PublicClass.h"

#include <QRegularExpression>

namespace {

// The source with comments, strings (text blocks too) and character literals made blanks, so
// that a "public class X" inside one of them is not taken.
QByteArray codeOnly(const QByteArray& s) {
    // Blanking keeps the length, so positions found in s hold in out as well.
    QByteArray out = s;
    qsizetype i = 0;
    auto blank = [&out](qsizetype from, qsizetype to) {
        for (qsizetype k = from; k < to && k < out.size(); ++k)
            if (out[k] != '\n')
                out[k] = ' ';
    };
    while (i < s.size()) {
        if (s.mid(i, 2) == "//") {
            const qsizetype end = s.indexOf('\n', i);
            blank(i, end < 0 ? s.size() : end);
            i = end < 0 ? s.size() : end;
        } else if (s.mid(i, 2) == "/*") {
            const qsizetype end = s.indexOf("*/", i + 2);
            const qsizetype stop = end < 0 ? s.size() : end + 2;
            blank(i, stop);
            i = stop;
        } else if (s.mid(i, 3) == "\"\"\"") {
            // Tested before the single quote, or the opening """ would pass for an empty string
            // and a new quote.
            const qsizetype end = s.indexOf("\"\"\"", i + 3);
            const qsizetype stop = end < 0 ? s.size() : end + 3;
            blank(i, stop);
            i = stop;
        } else if (s[i] == '"' || s[i] == '\'') {
            const char quote = s[i];
            qsizetype k = i + 1;
            // A backslash skips two characters, so "a\"b" ends at its last quote; an unclosed
            // literal ends with its line.
            while (k < s.size() && s[k] != quote && s[k] != '\n')
                k += s[k] == '\\' ? 2 : 1;
            blank(i, k + 1);
            i = k + 1;
        } else {
            ++i;
        }
    }
    return out;
}

} // namespace

QString PublicClassName(const QByteArray& source) {
    static const QRegularExpression declaration(QStringLiteral(
        "(?:^|[;}\\s])public\\s+(?:(?:final|abstract|strictfp|sealed|non-sealed)\\s+)*"
        "(?:class|interface|enum|record)\\s+([A-Za-z_$][A-Za-z0-9_$]*)"));
    const QRegularExpressionMatch m = declaration.match(QString::fromUtf8(codeOnly(source)));
    return m.hasMatch() ? m.captured(1) : QString();
}

QString SolutionFileName(const QByteArray& source, const QString& fallback) {
    const QString name = PublicClassName(source);
    return name.isEmpty() ? fallback : name + QStringLiteral(".java");
}
