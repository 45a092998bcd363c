#include "app/TextFiles.h"

#include "app/AppTexts.h"
#include "app/CommandError.h"

#include <QFile>
#include <QSaveFile>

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

void openToRead(QFile& file) {
    if (file.fileName().isEmpty() || !file.open(QIODevice::ReadOnly))
        throw CommandError(
            QString::fromUtf8(AppTexts::kCannotRead).arg(file.fileName(), file.errorString()));
}

QByteArray readBytes(const QString& path) {
    QFile file(path);
    openToRead(file);
    return file.readAll();
}

QStringList readLines(const QString& path) {
    return splitLines(QString::fromUtf8(readBytes(path)));
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    // A writable file in a folder the pupil may not write (a shared class folder) has no room
    // for the temporary file beside it: it is then written in place, the one case where a
    // failed write can leave it cut.
    file.setDirectWriteFallback(true);
    // Unbuffered, so a short write (a full disk) shows here and the old file is kept; a
    // buffered write would only fail inside commit(), which may then report success.
    const bool ok = !path.isEmpty() && file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
                    file.write(bytes) == bytes.size() && file.commit();
    if (!ok)
        throw CommandError(QString::fromUtf8(AppTexts::kCannotWrite).arg(path, file.errorString()));
}

void writeLines(const QString& path, const QStringList& lines) {
    writeBytes(path, joinLines(lines));
}

} // namespace TextFiles
