#pragma once

#include <QString>

// How a data file of the input/output panel is shown on its page. A program that printed in a
// loop can leave a file of many megabytes; a page holds only its beginning, so showing the
// panel stays quick.
namespace DataFiles {

inline constexpr qint64 kShownBytes = 2 * 1024 * 1024;

struct Page {
    QString text;        // the lines to show, LF between them
    qint64 fileSize = 0; // the whole file's size
    bool cut = false;    // only the beginning is shown; the last line then says so
};

// Reads at most `limit` bytes of the file at path. A longer file is cut after its last line
// end within them (with none, before a character the limit would split), and a last line
// (CutNotice) tells the pupil. Throws CommandError when the file cannot be read.
Page Read(const QString& path, qint64 limit = kShownBytes);

// The last line of a page shown cut.
QString CutNotice(qint64 shownBytes, qint64 fileSize);
// A size for the pupil: "2 МБ", "2,5 МБ", "89 МБ"; never less than the size.
QString SizeText(qint64 bytes);

} // namespace DataFiles
