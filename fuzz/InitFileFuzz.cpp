// The launcher's reading of init.ini and the java path it derives. The first two lines must
// be those the editor's own line reader sees in the same bytes.
#include "FuzzCheck.h"
#include "Settings.h"
#include "app/TextFiles.h"

#include <cstdio>

namespace {

QByteArray bytesOf(const Text& text) {
    return QByteArray(text.data(), qsizetype(text.size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Text RuntimeDir, MainClass;
    // fmemopen refuses an empty buffer; an empty file reads as nothing anyway.
    if (size > 0) {
        FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "rb");
        FUZZ_CHECK(file);
        ReadSettingsFrom(file, RuntimeDir, MainClass);
        std::fclose(file);
    }
    FUZZ_CHECK(RuntimeDir.data()[RuntimeDir.size()] == '\0');
    FUZZ_CHECK(MainClass.data()[MainClass.size()] == '\0');

    // Latin-1 keeps every byte as one character, so the comparison is byte for byte.
    const QStringList lines = TextFiles::splitLines(QString::fromLatin1(Bytes(data, size)));
    FUZZ_CHECK(bytesOf(RuntimeDir) == lines.value(0).toLatin1());
    FUZZ_CHECK(bytesOf(MainClass) == lines.value(1).toLatin1());

    Text program;
    JavaPath(RuntimeDir, program);
    const QByteArray path = bytesOf(program);
    const QByteArray dir = bytesOf(RuntimeDir);
    if (dir.isEmpty())
        FUZZ_CHECK(path == "java");
    else
        FUZZ_CHECK(path == dir + (dir.endsWith('/') ? "" : "/") + "bin/java");
    FUZZ_CHECK(program.data()[program.size()] == '\0');
    return 0;
}
