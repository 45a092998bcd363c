#include "app/TextFiles.h"

#include "app/AppTexts.h"
#include "app/CommandError.h"

#include "app/RecoveryCopy.h"
#include "app/UserFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringDecoder>

#include <algorithm>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace TextFiles {

namespace {

// The one rule for where lines end: LF, CR LF or a lone CR; a final line end does not start
// another line. Calls line(start, length) for each line, for text and for raw bytes alike.
template <typename Text, typename Line> void forEachLine(const Text& text, Line line) {
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const auto c = text[i];
        if (c != '\n' && c != '\r')
            continue;
        line(start, i - start);
        if (c == '\r' && i + 1 < n && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        line(start, n - start);
}

} // namespace

QStringList splitLines(const QString& text) {
    QStringList lines;
    forEachLine(text, [&](qsizetype start, qsizetype length) { lines << text.mid(start, length); });
    return lines;
}

QByteArray withLineFeeds(const QByteArray& bytes) {
    QByteArray result;
    result.reserve(bytes.size() + 1);
    forEachLine(bytes, [&](qsizetype start, qsizetype length) {
        result.append(bytes.constData() + start, length);
        result.append('\n');
    });
    return result;
}

QByteArray joinLines(const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += line.toUtf8();
        bytes += '\n';
    }
    return bytes;
}

namespace {

QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The pupil's words for an errno; strerror speaks English.
QString cause(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return text(AppTexts::kNoSpace);
    case EACCES:
    case EPERM:
        return text(AppTexts::kNoReadRight);
    case ENOENT:
    case ENOTDIR:
        return text(AppTexts::kNoSuchFile);
    case EROFS:
        return text(AppTexts::kReadOnlyDisk);
    case ELOOP:
        return text(AppTexts::kIsLink);
    case EISDIR:
    case ENXIO:
        return text(AppTexts::kNotRegular);
    case EFBIG:
        return text(AppTexts::kTooLarge).arg(0);
    default:
        return text(AppTexts::kSystemError).arg(error);
    }
}

[[noreturn]] void failRead(const QString& path, const QString& why) {
    throw CommandError(text(AppTexts::kCannotRead).arg(path, why));
}

[[noreturn]] void failWrite(const QString& path, const QString& why) {
    throw CommandError(text(AppTexts::kCannotWrite).arg(path, why));
}

// Closes on every way out.
struct Fd {
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd >= 0)
            ::close(fd);
    }
    // Closes now; false (errno set) when the close reports a late write error.
    bool close() {
        const int f = fd;
        fd = -1;
        return f < 0 || ::close(f) == 0;
    }
};

