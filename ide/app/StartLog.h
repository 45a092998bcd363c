#pragma once

#include <QString>

// ~/.local/state/ombrel-mini/log: what went wrong in the last start of the editor, for an
// administrator to read after a pupil says "it did not start" (ombrel-mini --check-setup
// names it). Each start begins it anew; one line per failure, with its time; bounded.
namespace StartLog {

inline constexpr int kMaxLines = 50;
inline constexpr int kMaxLineLength = 300;

// The log's path; '' when the user has no state folder.
QString Path();

// Empties the log and writes the line that says when this start began. Call once, before
// anything that may fail (the display's connection included).
void Begin();

// Adds a line: the text with its line breaks made blanks, cut to kMaxLineLength; past
// kMaxLines nothing more. Never throws: a log that cannot be written is passed over.
void Add(const QString& what);

// Adds Qt's own critical and fatal messages, and its platform plugin's warnings (no display,
// no X server), to the log, then hands each to Qt's usual output.
void CatchQtMessages();

} // namespace StartLog
