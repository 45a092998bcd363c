// A snippet put into any text with the caret on any line. The input is the editor text, then
// one byte for the snippet (its menu index; 19 is the sum program), then the caret line in the
// last four bytes, little-endian, offset by INT_MIN (FuzzedDataProvider's layout).
#include "FuzzCheck.h"
#include "app/TextFiles.h"
#include "templates/Snippets.h"

#include <fuzzer/FuzzedDataProvider.h>

namespace {

// The lines as the editor counts them, each byte kept as one character.
QStringList linesOf(const QByteArray& text) {
    return TextFiles::splitLines(QString::fromLatin1(text));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const int caretLine = input.ConsumeIntegral<int>();
    const auto& menu = Snippets::insertMenu();
    const size_t choice = input.ConsumeIntegralInRange<size_t>(0, menu.size());
    const Snippet& snippet = choice < menu.size() ? menu[choice] : Snippets::sumProgram();
    const std::string rest = input.ConsumeRemainingBytesAsString();
    const QByteArray text(rest.data(), qsizetype(rest.size()));

    const std::vector<TextInsertion> insertions = Snippets::insertionsFor(text, caretLine, snippet);
    QByteArray result = text;
    for (const TextInsertion& insertion : insertions) {
        // QByteArray::insert would pad a position past the end with blanks.
        FUZZ_CHECK(insertion.position >= 0 && insertion.position <= result.size());
        result.insert(insertion.position, insertion.bytes);
    }
    FUZZ_CHECK(result == Snippets::applied(text, insertions));

    // Every original line stays, in order; an empty text counts as one empty line; one empty
    // line is appended; the snippet's lines stand together where its placement puts them.
    QStringList expected = linesOf(text);
    if (expected.isEmpty())
        expected << QString();
    expected << QString();
    qint64 firstLine = 1;
    if (snippet.placement == Placement::BelowCaretLine)
        firstLine = qint64(caretLine) + 1;
    else if (snippet.placement == Placement::BelowNextLine)
        firstLine = qint64(caretLine) + 2;
    const qsizetype at = qsizetype(qBound<qint64>(0, firstLine, expected.size()));
    for (qsizetype i = 0; i < snippet.lines.size(); ++i)
        expected.insert(at + i, QString::fromLatin1(snippet.lines[i].toUtf8()));
    FUZZ_CHECK(linesOf(result) == expected);

    // The template window's appending keeps the text's lines and adds the given ones.
    const QStringList appendedExpected =
        linesOf(text) + linesOf(Snippets::textOfLines(snippet.lines));
    FUZZ_CHECK(linesOf(text + Snippets::appendedLines(text, snippet.lines)) == appendedExpected);

    // Inserted line ends are those the text uses first.
    const QByteArray lineBreak = Snippets::lineBreakOf(text);
    FUZZ_CHECK(lineBreak == "\n" || lineBreak == "\r\n" || lineBreak == "\r");
    return 0;
}
