// Command texts cut into program words: any text, quotes unbalanced or not.
#include "FuzzCheck.h"
#include "run/CommandWords.h"

#include <algorithm>

namespace {

bool isSeparator(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// The words of a text without quotes: the runs between separators.
QStringList plainWords(const QString& text) {
    QStringList words;
    QString word;
    for (const QChar c : text) {
        if (!isSeparator(c)) {
            word += c;
        } else if (!word.isEmpty()) {
            words << word;
            word.clear();
        }
    }
    if (!word.isEmpty())
        words << word;
    return words;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = Utf8Text(data, size);
    const QStringList words = CommandWords(text);

    const bool hasQuotes = text.contains(u'"') || text.contains(u'\'');
    if (!hasQuotes)
        FUZZ_CHECK(words == plainWords(text));
    // Only a quoted empty pair gives an empty word.
    if (!text.contains(QStringLiteral("\"\"")) && !text.contains(QStringLiteral("''")))
        for (const QString& word : words)
            FUZZ_CHECK(!word.isEmpty());

    // Each word stands in the text after the one before it, bare or in its wrapping quotes;
    // a word with a separator in it came from a quoted stretch.
    qsizetype from = 0;
    for (const QString& word : words) {
        qsizetype at = -1, length = 0;
        for (const QString& form : {word, u'"' + word + u'"', u'\'' + word + u'\''}) {
            const qsizetype found = text.indexOf(form, from);
            if (found >= 0 && (at < 0 || found < at) && !(form.isEmpty())) {
                at = found;
                length = form.size();
            }
        }
        FUZZ_CHECK(at >= 0);
        from = at + length;
        if (std::any_of(word.begin(), word.end(), isSeparator))
            FUZZ_CHECK(hasQuotes);
    }
    FUZZ_CHECK(words.size() <= (text.size() + 1) / 2 + 1);
    return 0;
}
