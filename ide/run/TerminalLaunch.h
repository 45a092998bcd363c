#pragma once

#include <QString>
#include <QStringList>

// How a terminal emulator reads the command it is to run.
enum class TerminalCommandForm {
    // After "-e", a program and its arguments, one argument each, run without a shell (xterm,
    // konsole, rxvt, urxvt, aterm, wterm): also every emulator we do not know.
    SeparateWords,
    // After "-e", one string that the emulator cuts into words by shell quoting, without
    // running a shell, and that rejects anything after it (xfce4-terminal, mate-terminal,
    // lxterminal, terminator under its own name).
    OneString,
    // After "--", a program and its arguments, one argument each (gnome-terminal, whose "-e"
    // is deprecated).
    WordsAfterDoubleDash,
};

// How one terminal emulator is started so that it runs a command in the foreground: its
// process ends when the command has ended, also when a window of the same emulator is already
// open (several emulators otherwise hand the command to a running server and return at once).
struct TerminalStart {
    QString program;        // what to start: the name given, or the emulator behind a wrapper
    QStringList foreground; // the options that keep it in the foreground
    TerminalCommandForm form = TerminalCommandForm::SeparateWords;
    QStringList font; // the options that give it a font with Cyrillic letters
};

// Decided by the emulator's real program: the name is looked up as a file or on PATH and
// every symbolic link followed, so x-terminal-emulator counts as the emulator it leads to.
// Debian's *.wrapper scripts drop every option they do not translate from xterm's, so the
// emulator beside the wrapper is started instead.
TerminalStart TerminalStartOf(const QString& terminalProgram);

// The words quoted for a POSIX shell's parser, joined by blanks: each in single quotes, a
// single quote inside as '\''.
QString ShellQuoted(const QStringList& words);

// The argument vector that runs `words`, a program and its arguments, inside a terminal
// emulator window in the foreground: they arrive there as exactly these words whichever way
// the emulator reads its command.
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
