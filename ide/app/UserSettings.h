#pragma once

#include <QString>

// The settings kept for the user account, not for the editor's folder: one INI file in the
// user's configuration folder (UserFiles' rules), '' when the user has none, and then nothing
// is kept. A portable folder too keeps them per user: pupils who share one folder (a lab's
// network share, one stick) must not see each other's name in their reports or recent files.
namespace UserSettings {

QString File();

} // namespace UserSettings
