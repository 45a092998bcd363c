#include "app/Startup.h"

#include "app/AppTexts.h"
#include "app/Paths.h"
#include "app/PupilValues.h"
#include "app/TextFiles.h"
#include "app/UserFiles.h"

#include <QDir>
#include <QFileInfo>

namespace {

// jdk.ini beside the executable wins even with an empty first line; without it a JDK
// shipped in a "jdk" folder beside the executable is used, else the system's tools. A system
// install lays the pupil's own values over the administrator's (PupilValues).
void readJdkSettings(Environment& env, QString* notice) {
    // A line that is no path (NUL bytes, not UTF-8) is passed over: the system's tools then
    // stand in for it, and the pupil is told once.
    const PupilValues::JdkValues values = PupilValues::InForce(env);
    *notice = values.notice;
    env.JdkDir = values.jdk;
    env.TerminalProgram = values.terminal;
}

// A name typed relative to the folder the editor was started in must still name that file
// once a build command has entered the source folder, and the data files belong beside it.
QString absoluteFileName(const QString& argument) {
    if (argument.isEmpty() || QDir::isAbsolutePath(argument))
        return argument;
    return QDir::cleanPath(QDir::currentPath() + "/" + argument);
}

} // namespace

StartupFile StartUp(Session& session, const QString& exePath, const QStringList& arguments) {
    Environment& env = session.env;
    EditingState& editing = session.editing;
    env = Environment();
    editing = EditingState();

    env.IdeExePath = exePath;
    editing.ActiveFile = absoluteFileName(arguments.value(1));
    env.IdeDir = Paths::folderOf(env.IdeExePath) + env.DirSep;
    editing.ActiveDir = Paths::folderOf(editing.ActiveFile) + env.DirSep;
    env.VersionText = QString::fromUtf8(AppTexts::kVersion);

    StartupFile result;
    try {
        readJdkSettings(env, &result.notice);
    } catch (const std::exception&) {
        // An unreadable jdk.ini leaves the defaults; the pupil's file still opens.
    }
    if (editing.ActiveFile.isEmpty())
        return result;
    try {
        result.text = TextFiles::readBytes(editing.ActiveFile);
        result.caption = editing.ActiveFile;
    } catch (const std::exception&) {
        // A missing file opens as an empty editor; saving creates it under this name.
    }
    return result;
}

QString PassedOverNotice(const QString& path, const TextFiles::BoundedLines& read,
                         const TextFiles::Bounds& bounds) {
    if (!read.passedOver)
        return {};
    return QString::fromUtf8(AppTexts::kPassedOver)
        .arg(Paths::fileNameOf(path))
        .arg(bounds.maxLineLength)
        .arg(bounds.maxLines)
        .arg(bounds.maxBytes / 1024);
}

std::optional<KeywordFile> ReadKeywordFile(const Environment& env) {
    const bool any = UserFiles::IsPortable(env)
                         ? QFileInfo::exists(UserFiles::SettingToRead(env, "key_java.ini"))
                         : QFileInfo::exists(UserFiles::SettingToRead(env, "key_java.ini")) ||
                               QFileInfo::exists(UserFiles::ConfigFolder() + '/' +
                                                 PupilValues::kWordChangesFile);
    if (!any)
        return std::nullopt;
    const PupilValues::Words read = PupilValues::ReadWords(env);
    return KeywordFile{read.words, read.notice};
}
