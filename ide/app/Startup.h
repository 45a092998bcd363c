#pragma once

#include "app/Environment.h"

#include <QByteArray>
#include <QStringList>
#include <optional>

// What start-up hands to the main window once the environment is filled.
struct StartupFile {
    std::optional<QByteArray> text; // argument 1's bytes, exactly as on disk, when it loaded
    QString caption;                // the window caption; '' keeps "Ombrel-mini"
};

// Fills the environment and the editing state from jdk.ini (beside the executable, or the
// user's and the administrator's copy for a system install), a "jdk" folder beside it and
// command-line argument 1, and reads that file. A relative argument 1 is made absolute against the
// working folder at start. A file that is missing or unreadable is not an error: ActiveFile keeps
// the name, so a later save creates it.
StartupFile StartUp(Session& session, const QString& exePath, const QStringList& arguments);

// The completion words of key_java.ini (found as UserFiles::SettingToRead says); nullopt when there
// is no such file. An existing file that cannot be read throws CommandError.
std::optional<QStringList> ReadKeywordFile(const Environment& env);
