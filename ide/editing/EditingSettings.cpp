#include "editing/EditingSettings.h"

#include <QSettings>
#include <QStandardPaths>

namespace EditingSettings {

namespace {
constexpr char kAutoCloseKey[] = "editing/auto_close";
} // namespace

QString File() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/ombrel-mini/editing.ini");
}

bool AutoClose() {
    return QSettings(File(), QSettings::IniFormat).value(kAutoCloseKey, false).toBool();
}

void SetAutoClose(bool on) {
    QSettings settings(File(), QSettings::IniFormat);
    settings.setValue(kAutoCloseKey, on);
    settings.sync();
}

} // namespace EditingSettings
