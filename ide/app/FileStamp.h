#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// What a file looked like when the editor last read or wrote it, so that a save can tell
// whether another program (a second editor, the pupil's own program) has changed it since.
struct FileStamp {
    QString path;        // '' when the text came from no file
    bool exists = false; // false also for a stamp of a file that was missing
    qint64 size = 0;
    QDateTime modified;
    QByteArray hash; // '' when the file was too big to read whole
};

// Files up to this size are compared by content: a change within the same tick of the clock,
// or one that kept the size, still shows.
inline constexpr qint64 kStampHashLimit = 16 * 1024 * 1024;

// The file at path as it is now. Reads it whole when it is at most hashLimit bytes; a file
// that cannot be read gets no hash and is compared by size and time.
FileStamp StampOf(const QString& path, qint64 hashLimit = kStampHashLimit);
// The file at path whose bytes were just read as `content`: the same as StampOf, but the file
// is not read a second time, and the hash is that of what the editor holds.
FileStamp StampOfRead(const QString& path, const QByteArray& content,
                      qint64 hashLimit = kStampHashLimit);
// True when the file at stamp.path is no longer what the stamp recorded: it appeared,
// vanished, or its content (by hash where both have one, else by size and time) differs.
// The same content written again is no change.
bool ChangedSince(const FileStamp& stamp, const FileStamp& now);
