#pragma once

#include "app/Environment.h"

#include <QString>

// Where each file the editor keeps for its user lives. A portable program folder the user may
// write keeps the settings beside the executable, as it always has. A system install (the
// program folder holds the mark below) or a folder the user cannot write keeps them in the
// user's own XDG folders, reading an administrator's defaults from $XDG_CONFIG_DIRS
// (/etc/xdg) and then the copies shipped in the program folder; neither is ever written.
// Caches and recovery copies are the user's in either mode.
namespace UserFiles {

inline constexpr char kSystemInstallMark[] = "system-install";
inline constexpr char kFolderName[] = "ombrel-mini";
inline constexpr char kSettingsFile[] = "ombrel-mini.conf";

// True when the settings live beside the executable: no mark, and the user may write there.
bool IsPortable(const Environment& env);

// The user's home folder: $HOME, else the password database's entry; '' when neither names
// an absolute folder other than "/", so that nothing is ever made at the root.
QString HomeFolder();

// The XDG base folders with "/ombrel-mini" appended: the variable when it holds an absolute
// path, else its default under the home folder; '' when there is neither.
QString ConfigFolder();
QString CacheFolder();
QString StateFolder();
// $XDG_DATA_HOME itself (~/.local/share), where desktop entries go.
QString DataHome();

// The folder of the checker's start-up caches that the package makes for every user:
// /var/cache/ombrel-mini in a system install ($OMBREL_SHARED_CACHE when set, for tests of an
// unpacked package); '' when portable. Read only: never written by the editor.
inline constexpr char kSharedCacheFolder[] = "/var/cache/ombrel-mini";
QString SharedCacheFolder(const Environment& env);

// Makes folder (and its parents) for this user alone: the last folder is made 0700, or, when
// it exists, must be a real folder owned by this user and is then narrowed to 0700. False
// when it cannot be made or belongs to someone else: such a folder is never used. A parent
// named ombrel-mini (the state folder above recovery/) is made the same way.
bool MakeOwnFolder(const QString& folder);

// Each of $XDG_CONFIG_DIRS (/etc/xdg) with "/ombrel-mini" appended: the administrator's folders.
QStringList AdminFolders();

// The settings file name (jdk.ini, key_java.ini) to read: beside the executable when
// portable; otherwise the first that exists of the user's config folder, the administrator's
// folders and the program folder. A path that does not exist when none has it.
QString SettingToRead(const Environment& env, const QString& name);

// Where name is written, its folder made first; throws CommandError naming the file when the
// user has no folder for it.
QString SettingToWrite(const Environment& env, const QString& name);

// The folder (ending in "/") the starter's first program goes to: the program folder when
// portable, else ~/Ombrel-mini/ made on demand.
QString StarterFolder(const Environment& env);

// The editor's own desktop entry: "Ombrel-mini.desktop" in the program folder when portable,
// else the desktop icon "ombrel-mini-icon.desktop" in the user's desktop folder (XDG's, as
// ~/.config/user-dirs.dirs names it), made on demand: the package's menu entry already starts
// the editor, and a file of its name among the user's applications would hide it.
QString DesktopEntryPath(const Environment& env);

// $XDG_DATA_HOME/applications/ombrel-mini.desktop: the package's entry name among the user's
// own applications, where a file hides the package's entry; '' without a home.
QString ShadowingEntryPath();

// The pupil's own choices beyond the two files above (the name in reports, recent files,
// closing brackets, the tests window's place) are the user's in either mode, never the
// folder's: see UserSettings.

// One line for the message pane when the user has no home for the cache and recovery
// folders, or the cache folder cannot be made (a home the user cannot write); '' otherwise.
QString MissingFoldersNote();

} // namespace UserFiles
