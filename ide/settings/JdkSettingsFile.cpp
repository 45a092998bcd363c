/*
 * Puts the JDK folder and the terminal name into a two-line file whose path is worked out from the
 * executable's on each write.
 */
#include "settings/JdkSettingsFile.h"

#include "app/Paths.h"
#include "app/TextFiles.h"
#include "settings/SettingsTexts.h"

namespace JdkSettingsFile {

QString path(const Environment& env) {
    return Paths::folderOf(env.IdeExePath) + env.DirSep + SettingsTexts::kJdkIniFile;
}

void write(const Environment& env, const QString& jdkDir, const QString& terminal) {
    TextFiles::writeLines(path(env), {jdkDir, terminal});
}

} // namespace JdkSettingsFile
