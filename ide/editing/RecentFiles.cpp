/*
 * Keeps the list of recent paths under one key of the settings file; Remember reads it, reorders
 * it through WithFile and writes it back.
 */
#include "editing/RecentFiles.h"

#include "app/UserSettings.h"

#include <QFileInfo>
#include <QSettings>

namespace RecentFiles {

namespace {
constexpr char kKey[] = "recent/files";
}

QStringList WithFile(const QStringList& files, const QString& path) {
    // The path counts towards kKept, so at most nine others follow: b put into a, b, c gives b, a,
    // c.
    QStringList result{path};
    for (const QString& file : files)
        if (file != path && result.size() < kKept)
            result << file;
    return result;
}

QString StoragePath() {
    return UserSettings::File();
}

QStringList Load() {
    const QString file = StoragePath();
    if (file.isEmpty())
        return {};
    const QSettings settings(file, QSettings::IniFormat);
    // Cut here too, in case the stored list is longer.
    return settings.value(kKey).toStringList().mid(0, kKept);
}

void Remember(const QString& path) {
    const QString file = StoragePath();
    if (file.isEmpty())
        return; // no folder of the user's own: nothing is remembered
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QSettings settings(file, QSettings::IniFormat);
    settings.setValue(kKey, WithFile(settings.value(kKey).toStringList(), absolute));
    settings.sync();
}

} // namespace RecentFiles
