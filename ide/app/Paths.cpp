/*
 * Cuts paths as plain strings and changes the working folder, which is shared by the whole
 * process, so relative paths used afterwards resolve against the new one.
 */
#include "app/Paths.h"

#include "app/AppTexts.h"
#include "app/CommandError.h"

#include <QDir>

namespace Paths {

QString folderOf(const QString& path) {
    const int slash = path.lastIndexOf('/');
    return slash < 0 ? QString() : path.left(slash);
}

QString fileNameOf(const QString& path) {
    // Without a slash lastIndexOf gives -1, so the cut starts at 0 and keeps the whole path;
    // "a/b/" gives ''.
    return path.mid(path.lastIndexOf('/') + 1);
}

void enterFolder(const QString& folder) {
    if (!QDir::setCurrent(folder))
        throw CommandError(QString::fromUtf8(AppTexts::kCannotEnterFolder).arg(folder));
}

void enterFolderOf(const QString& file) {
    const QString folder = folderOf(file);
    if (!folder.isEmpty())
        enterFolder(folder);
}

} // namespace Paths
