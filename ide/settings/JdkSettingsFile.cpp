#include "JdkSettingsFile.h"

#include "Paths.h"
#include "SettingsTexts.h"
#include "TextFiles.h"

namespace JdkSettingsFile {

QString path(const Environment& env) {
    return Paths::folderOf(env.IdeExePath) + env.DirSep + SettingsTexts::kJdkIniFile;
}

void write(const Environment& env, const QString& jdkDir, const QString& terminal) {
    TextFiles::writeLines(path(env), {jdkDir, terminal});
}

} // namespace JdkSettingsFile
