#pragma once

#include "app/Environment.h"

#include <QString>

// An earlier "Создать ярлык для запуска" in a system install wrote the user's own
// applications/ombrel-mini.desktop, which hides the package's menu entry (no .java files
// offered to it) and outlives the package.
namespace ShadowingEntry {

// In a system install, renames that file to "ombrel-mini.desktop.old" (a free name beside it)
// so menus pass it over, and returns the line for the message pane; '' when there was none
// or the folder is portable.
QString RenameAside(const Environment& env);

} // namespace ShadowingEntry
