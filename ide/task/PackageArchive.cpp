/*
 * Checks, unpacks and packs .zip archives, leaving the compression to the unzip and zip programs.
 * Unpack has Refusal walk the central directory first, then empties the target folder, runs unzip
 * and examines what landed on disk. Refusal returns its reason as text, while Unpack and Pack
 * throw CommandError.
 */
#include "task/PackageArchive.h"

#include "app/CommandError.h"
#include "task/ProblemPackage.h"
#include "task/TaskTexts.h"
#include "task/ToolProcess.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {

QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Reads little-endian: the bytes 50 4B 01 02 give 0x02014b50. The casts to quint8 keep bytes above
// 0x7F from being sign-extended. The caller makes sure that at + 3 is in range.
quint32 u32(const QByteArray& b, qsizetype at) {
    return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8 |
           quint32(quint8(b[at + 2])) << 16 | quint32(quint8(b[at + 3])) << 24;
}
quint16 u16(const QByteArray& b, qsizetype at) {
    return quint16(quint8(b[at]) | quint8(b[at + 1]) << 8);
}

bool badName(const QByteArray& name) {
    if (name.isEmpty() || name.startsWith('/') || name.contains('\\') || name.contains('\0') ||
        name.contains(':'))
        return true;
    // Only a whole part counts: "a/../b" is bad, "a..b" is not.
    for (const QByteArray& part : name.split('/'))
        if (part == "..")
            return true;
    return false;
}

// unzip and zip: exit 1 is a warning of theirs, the archive still written.
void run(const QString& program, const QStringList& arguments, const QString& folder,
         const char* failure) {
    if (const QString why = ToolProcess::Run(program, arguments, folder, 1, 500); !why.isEmpty())
        throw CommandError(text(failure).arg(why));
}

} // namespace

namespace PackageArchive {

QString Refusal(const QString& zipFile) {
    QFile file(zipFile);
    if (!file.open(QIODevice::ReadOnly))
        return text(TaskTexts::kZipUnreadable);
    // The end record is in the last 64 KB + 22 bytes (its comment is at most 64 KB).
    const qint64 size = file.size();
    // 65557 is 65535 + 22. A smaller file is read whole, as the seek then goes to 0.
    const qint64 tail = std::min<qint64>(size, 65557);
    file.seek(size - tail);
    const QByteArray end = file.read(tail);
    // Searched from the back, because the record stands at the end and the same four bytes may
    // occur earlier in packed data. The 22-byte check below keeps the reads up to at + 19 in
    // range.
    const qsizetype at = end.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (at < 0 || end.size() - at < 22)
        return text(TaskTexts::kZipUnreadable);
    const quint32 count = u16(end, at + 10), directorySize = u32(end, at + 12),
                  directoryAt = u32(end, at + 16);
    // All-ones fields are the Zip64 sign that the real value is stored elsewhere; such archives
    // are turned down.
    if (count == 0xFFFF || directoryAt == 0xFFFFFFFF)
        return text(TaskTexts::kZipTooLarge);
    if (count > quint32(kMostEntries))
        return text(TaskTexts::kZipTooLarge);
    // The sum is made in 64 bits: 0xFFFFFFF0 + 0x20 would wrap to 0x10 in 32 bits and pass.
    if (qint64(directoryAt) + directorySize > size || !file.seek(directoryAt))
        return text(TaskTexts::kZipUnreadable);
    const QByteArray directory = file.read(directorySize);
    qsizetype p = 0;
    qint64 total = 0;
    for (quint32 i = 0; i < count; ++i) {
        // 46 bytes is the fixed part of an entry; with that many present, the fixed fields read
        // below are in range.
        if (p + 46 > directory.size() || u32(directory, p) != 0x02014b50)
            return text(TaskTexts::kZipUnreadable);
        const quint32 unpacked = u32(directory, p + 24);
        const quint16 nameLength = u16(directory, p + 28), extra = u16(directory, p + 30),
                      comment = u16(directory, p + 32);
        const quint8 madeBy = quint8(directory[p + 5]);
        const quint32 attributes = u32(directory, p + 38);
        if (p + 46 + nameLength > directory.size())
            return text(TaskTexts::kZipUnreadable);
        const QByteArray name = directory.mid(p + 46, nameLength);
        if (badName(name))
            return text(TaskTexts::kZipBadName).arg(QString::fromUtf8(name));
        // Unix archivers keep the file's type in the high half of the attributes.
        const quint32 type = (attributes >> 16) & 0170000;
        // 3 means made on Unix, and type 0 that no type was recorded. A symbolic link with mode
        // 0120777 gives type 0120000 and is refused.
        if (madeBy == 3 && type != 0 && type != 0100000 && type != 0040000)
            return text(TaskTexts::kZipLink).arg(QString::fromUtf8(name));
        if (unpacked == 0xFFFFFFFF)
            return text(TaskTexts::kZipTooLarge);
        total += unpacked;
        if (total > kMostBytes)
            return text(TaskTexts::kZipTooLarge);
        // The next entry follows the variable parts: a name of 5 and an extra field of 28 bytes
        // move p by 46 + 5 + 28 = 79.
        p += 46 + nameLength + extra + comment;
    }
    return {};
}

QString Unpack(const QString& zipFile, const QString& folder) {
    const QString refusal = Refusal(zipFile);
    if (!refusal.isEmpty())
        throw CommandError(text(TaskTexts::kZipRefused).arg(zipFile, refusal));
    // Emptied only after the check, so a refused archive leaves the folder's old content alone.
    QDir(folder).removeRecursively();
    if (!QDir().mkpath(folder))
        throw CommandError(text(TaskTexts::kCannotMakeFolder).arg(folder));
    // -: is not given: unzip keeps every name inside the folder, as checked above.
    run(QStringLiteral("unzip"),
        {QStringLiteral("-qq"), QStringLiteral("-o"), QFileInfo(zipFile).absoluteFilePath(),
         QStringLiteral("-d"), folder},
        folder, TaskTexts::kZipFailed);
    // What the directory promised is checked again in what was written.
    qint64 total = 0;
    // Hidden and System make the walk list dot files, broken links and devices too, which it would
    // otherwise pass over.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        total += entry.isFile() ? entry.size() : 0;
        // isFile and isDir follow a link to its target, so links need a test of their own.
        if (entry.isSymLink() || (!entry.isFile() && !entry.isDir()) || total > kMostBytes) {
            QDir(folder).removeRecursively();
            throw CommandError(text(TaskTexts::kZipRefused)
                                   .arg(zipFile, text(TaskTexts::kZipLink).arg(entry.fileName())));
        }
    }
    if (ProblemPackages::IsPackage(folder))
        return folder;
    const QFileInfoList inside =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    if (inside.size() == 1 && inside.first().isDir() &&
        ProblemPackages::IsPackage(inside.first().absoluteFilePath()))
        return inside.first().absoluteFilePath();
    return folder;
}

void Pack(const QString& folder, const QString& zipFile) {
    // zip adds to an archive that exists, so entries of files since deleted from the folder would
    // stay in it.
    QFile::remove(zipFile);
    // Packing "." from within the folder keeps the entry names relative to it; the archive's own
    // path must then be absolute. With -y links are stored as links, not followed.
    run(QStringLiteral("zip"),
        {QStringLiteral("-q"), QStringLiteral("-r"), QStringLiteral("-X"), QStringLiteral("-y"),
         QFileInfo(zipFile).absoluteFilePath(), QStringLiteral(".")},
        folder, TaskTexts::kZipPackFailed);
}

} // namespace PackageArchive
