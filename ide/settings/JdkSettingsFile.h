#pragma once

#include "app/Environment.h"

// jdk.ini beside the executable: line 1 the JDK folder, line 2 the terminal emulator. Start-up
// reads it by position; an empty line means "the system's JDK" and "pick a terminal" there. A
// system install keeps only the values the pupil changed (PupilValues).
namespace JdkSettingsFile {

// Always both lines, even empty ones, so the file never shifts the terminal into line 1.
// Throws CommandError when the file cannot be written; the old file is then kept.
void write(const Environment& env, const QString& jdkDir, const QString& terminal);

} // namespace JdkSettingsFile