// Opens without waiting: a pipe without a writer would block open() itself.
int openRegular(const QString& path, int flags, struct stat* st, int* error) {
    const int fd =
        ::open(QFile::encodeName(path).constData(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        *error = errno;
        return -1;
    }
    if (::fstat(fd, st) != 0 || !S_ISREG(st->st_mode)) {
        ::close(fd);
        *error = EISDIR; // said as "not a regular file"
        return -1;
    }
    // A regular file never blocks; the flag only kept open() from waiting.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// Reads up to max bytes at offset; -1 with errno on a failure.
qint64 readAt(int fd, QByteArray& into, qint64 max) {
    into.resize(max);
    qint64 done = 0;
    while (done < max) {
        const ssize_t n = ::pread(fd, into.data() + done, size_t(max - done), done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        done += n;
    }
    into.resize(done);
    return done;
}

bool writeAll(int fd, const QByteArray& bytes, bool positioned) {
    qint64 done = 0;
    while (done < bytes.size()) {
        const size_t left = size_t(bytes.size() - done);
        const ssize_t n = positioned ? ::pwrite(fd, bytes.constData() + done, left, done)
                                     : ::write(fd, bytes.constData() + done, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        done += n;
    }
    return true;
}

constexpr mode_t kExecutable = S_IRWXU | S_IRGRP | S_IXGRP | S_IROTH | S_IXOTH;

// A folder that allows no new file: the file is written in place, the old bytes kept until
// the new ones are all there.
void writeInPlace(const QString& path, const QByteArray& bytes, Mode mode) {
    struct stat st {};
    int error = 0;
    Fd fd(openRegular(path, O_RDWR | O_NOFOLLOW, &st, &error));
    if (fd.fd < 0) {
        if (error == ENOENT || (error == EACCES && !QFileInfo::exists(path)))
            failWrite(path, text(AppTexts::kFolderNotWritable));
        if (error == EACCES || error == EPERM)
            failWrite(path, text(AppTexts::kFileNotWritable));
        failWrite(path, error == EISDIR ? text(AppTexts::kNotRegular) : cause(error));
    }
    QByteArray old;
    if (readAt(fd.fd, old, st.st_size) < 0)
        failWrite(path, cause(errno));
    // The copy outlives a crash in the middle of the write; removed once the file is whole.
    const QString keep =
        Recovery::Folder() +
        QStringLiteral("/before-save-%1-%2").arg(::getpid()).arg(QFileInfo(path).fileName());
    bool kept = false;
    if (UserFiles::MakeOwnFolder(Recovery::Folder())) {
        try {
            writeBytes(keep, old);
            kept = true;
        } catch (const CommandError&) {
            // Without a copy the space taken below and the old bytes in memory still guard it.
        }
    }
    auto forgetCopy = [&] {
        if (kept)
            QFile::remove(keep);
    };
    // Taking the space first turns a full disk into a refusal with the file untouched.
    if (bytes.size() > old.size()) {
        const int taken = ::posix_fallocate(fd.fd, 0, off_t(bytes.size()));
        if (taken == ENOSPC || taken == EDQUOT || taken == EFBIG) {
            forgetCopy();
            failWrite(path, cause(taken));
        }
    }
    struct stat after {};
    if (!writeAll(fd.fd, bytes, true) || ::ftruncate(fd.fd, off_t(bytes.size())) != 0 ||
        ::fstat(fd.fd, &after) != 0 || after.st_size != bytes.size()) {
        const int why = errno;
        // The old extent is still allocated, so putting the old bytes back needs no new space.
        if (writeAll(fd.fd, old, true) && ::ftruncate(fd.fd, st.st_size) == 0)
            forgetCopy();
        failWrite(path, why ? cause(why) : text(AppTexts::kWrittenShort));
    }
    if (mode == Mode::Executable)
        ::fchmod(fd.fd, kExecutable);
    if (!fd.close()) {
        const int why = errno;
        failWrite(path, cause(why));
    }
    forgetCopy();
}

} // namespace

bool isRegularFile(const QString& path) {
    struct stat st {};
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &st) == 0 &&
           S_ISREG(st.st_mode);
}

namespace {

// Reads the start of a regular file: the whole of it when whole, else at most maxBytes; a file
// larger than maxBytes is refused when whole. A file that grows while it is read is read up to
// the size it had.
QByteArray readRegular(const QString& path, qint64 maxBytes, bool whole, qint64* fileSize) {
    if (path.isEmpty())
        failRead(path, text(AppTexts::kNoName));
    struct stat st {};
    int error = 0;
    Fd fd(openRegular(path, O_RDONLY, &st, &error));
    if (fd.fd < 0)
        failRead(path, cause(error));
    if (whole && maxBytes >= 0 && st.st_size > maxBytes)
        failRead(path, text(AppTexts::kTooLarge).arg(maxBytes / 1024));
    if (fileSize)
        *fileSize = st.st_size;
    QByteArray bytes;
    if (readAt(fd.fd, bytes, whole ? qint64(st.st_size) : qMin<qint64>(st.st_size, maxBytes)) < 0)
        failRead(path, cause(errno));
    return bytes;
}

} // namespace

QByteArray readBytes(const QString& path, qint64 maxBytes) {
    return readRegular(path, maxBytes, true, nullptr);
}

QByteArray readStart(const QString& path, qint64 maxBytes, qint64* fileSize) {
    return readRegular(path, maxBytes, false, fileSize);
}

BoundedLines readBoundedLines(const QString& path, const Bounds& bounds) {
    qint64 size = 0;
    const QByteArray bytes = readStart(path, bounds.maxBytes, &size);
    BoundedLines result;
    result.passedOver = size > bytes.size();
    QByteArray content = bytes;
    if (result.passedOver) // the last line may be cut by the limit: it goes too
        content.truncate(qMax(content.lastIndexOf('\n'), content.lastIndexOf('\r')) + 1);
    if (content.startsWith("\xEF\xBB\xBF"))
        content.remove(0, 3); // Windows editors put a byte-order mark in front
    forEachLine(content, [&](qsizetype start, qsizetype length) {
        if (result.lines.size() >= bounds.maxLines) {
            result.passedOver = true;
            return;
        }
        const QByteArray raw = content.mid(start, length);
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString line = decoder.decode(raw);
        const bool control = std::any_of(line.begin(), line.end(), [](QChar c) {
            return c.category() == QChar::Other_Control && c != QLatin1Char('\t');
        });
        if (decoder.hasError() || control || line.size() > bounds.maxLineLength) {
            result.passedOver = true;
            if (bounds.keepPlaces)
                result.lines << QString();
            return;
        }
        result.lines << line;
    });
    return result;
}

QStringList readLines(const QString& path, qint64 maxBytes) {
    return splitLines(QString::fromUtf8(readBytes(path, maxBytes)));
}

namespace {

// Writes a new file beside path, filled by fill(fd) (0, or the errno of its failure), and
// renames it over path: a link at the name is replaced, never followed. False, nothing
// changed and errno set, when the folder takes no new file; any later failure throws.
template <typename Fill> bool replaceWith(const QString& path, Mode mode, Fill fill) {
    if (path.isEmpty())
        failWrite(path, text(AppTexts::kNoName));
    const QByteArray name = QFile::encodeName(path);
    struct stat old {};
    const bool existed = ::lstat(name.constData(), &old) == 0;
    if (existed && S_ISDIR(old.st_mode))
        failWrite(path, text(AppTexts::kNotRegular));
    const QFileInfo info(path);
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = folder + "/." + QFile::encodeName(info.fileName()) + ".saving-" +
                    QByteArray::number(quint64(QRandomGenerator::global()->generate64()), 36);
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        const int why = errno;
        if (why == EACCES || why == EPERM || why == EROFS)
            return false;
        failWrite(path, why == ENOENT ? text(AppTexts::kNoSuchFile) : cause(why));
    }
    Fd file(fd);
    auto fail = [&](int why) {
        file.close();
        ::unlink(temporary.constData());
        failWrite(path, cause(why));
    };
    int why = 0;
    try {
        why = fill(fd);
    } catch (const CommandError&) { // what it read from failed: nothing is left of the write
        file.close();
        ::unlink(temporary.constData());
        throw;
    }
    if (why)
        fail(why);
    // The mode is set on what was written, never on whatever the name leads to.
    if (mode == Mode::Executable)
        ::fchmod(fd, kExecutable);
    else if (existed && S_ISREG(old.st_mode))
        ::fchmod(fd, old.st_mode & 07777);
    if (!file.close())
        fail(errno);
    if (::rename(temporary.constData(), name.constData()) != 0)
        fail(errno);
    return true;
}

} // namespace

void writeBytes(const QString& path, const QByteArray& bytes, Mode mode) {
    if (!replaceWith(path, mode, [&](int fd) { return writeAll(fd, bytes, false) ? 0 : errno; }))
        writeInPlace(path, bytes, mode);
}

void copyBytes(const QString& from, const QString& to) {
    struct stat st {};
    int error = 0;
    Fd in(from.isEmpty() ? -1 : openRegular(from, O_RDONLY, &st, &error));
    if (in.fd < 0)
        failRead(from, from.isEmpty() ? text(AppTexts::kNoName) : cause(error));
    const bool replaced = replaceWith(to, Mode::Keep, [&](int out) {
        QByteArray piece(1024 * 1024, Qt::Uninitialized);
        for (;;) {
            const ssize_t n = ::read(in.fd, piece.data(), size_t(piece.size()));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                failRead(from, cause(errno));
            if (n == 0)
                return 0;
            if (!writeAll(out, QByteArray::fromRawData(piece.constData(), n), false))
                return errno;
        }
    });
    if (!replaced)
        failWrite(to, text(AppTexts::kFolderNotWritable));
}

void writeLines(const QString& path, const QStringList& lines, Mode mode) {
    writeBytes(path, joinLines(lines), mode);
}

void makeExecutable(const QString& path) {
    struct stat st {};
    int error = 0;
    Fd fd(path.isEmpty() ? -1 : openRegular(path, O_RDONLY | O_NOFOLLOW, &st, &error));
    if (fd.fd < 0 || ::fchmod(fd.fd, kExecutable) != 0) {
        const int why = fd.fd < 0 ? error : errno;
        throw CommandError(
            text(AppTexts::kCannotSetMode)
                .arg(path, why == EISDIR ? text(AppTexts::kNotRegular) : cause(why)));
    }
}

} // namespace TextFiles
