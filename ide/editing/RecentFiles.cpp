#include "editing/RecentFiles.h"

#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace RecentFiles {

namespace {
constexpr char kKey[] = "files";
}

QStringList WithFile(const QStringList& files, const QString& path) {
    QStringList result{path};
    for (const QString& file : files)
        if (file != path && result.size() < kKept)
            result << file;
    return result;
}

QString StoragePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/ombrel-mini/recent-files.ini");
}

QStringList Load() {
    const QSettings settings(StoragePath(), QSettings::IniFormat);
    return settings.value(kKey).toStringList().mid(0, kKept);
}

void Remember(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QSettings settings(StoragePath(), QSettings::IniFormat);
    settings.setValue(kKey, WithFile(settings.value(kKey).toStringList(), absolute));
    settings.sync();
}

} // namespace RecentFiles
