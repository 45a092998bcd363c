#pragma once

#include <QString>

// The settings kept for the user account, not for the editor's folder: one INI file in the
// user's configuration folder (UserFiles' rules), '' when the user has none, and then nothing
// is kept.
namespace UserSettings {

QString File();

} // namespace UserSettings
