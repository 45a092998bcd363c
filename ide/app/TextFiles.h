#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QFile;

// The one way text files are read and written: UTF-8 without byte-order mark, a line feed
// after every line including the last. Reading accepts LF, CR LF and a lone CR.
// Writes go through QSaveFile, so a failed or interrupted write never leaves a truncated
// file behind; only where the folder allows no temporary file is a writable file written in
// place. Failures throw CommandError with a text for the pupil.
namespace TextFiles {

// Splits text into lines; a final line end does not start another line, so "a\n" is one
// line and an empty text none.
QStringList splitLines(const QString& text);
QByteArray joinLines(const QStringList& lines);
// The same bytes with every line ended by LF: CR LF and a lone CR become LF, a last line
// without a line end gets one, an empty text stays empty. No other byte changes, so text
// that is not UTF-8 (a cp1251 file) keeps its bytes.
QByteArray withLineFeeds(const QByteArray& bytes);

// Opens the file for reading; throws CommandError with the pupil's text when it cannot.
void openToRead(QFile& file);
QByteArray readBytes(const QString& path);
QStringList readLines(const QString& path);

void writeBytes(const QString& path, const QByteArray& bytes);
void writeLines(const QString& path, const QStringList& lines);

} // namespace TextFiles
