#include "app/FileStamp.h"

#include "app/CommandError.h"
#include "app/TextFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace {

// Tells content apart within one run of the editor: no adversary chooses the bytes, and the
// sizes are compared first. A 64-bit qHash with a fixed seed is some ten times quicker than
// SHA-1 on a long text, whose stamp is taken while the window is still to appear.
QByteArray hashOf(const QByteArray& bytes) {
    const quint64 h = qHash(QByteArrayView(bytes), size_t(0));
    return QByteArray(reinterpret_cast<const char*>(&h), sizeof h);
}

FileStamp metadataOf(const QString& path) {
    FileStamp stamp;
    stamp.path = path;
    const QFileInfo info(path);
    stamp.exists = info.exists();
    if (stamp.exists) {
        stamp.size = info.size();
        stamp.modified = info.lastModified();
    }
    return stamp;
}

} // namespace

FileStamp StampOf(const QString& path, qint64 hashLimit) {
    FileStamp stamp = metadataOf(path);
    if (!stamp.exists || stamp.size > hashLimit)
        return stamp;
    // Only a regular file is read: a pipe at the name would hold the window.
    try {
        stamp.hash = hashOf(TextFiles::readBytes(path, hashLimit));
    } catch (const CommandError&) {
    }
    return stamp;
}

FileStamp StampOfRead(const QString& path, const QByteArray& content, qint64 hashLimit) {
    FileStamp stamp = metadataOf(path);
    if (stamp.exists && content.size() <= hashLimit)
        stamp.hash = hashOf(content);
    return stamp;
}

bool ChangedSince(const FileStamp& stamp, const FileStamp& now) {
    if (stamp.exists != now.exists)
        return true;
    if (!stamp.exists)
        return false;
    if (stamp.size != now.size)
        return true;
    // Equal hashes settle it even when the times differ; with a hash missing on either side, the
    // time decides.
    if (!stamp.hash.isEmpty() && !now.hash.isEmpty())
        return stamp.hash != now.hash;
    return stamp.modified != now.modified;
}
