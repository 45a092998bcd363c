#pragma once

#include "app/Environment.h"
#include "app/TextFiles.h"

#include <QByteArray>
#include <QStringList>
#include <optional>

// What start-up hands to the main window once the environment is filled.
struct StartupFile {
    std::optional<QByteArray> text; // argument 1's bytes, exactly as on disk, when it loaded
    QString caption;                // the window caption; '' keeps "Ombrel-mini"
    QString notice;                 // '' or the line that says jdk.ini was read in part
};

// The largest word list the completion shows at once without a wait, and the bounds of jdk.ini
// (two paths).
inline constexpr TextFiles::Bounds kKeywordBounds{512 * 1024, 2000, 200};
inline constexpr TextFiles::Bounds kJdkSettingsBounds{64 * 1024, 16, 4096, true};

// A line for the pupil that a file was read within bounds only; '' when nothing was passed over.
QString PassedOverNotice(const QString& path, const TextFiles::BoundedLines& read,
                         const TextFiles::Bounds& bounds);

struct KeywordFile {
    QStringList words;
    QString notice; // as PassedOverNotice
};

// Fills the environment and the editing state from jdk.ini (beside the executable, or the
// user's and the administrator's copy for a system install), a "jdk" folder beside it and
// command-line argument 1, and reads that file. A relative argument 1 is made absolute against the
// working folder at start. A file that is missing or unreadable is not an error: ActiveFile keeps
// the name, so a later save creates it.
StartupFile StartUp(Session& session, const QString& exePath, const QStringList& arguments);

// The completion words of key_java.ini (found as UserFiles::SettingToRead says); nullopt when
// there is no such file. An existing file that cannot be read throws CommandError.
std::optional<KeywordFile> ReadKeywordFile(const Environment& env);
