// Text split into lines at LF, CR LF and lone CR, and joined back for writing.
#include "FuzzCheck.h"
#include "app/TextFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = Utf8Text(data, size);
    const QStringList lines = TextFiles::splitLines(text);

    qsizetype breaks = 0;
    QString normalised; // every line end made one LF
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' || text[i] == u'\n') {
            ++breaks;
            normalised += u'\n';
            if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else {
            normalised += text[i];
        }
    }
    const bool openLastLine = !normalised.isEmpty() && !normalised.endsWith(u'\n');
    FUZZ_CHECK(lines.size() == breaks + (openLastLine ? 1 : 0));
    for (const QString& line : lines)
        FUZZ_CHECK(!line.contains(u'\r') && !line.contains(u'\n'));

    // Writing puts a LF after every line, the last included.
    const QByteArray written = TextFiles::joinLines(lines);
    FUZZ_CHECK(written == (openLastLine ? normalised + u'\n' : normalised).toUtf8());
    // A text that already has that form comes back byte for byte.
    if (!text.contains(u'\r') && (text.isEmpty() || text.endsWith(u'\n')))
        FUZZ_CHECK(written == text.toUtf8());
    // Reading what was written gives the same lines.
    FUZZ_CHECK(TextFiles::splitLines(QString::fromUtf8(written)) == lines);
    return 0;
}
