/*
 * Builds the text of the launcher's settings and of two desktop entries; the callers write the
 * files. Both entries pass their paths through the same two helpers: plain string values get
 * string escapes, while Exec values are quoted for the command line first and string-escaped
 * afterwards.
 */
#include "packaging/LauncherDeployment.h"

namespace LauncherDeployment {

// The order matters: the folder has to stay on the first line and the class on the second, as the
// note at the end tells the reader.
QStringList LauncherSettingsLines(const QString& jdkDir, const QString& mainClass) {
    const QString rule(49, '#');
    return {jdkDir,
            mainClass,
            QString(),
            QString(),
            QString(),
            rule,
            QString(),
            QStringLiteral("1 - path jdk/jre"),
            QStringLiteral("2 - main class"),
            QString(),
            rule + ' '};
}

// Goes through the text once, so a backslash added by one escape is not escaped again. A line
// break becomes a backslash and an n, which keeps the value on its single line.
QString DesktopStringValue(const QString& text) {
    QString value;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            value += QStringLiteral("\\\\");
            break;
        case '\n':
            value += QStringLiteral("\\n");
            break;
        case '\t':
            value += QStringLiteral("\\t");
            break;
        case '\r':
            value += QStringLiteral("\\r");
            break;
        default:
            value += c;
        }
    }
    return value;
}

// For /home/a$b/x the dollar sign forces quotes and gets one backslash, which the string escape
// then doubles: "/home/a\\$b/x". A path such as /opt/50%/x needs no quotes and becomes
// /opt/50%%/x.
QString DesktopExecValue(const QString& path) {
    // A desktop launcher splits Exec into words like a shell would and then expands %-codes;
    // a folder with a blank or a "$" would otherwise start some other program, or none.
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    bool quote = false;
    for (const QChar c : path)
        quote = quote || reserved.contains(c);
    QString argument;
    if (quote) {
        argument = '"';
        for (const QChar c : path) {
            // Inside the quotes these four characters still have a meaning and need a backslash; a
            // blank or a semicolon is covered by the quotes alone.
            if (c == '"' || c == '`' || c == '$' || c == '\\')
                argument += '\\';
            argument += c;
        }
        argument += '"';
    } else {
        argument = path;
    }
    // The string escapes are undone before the quoting, so they are applied after it.
    return DesktopStringValue(argument).replace('%', QStringLiteral("%%"));
}

QStringList DesktopEntryLines(const QString& ideDir) {
    const QString icon = DesktopStringValue(ideDir + "Ombrel.png");
    return {QStringLiteral("[Desktop Entry]"),
            QStringLiteral("Name=Ombrel-mini"),
            QStringLiteral("Name[ru]=Ombrel-mini"),
            QStringLiteral("Type=Application"),
            QStringLiteral("NoDisplay=false"),
            "Exec=" + DesktopExecValue(ideDir + "Ombrel-mini"),
            "Icon=" + icon,
            "Icon[ru]=" + icon,
            QStringLiteral("Hidden=false"),
            "Path=" + DesktopStringValue(ideDir),
            QStringLiteral("Terminal=false"),
            QStringLiteral("StartupNotify=false"),
            QStringLiteral("Categories=Application;Development")};
}

QStringList DesktopIconLines(const QString& ideDir) {
    // TryExec and Icon are plain strings and take no quotes, unlike Exec. The %f is added after
    // the escaping, since otherwise its percent sign would be doubled and no file name put in its
    // place.
    const QString program = ideDir + "Ombrel-mini";
    return {QStringLiteral("[Desktop Entry]"),
            QStringLiteral("Type=Application"),
            QStringLiteral("Name=Ombrel-mini"),
            QStringLiteral("GenericName=Java editor"),
            QStringLiteral("GenericName[ru]=Редактор Java"),
            QStringLiteral("Comment=Write, run and check Java programs"),
            QStringLiteral("Comment[ru]=Пишите, запускайте и проверяйте программы на Java"),
            "TryExec=" + DesktopStringValue(program),
            "Exec=" + DesktopExecValue(program) + " %f",
            "Icon=" + DesktopStringValue(ideDir + "Ombrel.png"),
            QStringLiteral("Terminal=false"),
            QStringLiteral("MimeType=text/x-java;"),
            QStringLiteral("Categories=Development;Education;IDE;")};
}

} // namespace LauncherDeployment
