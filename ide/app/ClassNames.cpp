/*
 * Derives the names for running a program: DeriveProgramNames takes the class from the file name
 * and passes the line found by PackageLine to ExtractPackageName, which RunTarget later joins to
 * the class.
 */
#include "app/ClassNames.h"

#include "app/Paths.h"

namespace {
const QString kKeyword = QStringLiteral("package");
}

int PackageLineIndex(const QStringList& lines) {
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].contains(kKeyword))
            return i;
    return 0;
}

QString PackageLine(const QString& text) {
    // "package" holds no line end, so its first occurrence lies in the first line holding it.
    const qsizetype at = qMax<qsizetype>(0, text.indexOf(kKeyword));
    const auto isLineEnd = [](QChar c) { return c == u'\n' || c == u'\r'; };
    // Without a match, at is 0 and the scans give the first line. In "a\r\npackage b;" at is 3, so
    // start stays just behind the LF.
    qsizetype start = at;
    while (start > 0 && !isLineEnd(text[start - 1]))
        --start;
    qsizetype end = at;
    while (end < text.size() && !isLineEnd(text[end]))
        ++end;
    return text.mid(start, end - start);
}

QString ExtractPackageName(const QString& line) {
    const qsizetype p = line.indexOf(kKeyword);
    if (p < 0 || line.contains(QStringLiteral("//")))
        return QString();
    return RemoveAllChars(RemoveAllChars(line.mid(p + kKeyword.size()), ' '), ';');
}

QString RemoveAllChars(const QString& text, QChar c) {
    QString result = text;
    result.remove(c);
    return result;
}

QString ProgramNames::RunTarget() const {
    return PackageName.isEmpty() ? MainClassName : PackageName + '.' + MainClassName;
}

ProgramNames DeriveProgramNames(const QString& activeFile, const QString& editorText) {
    ProgramNames names;
    names.ActiveFileName = Paths::fileNameOf(activeFile);
    // "Main.java" has nine characters and gives "Main"; a name of five or fewer gives an empty
    // class name.
    names.MainClassName = names.ActiveFileName.left(qMax(0, names.ActiveFileName.size() - 5));
    names.PackageName = ExtractPackageName(PackageLine(editorText));
    return names;
}
