#pragma once

#include <QString>
#include <QStringList>

// What the editor places so that a program starts without it: the launcher's settings and
// the editor's own desktop entry.
namespace LauncherDeployment {

inline constexpr char kLauncherFile[] = "launcher";   // beside the editor's executable
inline constexpr char kDeployedLauncher[] = "Запуск"; // beside the pupil's program
inline constexpr char kSettingsFile[] = "init.ini";
inline constexpr char kDesktopEntryFile[] = "Ombrel-mini.desktop";

// init.ini: the JDK folder and the main class, which the launcher reads, then a note for
// whoever edits the file by hand.
QStringList LauncherSettingsLines(const QString& jdkDir, const QString& mainClass);

// The editor's desktop entry for the editor in ideDir (ending in "/").
QStringList DesktopEntryLines(const QString& ideDir);

// The desktop icon of a system install, for the editor in ideDir (ending in "/"): it opens a
// .java file dropped on it, offers itself for .java files, and shows as gone (TryExec) once
// the package is removed.
QStringList DesktopIconLines(const QString& ideDir);

// A value of the Exec key that runs exactly the program at path: quoted and escaped when the
// path holds characters the desktop entry format reserves, the path itself otherwise.
QString DesktopExecValue(const QString& path);
// A value of a string key (Path, Icon) that reads back as text.
QString DesktopStringValue(const QString& text);

} // namespace LauncherDeployment
