/*
 * Passes both settings unchanged to PupilValues::SaveJdk; an exception from it reaches the caller.
 */
#include "settings/JdkSettingsFile.h"

#include "app/PupilValues.h"

namespace JdkSettingsFile {

void write(const Environment& env, const QString& jdkDir, const QString& terminal) {
    PupilValues::SaveJdk(env, jdkDir, terminal);
}

} // namespace JdkSettingsFile
