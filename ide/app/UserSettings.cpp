#include "app/UserSettings.h"

#include <QStandardPaths>

namespace UserSettings {

QString File() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/ombrel-mini/ombrel-mini.ini");
}

} // namespace UserSettings
