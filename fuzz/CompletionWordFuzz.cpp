// Which word Ctrl+Space completes and which part of a line an accepted entry replaces. The
// input is the editor line, then the completion entries one per line, then two bytes for the
// row selected before (-1..1000), then the caret offset in the last four bytes, little-endian,
// offset by INT_MIN (FuzzedDataProvider's layout).
#include "FuzzCheck.h"
#include "editor/CompletionRules.h"

#include <fuzzer/FuzzedDataProvider.h>

namespace {

bool endsWord(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= ' ' || byte == 0x7F || QByteArray("{}()[]").contains(c);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const int caret = input.ConsumeIntegral<int>();
    const int current = input.ConsumeIntegralInRange<int>(-1, 1000);
    const std::string rest = input.ConsumeRemainingBytesAsString();
    const QByteArray all(rest.data(), qsizetype(rest.size()));
    const qsizetype lineEnd = all.indexOf('\n');
    const QByteArray line = lineEnd < 0 ? all : all.left(lineEnd);
    const QStringList entries =
        lineEnd < 0 ? QStringList() : QString::fromUtf8(all.mid(lineEnd + 1)).split(u'\n');

    // The word before the caret: none of its bytes ends a word, and the byte before it does.
    const QByteArray left = line.left(qBound(0, caret, int(line.size())));
    const int start = CompletionRules::wordStart(left);
    FUZZ_CHECK(start >= 0 && start <= left.size());
    FUZZ_CHECK(start == 0 || endsWord(left[start - 1]));
    for (qsizetype i = start; i < left.size(); ++i)
        FUZZ_CHECK(!endsWord(left[i]));

    // The name bytes around the caret, whatever caret the editor hands over.
    const int nameStart = CompletionRules::nameStart(line, caret);
    const int nameEnd = CompletionRules::nameEnd(line, caret);
    const int at = qBound(0, caret, int(line.size()));
    FUZZ_CHECK(nameStart >= 0 && nameStart <= at && at <= nameEnd && nameEnd <= line.size());
    for (int i = nameStart; i < nameEnd; ++i)
        FUZZ_CHECK(CompletionRules::isNameByte(line[i]));
    FUZZ_CHECK(nameStart == 0 || !CompletionRules::isNameByte(line[nameStart - 1]));
    FUZZ_CHECK(nameEnd == line.size() || !CompletionRules::isNameByte(line[nameEnd]));

    // The entry offered first begins with the word, and no entry above it does.
    const QString word = QString::fromUtf8(left.mid(start));
    const int selected = CompletionRules::selectionFor(entries, word, current);
    int first = -1;
    for (int i = 0; i < entries.size() && first < 0; ++i)
        if (entries[i].startsWith(word))
            first = i;
    FUZZ_CHECK(selected == (first < 0 ? current : first));
    return 0;
}
