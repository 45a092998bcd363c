/*
 * Names temporary folders after the process that makes them and removes those whose process has
 * ended. Template writes the pid and start time into the name, and RemoveLeftByStoppedEditors
 * reads them back and asks Recovery::IsRunning, so the template and the pattern must keep the same
 * shape.
 */
#include "app/TempFolders.h"

#include "app/RecoveryCopy.h"

#include <QDir>
#include <QRegularExpression>
#include <unistd.h>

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
    // The last six characters are what QTemporaryDir puts in place of XXXXXX, as in
    // "ombrel-run-4211-98765-aB3xYz".
    static const QRegularExpression name(
        QStringLiteral("^ombrel-[a-z]+-([0-9]+)-([0-9]+)-[A-Za-z0-9]{6}$"));
    int removed = 0;
    const QDir root(tempRoot);
    // Never through a symbolic link: only folders this user's editor made are taken.
    for (const QFileInfo& entry :
         root.entryInfoList({QStringLiteral("ombrel-*")}, QDir::Dirs | QDir::NoSymLinks)) {
        const QRegularExpressionMatch match = name.match(entry.fileName());
        // The temporary folder is shared between users, so a matching name is not enough: the
        // folder must also belong to this one.
        if (!match.hasMatch() || !entry.isWritable() || entry.ownerId() != ::getuid())
            continue;
        const Recovery::EditorProcess owner{match.captured(1).toLongLong(),
                                            match.captured(2).toLatin1()};
        if (Recovery::IsRunning(owner))
            continue;
        // A folder that could not be removed completely is not counted.
        if (QDir(entry.absoluteFilePath()).removeRecursively())
            ++removed;
    }
    return removed;
}

} // namespace TempFolders
