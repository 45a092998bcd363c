#include "task/PupilName.h"

#include <QSettings>
#include <QStandardPaths>

namespace PupilName {

namespace {
constexpr char kKey[] = "pupil/name";
}

QString SettingsFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/ombrel-mini/pupil.ini");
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
