#pragma once

#include <QString>

// Paths are cut at their last "/" without any normalisation.
namespace Paths {
// The path up to, not including, its last "/"; '' when it has none.
QString folderOf(const QString& path);
// Everything after the last "/" (the whole path when it has none).
QString fileNameOf(const QString& path);
// Makes folder the process's working folder; throws CommandError when it cannot be entered.
void enterFolder(const QString& folder);
// Enters the folder of a file; a bare file name leaves the working folder as it is.
void enterFolderOf(const QString& file);
} // namespace Paths
