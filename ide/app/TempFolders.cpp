#include "app/TempFolders.h"

#include "app/AppTexts.h"
#include "app/RecoveryCopy.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <optional>
#include <pwd.h>
#include <unistd.h>

namespace {

bool AllOf(QStringView text, bool (*ok)(QChar)) {
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (!ok(c))
            return false;
    return true;
}

bool IsLowerLetter(QChar c) {
    return c >= u'a' && c <= u'z';
}

bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

bool IsLetterOrDigit(QChar c) {
    return IsLowerLetter(c) || (c >= u'A' && c <= u'Z') || IsDigit(c);
}

// The editor that made a folder named "ombrel-<kind>-<pid>-<start time>-<6 letters or digits>"
// (kind in small Latin letters); nullopt for every other name. Read by hand rather than with a
// regular expression: this runs at every start, and nothing else there needs the regular
// expression library, whose pages would stay with the editor.
std::optional<Recovery::EditorProcess> MakerOf(const QString& name) {
    const QList<QStringView> parts = QStringView(name).split(u'-');
    if (parts.size() != 5 || parts[0] != u"ombrel" || !AllOf(parts[1], IsLowerLetter) ||
        !AllOf(parts[2], IsDigit) || !AllOf(parts[3], IsDigit) || parts[4].size() != 6 ||
        !AllOf(parts[4], IsLetterOrDigit))
        return std::nullopt;
    bool ok = false;
    const qint64 pid = parts[2].toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return Recovery::EditorProcess{pid, parts[3].toLatin1()};
}

} // namespace

namespace TempFolders {

// The kind must consist of the letters a to z: a folder of kind "run2" would not match the pattern
// below and would stay behind.
QString Template(const QString& kind) {
    const Recovery::EditorProcess self = Recovery::ThisProcess();
    return QStringLiteral("%1/ombrel-%2-%3-%4-XXXXXX")
        .arg(QDir::tempPath(), kind)
        .arg(self.pid)
        .arg(QString::fromLatin1(self.startTime));
}

int RemoveLeftByStoppedEditors(const QString& tempRoot) {
    int removed = 0;
    // One name at a time, and only ours looked at closer: the system's temporary folder may
    // hold thousands of entries, which a list of them all would take into the editor's heap.
    // Never through a symbolic link: only folders this user's editor made are taken. No name
    // filter: QDir turns one into a regular expression.
    QDirIterator names(tempRoot, QDir::Dirs | QDir::NoSymLinks | QDir::NoDotAndDotDot);
    while (names.hasNext()) {
        names.next();
        const std::optional<Recovery::EditorProcess> owner = MakerOf(names.fileName());
        if (!owner)
            continue;
        const QFileInfo entry = names.fileInfo();
        if (!entry.isWritable() || entry.ownerId() != ::getuid() || Recovery::IsRunning(*owner))
            continue;
        if (QDir(entry.absoluteFilePath()).removeRecursively())
            ++removed;
    }
    return removed;
}

QString Unusable() {
    QTemporaryDir probe(Template(QStringLiteral("probe")));
    QFile file(probe.isValid() ? probe.filePath(QStringLiteral("probe")) : QString());
    if (probe.isValid() && file.open(QIODevice::WriteOnly) && file.write("ok") == 2 && file.flush())
        return {};
    return QString::fromUtf8(AppTexts::kTempUnusable).arg(QDir::tempPath());
}

int RemovePerfDataLeft(const QString& tempRoot) {
    const passwd* user = ::getpwuid(::getuid());
    if (!user)
        return 0;
    const QString folder =
        tempRoot + QStringLiteral("/hsperfdata_") + QFile::decodeName(user->pw_name);
    const QFileInfo info(folder);
    if (!info.isDir() || info.isSymLink() || info.ownerId() != ::getuid())
        return 0;
    int removed = 0;
    QDirIterator files(folder, QDir::Files | QDir::NoSymLinks | QDir::Hidden);
    while (files.hasNext()) {
        files.next();
        bool number = false;
        const qint64 pid = files.fileName().toLongLong(&number);
        // Only the JVMs' own names; a pid that runs may be another program's by now, and its
        // file is left alone anyway.
        if (!number || pid <= 0 || ::kill(pid_t(pid), 0) == 0 || errno == EPERM)
            continue;
        if (QFile::remove(files.filePath()))
            ++removed;
    }
    QDir().rmdir(folder); // only when empty
    return removed;
}

} // namespace TempFolders
