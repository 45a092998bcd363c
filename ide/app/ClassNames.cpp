#include "app/ClassNames.h"

#include "app/Paths.h"

#include <utility>

namespace {
const QString kKeyword = QStringLiteral("package");
}

int PackageLineIndex(const QStringList& lines) {
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].contains(kKeyword))
            return i;
    return 0;
}

namespace {
// [start, end) of the line PackageLine picks. "package" holds no line end, so its first
// occurrence lies in the first line holding it.
template <typename Text, typename Keyword>
std::pair<qsizetype, qsizetype> packageLineRange(const Text& text, const Keyword& keyword) {
    const qsizetype at = qMax<qsizetype>(0, text.indexOf(keyword));
    const auto isLineEnd = [](auto c) { return c == '\n' || c == '\r'; };
    qsizetype start = at;
    while (start > 0 && !isLineEnd(text[start - 1]))
        --start;
    qsizetype end = at;
    while (end < text.size() && !isLineEnd(text[end]))
        ++end;
    return {start, end};
}
} // namespace

QString PackageLine(const QString& text) {
    const auto [start, end] = packageLineRange(text, kKeyword);
    return text.mid(start, end - start);
}

QString PackageLine(const QByteArray& utf8) {
    // The keyword and the line ends are ASCII, which UTF-8 never uses inside another
    // character: the same line as in the decoded text.
    const auto [start, end] = packageLineRange(utf8, QByteArrayView("package"));
    return QString::fromUtf8(utf8.mid(start, end - start));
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
