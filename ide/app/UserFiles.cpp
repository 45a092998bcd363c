#include "app/UserFiles.h"

#include "app/AppTexts.h"
#include "app/CommandError.h"
#include "app/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace UserFiles {

namespace {

// An absolute folder other than the root: a folder of the user's own can never be "/".
QString usableFolder(const QString& path) {
    if (!QDir::isAbsolutePath(path))
        return {};
    const QString clean = QDir::cleanPath(path);
    return clean == QLatin1String("/") ? QString() : clean;
}

QString xdgBase(const char* variable, const char* underHome) {
    const QString set = usableFolder(qEnvironmentVariable(variable));
    if (!set.isEmpty())
        return set;
    const QString home = HomeFolder();
    return home.isEmpty() ? QString() : home + QLatin1String(underHome);
}

QString inFolder(const QString& base) {
    return base.isEmpty() ? QString() : base + '/' + QLatin1String(kFolderName);
}

} // namespace

QStringList AdminFolders() {
    QStringList folders;
    QString dirs = qEnvironmentVariable("XDG_CONFIG_DIRS");
    if (dirs.isEmpty())
        dirs = QStringLiteral("/etc/xdg");
    for (const QString& dir : dirs.split(':', Qt::SkipEmptyParts)) {
        const QString folder = usableFolder(dir);
        if (!folder.isEmpty())
            folders << folder + '/' + QLatin1String(kFolderName);
    }
    return folders;
}

namespace {

QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Why a folder of the user's own is missing; '' stands for "there is no home to make it in".
QString noFolder(const QString& folder) {
    return folder.isEmpty() ? text(AppTexts::kNoHome) : text(AppTexts::kNoOwnFolder).arg(folder);
}

// The folder of the executable, ending in "/", as start-up derives IdeDir from it.
QString programFolder(const Environment& env) {
    return Paths::folderOf(env.IdeExePath) + env.DirSep;
}

} // namespace

bool IsPortable(const Environment& env) {
    if (QFileInfo::exists(programFolder(env) + kSystemInstallMark))
        return false;
    return ::access(QFile::encodeName(programFolder(env)).constData(), W_OK) == 0;
}

QString HomeFolder() {
    const QString home = usableFolder(qEnvironmentVariable("HOME"));
    if (!home.isEmpty())
        return home;
    const passwd* entry = ::getpwuid(::getuid());
    return entry ? usableFolder(QFile::decodeName(entry->pw_dir)) : QString();
}

QString ConfigFolder() {
    return inFolder(xdgBase("XDG_CONFIG_HOME", "/.config"));
}

QString CacheFolder() {
    return inFolder(xdgBase("XDG_CACHE_HOME", "/.cache"));
}

QString StateFolder() {
    return inFolder(xdgBase("XDG_STATE_HOME", "/.local/state"));
}

QString SharedCacheFolder(const Environment& env) {
    if (IsPortable(env))
        return {};
    const QString set = usableFolder(qEnvironmentVariable("OMBREL_SHARED_CACHE"));
    return set.isEmpty() ? QString::fromLatin1(kSharedCacheFolder) : set;
}

QString DataHome() {
    return xdgBase("XDG_DATA_HOME", "/.local/share");
}

bool MakeOwnFolder(const QString& folder) {
    if (usableFolder(folder).isEmpty())
        return false;
    // A folder inside one of ours (recovery/ in the state folder): that one is the user's alone
    // too, else the names of the files below show to everyone.
    const QString parent = QFileInfo(folder).path();
    if (QFileInfo(parent).fileName() == QLatin1String(kFolderName) ? !MakeOwnFolder(parent)
                                                                   : !QDir().mkpath(parent))
        return false;
    const QByteArray name = QFile::encodeName(folder);
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    // lstat: a link planted under this name by another user is never followed.
    struct stat info {};
    if (::lstat(name.constData(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::getuid())
        return false;
    return (info.st_mode & 077) == 0 || ::chmod(name.constData(), 0700) == 0;
}

QString SettingToRead(const Environment& env, const QString& name) {
    const QString beside = programFolder(env) + name;
    if (IsPortable(env))
        return beside;
    QStringList candidates;
    const QString own = ConfigFolder();
    if (!own.isEmpty())
        candidates << own;
    candidates << AdminFolders();
    for (const QString& folder : candidates) {
        const QString path = folder + '/' + name;
        if (QFileInfo::exists(path))
            return path;
    }
    return beside;
}

QString SettingToWrite(const Environment& env, const QString& name) {
    if (IsPortable(env))
        return programFolder(env) + name;
    const QString own = ConfigFolder();
    if (!MakeOwnFolder(own))
        throw CommandError(noFolder(own));
    return own + '/' + name;
}

QString StarterFolder(const Environment& env) {
    if (IsPortable(env))
        return programFolder(env);
    const QString home = HomeFolder();
    const QString folder = home + QStringLiteral("/Ombrel-mini");
    if (home.isEmpty() || !MakeOwnFolder(folder))
        throw CommandError(noFolder(home.isEmpty() ? QString() : folder));
    return folder + '/';
}

QString DesktopEntryPath(const Environment& env) {
    if (IsPortable(env))
        return programFolder(env) + QStringLiteral("Ombrel-mini.desktop");
    if (HomeFolder().isEmpty())
        throw CommandError(noFolder(QString()));
    const QString folder =
        usableFolder(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    if (folder.isEmpty() || !QDir().mkpath(folder))
        throw CommandError(noFolder(folder));
    return folder + QStringLiteral("/ombrel-mini-icon.desktop");
}

QString ShadowingEntryPath() {
    const QString data = DataHome();
    return data.isEmpty() ? QString() : data + QStringLiteral("/applications/ombrel-mini.desktop");
}

QString MissingFoldersNote() {
    const QString cache = CacheFolder();
    if (cache.isEmpty() || StateFolder().isEmpty())
        return text(AppTexts::kWithoutOwnFolders).arg(noFolder(QString()));
    // The cache is made now, as the error check needs it at once; the recovery folder only
    // with the first copy, which says itself when it cannot be written.
    if (!MakeOwnFolder(cache))
        return text(AppTexts::kWithoutOwnFolders).arg(noFolder(cache));
    return {};
}

} // namespace UserFiles
