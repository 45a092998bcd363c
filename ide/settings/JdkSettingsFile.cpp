#include "settings/JdkSettingsFile.h"

#include "app/TextFiles.h"
#include "app/UserFiles.h"
#include "settings/SettingsTexts.h"

namespace JdkSettingsFile {

void write(const Environment& env, const QString& jdkDir, const QString& terminal) {
    TextFiles::writeLines(UserFiles::SettingToWrite(env, SettingsTexts::kJdkIniFile),
                          {jdkDir, terminal});
}

} // namespace JdkSettingsFile
