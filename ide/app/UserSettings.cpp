#include "app/UserSettings.h"

#include "app/UserFiles.h"

namespace UserSettings {

QString File() {
    // The user's own folder, made for this user alone, never one the home rules refuse.
    const QString folder = UserFiles::ConfigFolder();
    if (folder.isEmpty() || !UserFiles::MakeOwnFolder(folder))
        return {};
    return folder + '/' + UserFiles::kSettingsFile;
}

} // namespace UserSettings
