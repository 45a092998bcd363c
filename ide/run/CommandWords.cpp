/*
 * Scans the text once from left to right, taking each word with its quotes and only afterwards
 * removing a pair that wraps the word.
 */
#include "run/CommandWords.h"

namespace {

bool isSeparator(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

bool isQuote(QChar c) {
    return c == u'"' || c == u'\'';
}

// The length check keeps a word that is a single quote character from counting as its own closing
// quote.
QString withoutWrappingQuotes(const QString& word) {
    if (word.size() >= 2 && isQuote(word.front()) && word.back() == word.front())
        return word.mid(1, word.size() - 2);
    return word;
}

} // namespace

QStringList CommandWords(const QString& commandText) {
    QStringList words;
    const qsizetype n = commandText.size();
    qsizetype i = 0;
    while (i < n) {
        while (i < n && isSeparator(commandText[i]))
            ++i;
        if (i == n)
            break;
        const qsizetype start = i;
        // A quote that is not closed takes the rest of the text, separators included, into this
        // word.
        QChar openQuote; // null outside a quoted stretch
        for (; i < n; ++i) {
            const QChar c = commandText[i];
            if (!openQuote.isNull()) {
                if (c == openQuote)
                    openQuote = QChar();
            } else if (isQuote(c)) {
                openQuote = c;
            } else if (isSeparator(c)) {
                break;
            }
        }
        words << withoutWrappingQuotes(commandText.mid(start, i - start));
    }
    return words;
}
