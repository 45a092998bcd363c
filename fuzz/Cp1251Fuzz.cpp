// Windows-1251 bytes turned into UTF-8.
#include "FuzzCheck.h"
#include "mainwindow/Cp1251.h"

#include <QStringDecoder>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = Bytes(data, size);
    const QByteArray converted = ConvertCp1251ToUtf8(bytes);

    // Valid UTF-8 with one character for each byte, the ASCII ones unchanged.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(converted);
    FUZZ_CHECK(!utf8.hasError());
    FUZZ_CHECK(text.size() == bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80)
            FUZZ_CHECK(text[i] == QChar(b));
        else
            FUZZ_CHECK(text[i].unicode() >= 0x80 && !text[i].isSurrogate());
    }
    FUZZ_CHECK(converted.size() <= 3 * bytes.size());
    return 0;
}
