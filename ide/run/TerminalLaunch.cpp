#include "run/TerminalLaunch.h"
#include "app/CommandError.h"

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

QStringList TerminalLaunch(const QString& terminalProgram, const QStringList& words) {
    return QStringList{terminalProgram, "-e"} + words;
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
