/*
 * Reads and writes two on/off choices in the user's ini file. The public getters and setters go
 * through Flag and SetFlag, which ask File() for the path and open the settings anew on each call,
 * so this code holds no copy of them.
 */
#include "editing/EditingSettings.h"

#include "app/UserSettings.h"

#include <QSettings>

namespace EditingSettings {

namespace {
constexpr char kAutoCloseKey[] = "editing/auto_close";
constexpr char kNamesWhileTypingKey[] = "editing/names_while_typing";

// An empty path and a missing key both read as false.
bool Flag(const char* key) {
    const QString file = File();
    return !file.isEmpty() && QSettings(file, QSettings::IniFormat).value(key).toBool();
}

void SetFlag(const char* key, bool on) {
    const QString file = File();
    if (file.isEmpty())
        return; // no folder of the user's own: the choice lasts while the editor is open
    QSettings settings(file, QSettings::IniFormat);
    settings.setValue(key, on);
    settings.sync();
}
} // namespace

QString File() {
    return UserSettings::File();
}

bool AutoClose() {
    return Flag(kAutoCloseKey);
}

void SetAutoClose(bool on) {
    SetFlag(kAutoCloseKey, on);
}

bool NamesWhileTyping() {
    return Flag(kNamesWhileTypingKey);
}

void SetNamesWhileTyping(bool on) {
    SetFlag(kNamesWhileTypingKey, on);
}

} // namespace EditingSettings
