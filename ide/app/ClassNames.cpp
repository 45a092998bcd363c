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

ProgramNames DeriveProgramNames(const QString& activeFile, const QStringList& editorLines) {
    ProgramNames names;
    names.ActiveFileName = Paths::fileNameOf(activeFile);
    names.MainClassName = names.ActiveFileName.left(qMax(0, names.ActiveFileName.size() - 5));
    const int index = PackageLineIndex(editorLines);
    names.PackageName = ExtractPackageName(editorLines.value(index));
    return names;
}
