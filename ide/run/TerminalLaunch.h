#pragma once

#include <QString>
#include <QStringList>

// How a terminal emulator reads what follows its "-e".
enum class TerminalCommandForm {
    // A program and its arguments, one argument each (xterm, konsole, rxvt, Debian's
    // *.wrapper scripts): also every emulator we do not know.
    SeparateWords,
    // One string that the emulator cuts into words by shell quoting, without running a shell,
    // and that rejects anything after it (gnome-terminal, xfce4-terminal, mate-terminal,
    // lxterminal, terminator).
    OneString,
};

// Decided by the emulator's real program: the name is looked up as a file or on PATH and
// every symbolic link followed, so x-terminal-emulator counts as the emulator it leads to.
TerminalCommandForm TerminalCommandFormOf(const QString& terminalProgram);

// The words quoted for a POSIX shell's parser, joined by blanks: each in single quotes, a
// single quote inside as '\''.
QString ShellQuoted(const QStringList& words);

// The argument vector that runs `words`, a program and its arguments, inside a terminal
// emulator window: they arrive there as exactly these words whichever way it reads "-e".
QStringList TerminalLaunch(const QString& terminalProgram, const QStringList& words);

// The argument vector that has the emulator read `commandLine` itself, as the one argument
// after "-e", unchanged: its quoting is already the shell's, which every emulator understands
// (a one-string emulator splits it, the others run one word as a program or through the shell).
QStringList TerminalLaunchCommandLine(const QString& terminalProgram, const QString& commandLine);

// Finds a terminal emulator on PATH, preferring the one of the running desktop. The first
// one found is kept for the detector's life, so later starts do not search again.
class TerminalDetector {
public:
    // Throws CommandError when no known terminal emulator is on PATH.
    QString terminal();

private:
    QString m_found;
};
