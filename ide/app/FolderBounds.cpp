#include "app/FolderBounds.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <climits>
#include <unistd.h>

namespace FolderBounds {

namespace {

// Where path leads once every link on the way is followed, dangling ones too; '' for a
// chain that loops or runs too long.
QString resolved(const QString& path) {
    QString current = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    for (int hops = 0; hops < 40; ++hops) {
        const QFileInfo info(current);
        if (info.isSymLink()) {
            char target[PATH_MAX];
            const ssize_t n =
                ::readlink(QFile::encodeName(current).constData(), target, sizeof target - 1);
            if (n < 0)
                return {};
            const QString to = QFile::decodeName(QByteArray(target, int(n)));
            current =
                QDir::cleanPath(QDir::isAbsolutePath(to) ? to : info.absolutePath() + '/' + to);
            continue;
        }
        if (info.exists())
            return info.canonicalFilePath();
        // Not there yet: the folders above it decide, their own links resolved the same way.
        const QString parent = info.absolutePath();
        if (parent == current)
            return current;
        const QString real = resolved(parent);
        return real.isEmpty() ? QString() : QDir::cleanPath(real + '/' + info.fileName());
    }
    return {};
}

} // namespace

bool StaysInside(const QString& folder, const QString& path) {
    const QString root = QFileInfo(folder).canonicalFilePath();
    if (root.isEmpty() || path.isEmpty())
        return false;
    const QString real = resolved(path);
    return !real.isEmpty() && real.startsWith(root + QLatin1Char('/'));
}

} // namespace FolderBounds
