#pragma once

#include <QString>
#include <QStringList>

// The argument vector that runs `words` inside a terminal emulator window.
QStringList TerminalLaunch(const QString& terminalProgram, const QStringList& words);

// Finds a terminal emulator on PATH, preferring the one of the running desktop. The first
// one found is kept for the detector's life, so later starts do not search again.
class TerminalDetector {
public:
    // Throws CommandError when no known terminal emulator is on PATH.
    QString terminal();

private:
    QString m_found;
};
