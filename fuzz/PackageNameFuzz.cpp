// The package search over an editor's lines and the package one line declares.
#include "FuzzCheck.h"
#include "app/ClassNames.h"
#include "app/TextFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = Utf8Text(data, size);
    const QStringList lines = text.isEmpty() ? QStringList() : text.split(u'\n');
    const QString keyword = QStringLiteral("package");

    const int index = PackageLineIndex(lines);
    FUZZ_CHECK(index >= 0);
    FUZZ_CHECK(lines.isEmpty() ? index == 0 : index < lines.size());
    for (int i = 0; i < index; ++i)
        FUZZ_CHECK(!lines[i].contains(keyword));
    if (index > 0)
        FUZZ_CHECK(lines[index].contains(keyword));

    for (const QString& line : lines) {
        const QString name = ExtractPackageName(line);
        FUZZ_CHECK(!name.contains(u' ') && !name.contains(u';'));
        const qsizetype at = line.indexOf(keyword);
        if (at < 0 || line.contains(QStringLiteral("//"))) {
            FUZZ_CHECK(name.isEmpty());
            continue;
        }
        // What follows the keyword, blanks and semicolons left out, in its order.
        const QString rest = line.mid(at + keyword.size());
        qsizetype from = 0;
        for (const QChar c : name) {
            from = rest.indexOf(c, from);
            FUZZ_CHECK(from >= 0);
            ++from;
        }
        FUZZ_CHECK(name.size() == rest.size() - rest.count(u' ') - rest.count(u';'));
    }

    // Found in the whole text, the line is the one the index picks among its split lines.
    const QStringList splitLines = TextFiles::splitLines(text);
    FUZZ_CHECK(PackageLine(text) == splitLines.value(PackageLineIndex(splitLines)));

    // The names a compile or run takes, with the first line as the file's path.
    const QString file = lines.value(0);
    const ProgramNames names = DeriveProgramNames(file, text.mid(file.size() + 1));
    FUZZ_CHECK(file.endsWith(names.ActiveFileName));
    FUZZ_CHECK(names.ActiveFileName.startsWith(names.MainClassName));
    FUZZ_CHECK(names.MainClassName.size() == qMax(0, names.ActiveFileName.size() - 5));
    FUZZ_CHECK(names.RunTarget().endsWith(names.MainClassName));
    FUZZ_CHECK(names.PackageName.isEmpty() ? names.RunTarget() == names.MainClassName
                                           : names.RunTarget().startsWith(names.PackageName + '.'));
    return 0;
}
