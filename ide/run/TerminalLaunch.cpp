#include "run/TerminalLaunch.h"
#include "app/CommandError.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace {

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

} // namespace

TerminalCommandForm TerminalCommandFormOf(const QString& terminalProgram) {
    const QString path = QFileInfo::exists(terminalProgram)
                             ? terminalProgram
                             : QStandardPaths::findExecutable(terminalProgram);
    const QString real = path.isEmpty() ? QString() : QFileInfo(path).canonicalFilePath();
    static const QStringList oneString = {"gnome-terminal", "xfce4-terminal", "mate-terminal",
                                          "lxterminal", "terminator"};
    return oneString.contains(QFileInfo(real).fileName()) ? TerminalCommandForm::OneString
                                                          : TerminalCommandForm::SeparateWords;
}

QString ShellQuoted(const QStringList& words) {
    QStringList quoted;
    for (QString word : words)
        quoted << '\'' + word.replace('\'', QLatin1String("'\\''")) + '\'';
    return quoted.join(' ');
}

QStringList TerminalLaunch(const QString& terminalProgram, const QStringList& words) {
    if (!words.isEmpty() &&
        TerminalCommandFormOf(terminalProgram) == TerminalCommandForm::OneString)
        return {terminalProgram, "-e", ShellQuoted(words)};
    return QStringList{terminalProgram, "-e"} + words;
}

QStringList TerminalLaunchCommandLine(const QString& terminalProgram, const QString& commandLine) {
    return {terminalProgram, "-e", commandLine};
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
    throw CommandError("Could not detect X-Terminal program");
}
