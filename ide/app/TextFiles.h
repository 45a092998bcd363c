#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The one way text files are read and written: UTF-8 without byte-order mark, a line feed
// after every line including the last. Reading accepts LF, CR LF and a lone CR.
//
// Folders come from outside (a task a teacher received), so neither reads nor writes trust
// what stands at a name: only regular files are read (a pipe or a device would hang the
// window, a socket or a folder means nothing), and a write never goes through a symbolic link.
// Failures throw CommandError with a text for the pupil that names the cause in Russian.
namespace TextFiles {

// Splits text into lines; a final line end does not start another line, so "a\n" is one
// line and an empty text none.
QStringList splitLines(const QString& text);
QByteArray joinLines(const QStringList& lines);
// The same bytes with every line ended by LF: CR LF and a lone CR become LF, a last line
// without a line end gets one, an empty text stays empty. No other byte changes, so text
// that is not UTF-8 (a cp1251 file) keeps its bytes.
QByteArray withLineFeeds(const QByteArray& bytes);

// True when path (links followed) is a regular file; a pipe, device, socket or folder is not.
bool isRegularFile(const QString& path);

// The whole of a regular file (links followed: the pupil's own file may be one). A file
// larger than maxBytes, when given, is refused with the pupil's text.
QByteArray readBytes(const QString& path, qint64 maxBytes = -1);
QStringList readLines(const QString& path, qint64 maxBytes = -1);
// At most maxBytes from the start of a regular file, for a pane that shows only the start;
// fileSize, when given, gets the whole file's size.
QByteArray readStart(const QString& path, qint64 maxBytes, qint64* fileSize = nullptr);

// A settings or word list file read with bounds: at most maxBytes, maxLines lines of at most
// maxLineLength characters, each valid UTF-8 without control characters (a tab aside).
// Whatever breaks a bound is passed over, and passedOver says that something was; with
// keepPlaces a line passed over stays as an empty one, so the lines after it keep their place.
struct Bounds {
    qint64 maxBytes;
    int maxLines;
    int maxLineLength;
    bool keepPlaces = false;
};
struct BoundedLines {
    QStringList lines;
    bool passedOver = false;
};
BoundedLines readBoundedLines(const QString& path, const Bounds& bounds);

// How a write sets the file's mode: an existing regular file keeps its own (a new one gets
// the usual rw-r--r-- less the umask), or rwxr-xr-x for a script the terminal runs.
enum class Mode { Keep, Executable };

// Writes a whole new file beside the old one and renames it over the name, so a failed write
// never leaves a cut file and a symbolic link at the name is replaced by the regular file,
// never written through. Only where the folder allows no new file (a shared folder whose file
// the pupil may write) is the file written in place: never through a link (refused), with a
// copy of its old bytes in the recovery folder while it is written, the space taken first and
// the old bytes put back when the write cannot be made whole.
void writeBytes(const QString& path, const QByteArray& bytes, Mode mode = Mode::Keep);
void writeLines(const QString& path, const QStringList& lines, Mode mode = Mode::Keep);

// Copies a regular file's bytes to a new file at to, as writeBytes writes one (beside, then
// renamed over the name), a piece at a time: a file of any size takes a megabyte of memory.
// Refused where the folder takes no new file.
void copyBytes(const QString& from, const QString& to);

// Makes a file rwxr-xr-x without following a link at its name (refused).
void makeExecutable(const QString& path);

} // namespace TextFiles
