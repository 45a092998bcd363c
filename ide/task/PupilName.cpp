/*
 * Keeps one trimmed string under a fixed key of the INI file that UserSettings names; when there
 * is no such file, reading gives '' and storing does nothing.
 */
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
    const QString file = SettingsFile();
    return file.isEmpty() ? QString()
                          : QSettings(file, QSettings::IniFormat).value(kKey).toString().trimmed();
}

void Store(const QString& name) {
    const QString file = SettingsFile();
    if (file.isEmpty())
        return;
    QSettings settings(file, QSettings::IniFormat);
    settings.setValue(kKey, name.trimmed());
    settings.sync();
}

} // namespace PupilName
