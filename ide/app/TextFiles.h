#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The one way text files are read and written: UTF-8 without byte-order mark, a line feed
// after every line including the last. Reading accepts LF, CR LF and a lone CR.
// Writes go through QSaveFile, so a failed or interrupted write never leaves a truncated
// file behind. Failures throw CommandError with a text for the pupil.
namespace TextFiles {

// Splits text into lines; a final line end does not start another line, so "a\n" is one
// line and an empty text none.
QStringList splitLines(const QString& text);
QByteArray joinLines(const QStringList& lines);

QByteArray readBytes(const QString& path);
QStringList readLines(const QString& path);

void writeBytes(const QString& path, const QByteArray& bytes);
void writeLines(const QString& path, const QStringList& lines);

} // namespace TextFiles
