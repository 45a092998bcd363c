#pragma once

#include <QString>

// Whether a name stays inside a folder that came from outside (a task folder, a program's
// tests): every symbolic link on the way is followed as the system would follow it, a link
// to nothing included, since a write through it would create its target wherever it points.
namespace FolderBounds {

// True when path, with its links resolved, names folder itself's content: a file or folder
// below folder, existing or not yet made (then judged by the nearest folder that exists).
bool StaysInside(const QString& folder, const QString& path);

} // namespace FolderBounds
