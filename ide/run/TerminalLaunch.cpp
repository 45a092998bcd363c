#include "run/TerminalLaunch.h"
#include "app/CommandError.h"
#include "run/BuildTexts.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// KDE is matched as a substring, while the others must equal the whole lowercased name; an unset
// or different session gives no names, which leaves only the fallbacks.
QStringList desktopTerminals() {
    const QString session = qEnvironmentVariable("DESKTOP_SESSION").toLower();
    if (session.contains("kde"))
        return {"konsole"};
    if (session == "gnome")
        return {"gnome-terminal"};
    if (session == "windowmaker")
        return {"aterm", "wterm"};
    if (session == "xfce")
        return {"xfce4-terminal"};
    return {};
}

struct Emulator {
    const char* name;
    // Keeps the emulator's own process running as long as its window, which
    // ProcessObject::startAndWait depends on to wait for the command.
    const char* foreground;
    TerminalCommandForm form;
};

// Each option was checked against the emulator's own --help.
const Emulator kEmulators[] = {
    {"gnome-terminal", "--wait", TerminalCommandForm::WordsAfterDoubleDash},
    {"xfce4-terminal", "--disable-server", TerminalCommandForm::OneString},
    {"mate-terminal", "--disable-factory", TerminalCommandForm::OneString},
    {"lxterminal", "--no-remote", TerminalCommandForm::OneString},
    {"terminator", "-u", TerminalCommandForm::OneString},
    {"konsole", "--nofork", TerminalCommandForm::SeparateWords},
};

// xterm and Debian's scripts that start it pass xterm's options on. Its own default is X's
// bitmap "fixed" font, which a machine without xfonts-base lacks, and then the Russian output
// of the pupil's program and the script's banners are blank; an outline font through
// fontconfig is always there, as the package depends on fonts-liberation.
bool isXterm(const QString& name) {
    for (const char* xterm : {"xterm", "uxterm", "lxterm", "koi8rxterm"})
        if (name == QLatin1String(xterm))
            return true;
    return false;
}

const Emulator* emulatorNamed(const QString& name) {
    for (const Emulator& emulator : kEmulators)
        if (name == QLatin1String(emulator.name))
            return &emulator;
    return nullptr;
}

} // namespace

TerminalStart TerminalStartOf(const QString& terminalProgram) {
    const QString path = QFileInfo::exists(terminalProgram)
                             ? terminalProgram
                             : QStandardPaths::findExecutable(terminalProgram);
    const QFileInfo real(path.isEmpty() ? QString() : QFileInfo(path).canonicalFilePath());
    TerminalStart start{terminalProgram, {}, TerminalCommandForm::SeparateWords, {}};
    QString name = real.fileName();
    const QLatin1String wrapperSuffix(".wrapper");
    if (name.endsWith(wrapperSuffix)) {
        name.chop(wrapperSuffix.size());
        const QString emulator = real.dir().filePath(name);
        if (!emulatorNamed(name) || !QFileInfo(emulator).isExecutable())
            return start; // a wrapper of its own kind takes xterm's separate words
        start.program = emulator;
    }
    if (isXterm(name))
        start.font = QStringList{"-fa", "Liberation Mono", "-fs", "12"};
    const Emulator* emulator = emulatorNamed(name);
    if (!emulator)
        return start;
    start.foreground = QStringList{QLatin1String(emulator->foreground)};
    start.form = emulator->form;
    // terminator reads the name it was started under: as x-terminal-emulator its "-e" takes
    // the rest of the command line as separate words.
    if (name == QLatin1String("terminator") &&
        QFileInfo(start.program).fileName() == QLatin1String("x-terminal-emulator"))
        start.form = TerminalCommandForm::SeparateWords;
    return start;
}

QString ShellQuoted(const QStringList& words) {
    QStringList quoted;
    // Within single quotes the shell takes everything but the quote itself literally, so a quote
    // closes the string, adds an escaped one and reopens it: it's becomes 'it'\''s'.
    for (QString word : words)
        quoted << '\'' + word.replace('\'', QLatin1String("'\\''")) + '\'';
    return quoted.join(' ');
}

QStringList TerminalLaunch(const QString& terminalProgram, const QStringList& words) {
    const TerminalStart start = TerminalStartOf(terminalProgram);
    const QStringList vector = QStringList{start.program} + start.font + start.foreground;
    switch (start.form) {
    case TerminalCommandForm::WordsAfterDoubleDash:
        return words.isEmpty() ? vector : vector + QStringList{"--"} + words;
    case TerminalCommandForm::OneString:
        if (!words.isEmpty())
            return vector + QStringList{"-e", ShellQuoted(words)};
        break;
    case TerminalCommandForm::SeparateWords:
        break;
    }
    return vector + QStringList{"-e"} + words;
}

QString TerminalDetector::terminal() {
    if (!m_found.isEmpty())
        return m_found;
    const QStringList fallbacks = {"x-terminal-emulator", "xterm", "aterm", "wterm", "rxvt",
                                   "xfce4-terminal"};
    for (const QString& name : desktopTerminals() + fallbacks) {
        if (!QStandardPaths::findExecutable(name).isEmpty()) {
            m_found = name;
            return m_found;
        }
    }
    throw CommandError(QString::fromUtf8(BuildTexts::kNoTerminal));
}
