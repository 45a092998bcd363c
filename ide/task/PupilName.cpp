#include "task/PupilName.h"

#include "app/UserSettings.h"

#include <QSettings>

namespace PupilName {

namespace {
constexpr char kKey[] = "pupil/name";
}

QString SettingsFile() {
    return UserSettings::File();
}

QString Stored() {
    return QSettings(SettingsFile(), QSettings::IniFormat).value(kKey).toString().trimmed();
}

void Store(const QString& name) {
    QSettings settings(SettingsFile(), QSettings::IniFormat);
    settings.setValue(kKey, name.trimmed());
    settings.sync();
}

} // namespace PupilName
