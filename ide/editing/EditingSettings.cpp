#include "editing/EditingSettings.h"

#include "app/UserSettings.h"

#include <QSettings>

namespace EditingSettings {

namespace {
constexpr char kAutoCloseKey[] = "editing/auto_close";
} // namespace

QString File() {
    return UserSettings::File();
}

bool AutoClose() {
    const QString file = File();
    return !file.isEmpty() && QSettings(file, QSettings::IniFormat).value(kAutoCloseKey).toBool();
}

void SetAutoClose(bool on) {
    const QString file = File();
    if (file.isEmpty())
        return; // no folder of the user's own: the choice lasts while the editor is open
    QSettings settings(file, QSettings::IniFormat);
    settings.setValue(kAutoCloseKey, on);
    settings.sync();
}

} // namespace EditingSettings
