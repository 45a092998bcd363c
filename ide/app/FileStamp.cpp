#include "app/FileStamp.h"

#include "app/CommandError.h"
#include "app/TextFiles.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

namespace {

QByteArray hashOf(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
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

bool ChangedSince(const FileStamp& stamp, const FileStamp& now) {
    if (stamp.exists != now.exists)
        return true;
    if (!stamp.exists)
        return false;
    if (stamp.size != now.size)
        return true;
    if (!stamp.hash.isEmpty() && !now.hash.isEmpty())
        return stamp.hash != now.hash;
    return stamp.modified != now.modified;
}
