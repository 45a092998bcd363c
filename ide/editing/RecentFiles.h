#pragma once

#include <QString>
#include <QStringList>

// The files the pupil last opened or saved, newest first, kept for the user.
namespace RecentFiles {
inline constexpr int kKept = 10;

// The list with path put first: its older place goes, and only the newest kKept stay.
QStringList WithFile(const QStringList& files, const QString& path);

// Where the list is kept: the user's own settings file (UserSettings), '' when the user has no
// folder for it.
QString StoragePath();

QStringList Load();
// Puts path (made absolute, so that it opens from anywhere) first in the kept list. A list
// that cannot be written is only a convenience lost: nothing fails for it.
void Remember(const QString& path);
} // namespace RecentFiles
