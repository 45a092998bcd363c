/*
 * Works out the JDK folder, the terminal and the keyword list in force, and stores what the pupil
 * changed. Reading starts from the first default file found and lays the user's own values over
 * it; saving compares the new values with those same defaults and keeps the differences. Nothing
 * is held between calls, so a save and the next read meet only in the files. A portable folder is
 * checked for first and takes a separate path with whole files. In a system install an old whole
 * file of the user's is deleted only after its replacement is written.
 */
#include "app/PupilValues.h"

#include "app/AppTexts.h"
#include "app/CommandError.h"
#include "app/Paths.h"
#include "app/Startup.h"
#include "app/UserFiles.h"
#include "app/UserSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSettings>

namespace PupilValues {

namespace {

const QString kJdkIni = QStringLiteral("jdk.ini");
const QString kWordsIni = QStringLiteral("key_java.ini");
// The pupil's own JDK values in ombrel-mini.conf.
const QString kOwnJdk = QStringLiteral("jdk.ini/folder");
const QString kOwnTerminal = QStringLiteral("jdk.ini/terminal");

QString programFolder(const Environment& env) {
    return Paths::folderOf(env.IdeExePath) + env.DirSep;
}

// Empty when the user has no settings folder, so that a bare "/name" at the root of the disk is
// never tried.
QString ownFile(const QString& name) {
    const QString own = UserFiles::ConfigFolder();
    return own.isEmpty() ? QString() : own + '/' + name;
}

} // namespace

QString DefaultFile(const Environment& env, const QString& name) {
    // The first folder that has the file wins; copies in later folders and the shipped one are not
    // merged in.
    for (const QString& folder : UserFiles::AdminFolders()) {
        const QString path = folder + '/' + name;
        if (QFileInfo::exists(path))
            return path;
    }
    const QString shipped = programFolder(env) + name;
    return QFileInfo::exists(shipped) ? shipped : QString();
}

namespace {

JdkValues readJdkIni(const QString& path) {
    // value() gives an empty string for a line that is not there, so a file of one line sets the
    // JDK and leaves the terminal empty.
    const TextFiles::BoundedLines read = TextFiles::readBoundedLines(path, kJdkSettingsBounds);
    return {read.lines.value(0), read.lines.value(1),
            PassedOverNotice(path, read, kJdkSettingsBounds)};
}

// Both values stay empty unless a "jdk" folder lies beside the executable.
JdkValues noFile(const Environment& env) {
    JdkValues values;
    if (QFileInfo(programFolder(env) + "jdk").isDir())
        values.jdk = env.IdeDir + "jdk";
    return values;
}

Words readWords(const QString& path) {
    const TextFiles::BoundedLines read = TextFiles::readBoundedLines(path, kKeywordBounds);
    return {read.lines, PassedOverNotice(path, read, kKeywordBounds)};
}

} // namespace

Policy ReadPolicy(const Environment& env) {
    Policy policy;
    if (UserFiles::IsPortable(env))
        return policy;
    for (const QString& folder : UserFiles::AdminFolders()) {
        const QString path = folder + '/' + kPolicyFile;
        if (!QFileInfo(path).isFile())
            continue;
        // The first policy.ini found decides alone, even when it fixes nothing. A key that is
        // missing reads as empty and so leaves its value free.
        const QSettings file(path, QSettings::IniFormat);
        const auto fixed = [&](const char* key) {
            return file.value(QLatin1String(key))
                       .toString()
                       .trimmed()
                       .compare(QLatin1String("fixed"), Qt::CaseInsensitive) == 0;
        };
        policy = {fixed("jdk"), fixed("terminal"), path};
        break;
    }
    return policy;
}

JdkValues Defaults(const Environment& env) {
    const QString path = DefaultFile(env, kJdkIni);
    return path.isEmpty() ? noFile(env) : readJdkIni(path);
}

JdkValues InForce(const Environment& env) {
    if (UserFiles::IsPortable(env)) {
        // An existing jdk.ini counts even with an empty first line; the "jdk" folder is looked for
        // only when the file is missing.
        const QString beside = programFolder(env) + kJdkIni;
        return QFileInfo(beside).isFile() ? readJdkIni(beside) : noFile(env);
    }
    JdkValues values = Defaults(env);
    const Policy policy = ReadPolicy(env);
    // Lays one layer over the values so far. A fixed value keeps what Defaults gave it, whichever
    // layer comes.
    const auto take = [&](const QString& jdk, const QString& terminal) {
        if (!policy.jdkFixed)
            values.jdk = jdk;
        if (!policy.terminalFixed)
            values.terminal = terminal;
    };
    // A whole jdk.ini this version wrote into the user's folder before.
    const QString old = ownFile(kJdkIni);
    // The old file goes under the settings keys: where both name a JDK, the key read below
    // replaces it.
    if (!old.isEmpty() && QFileInfo(old).isFile()) {
        const JdkValues own = readJdkIni(old);
        take(own.jdk, own.terminal);
        if (values.notice.isEmpty())
            values.notice = own.notice;
    }
    const QString settingsFile = UserSettings::File();
    if (!settingsFile.isEmpty()) {
        const QSettings settings(settingsFile, QSettings::IniFormat);
        // The value so far is the fallback, so a missing key changes nothing, while a key stored
        // empty does override the default.
        take(settings.value(kOwnJdk, values.jdk).toString(),
             settings.value(kOwnTerminal, values.terminal).toString());
    }
    return values;
}

void SaveJdk(const Environment& env, const QString& jdk, const QString& terminal) {
    if (UserFiles::IsPortable(env)) {
        TextFiles::writeLines(UserFiles::SettingToWrite(env, kJdkIni), {jdk, terminal});
        return;
    }
    // Made first: the message names the folder when the user has none.
    UserFiles::SettingToWrite(env, kJdkIni);
    const JdkValues defaults = Defaults(env);
    const Policy policy = ReadPolicy(env);
    QSettings settings(UserSettings::File(), QSettings::IniFormat);
    // Dropping a key that equals the default lets a later change of the administrator's through. A
    // fixed value's key is dropped too, so no earlier choice comes back once the policy is lifted.
    const auto keep = [&](const QString& key, const QString& value, const QString& theirs,
                          bool fixed) {
        if (fixed || value == theirs)
            settings.remove(key);
        else
            settings.setValue(key, value);
    };
    keep(kOwnJdk, jdk, defaults.jdk, policy.jdkFixed);
    keep(kOwnTerminal, terminal, defaults.terminal, policy.terminalFixed);
    // QSettings writes lazily; without sync() the status below would not yet show a failed write,
    // and the old jdk.ini would be removed too early.
    settings.sync();
    if (settings.status() != QSettings::NoError)
        throw CommandError(
            QString::fromUtf8(AppTexts::kCannotWrite)
                .arg(settings.fileName(), QString::fromUtf8(AppTexts::kFolderNotWritable)));
    // Its values are the ones above now.
    QFile::remove(ownFile(kJdkIni));
}

Words ReadWords(const Environment& env) {
    if (UserFiles::IsPortable(env))
        return readWords(programFolder(env) + kWordsIni);
    const QString changes = ownFile(kWordChangesFile);
    const QString old = ownFile(kWordsIni);
    // The old whole list counts only while there is no changes file. Should both exist, say when a
    // save was cut short before its removal, the changes win.
    if (!old.isEmpty() && QFileInfo(old).isFile() && !(QFileInfo(changes).isFile()))
        return readWords(old);
    const QString base = DefaultFile(env, kWordsIni);
    if (!QFileInfo(changes).isFile())
        return readWords(base.isEmpty() ? programFolder(env) + kWordsIni : base);
    // Here a missing default is no error: the list starts empty and holds just the pupil's
    // additions.
    Words words = base.isEmpty() ? Words() : readWords(base);
    const Words own = readWords(changes);
    words.words = ApplyWordChanges(words.words, own.words);
    if (words.notice.isEmpty())
        words.notice = own.notice;
    return words;
}

void SaveWords(const Environment& env, const QStringList& entries) {
    if (UserFiles::IsPortable(env)) {
        TextFiles::writeLines(UserFiles::SettingToWrite(env, kWordsIni), entries);
        return;
    }
    const QString base = DefaultFile(env, kWordsIni);
    const QStringList theirs = base.isEmpty() ? QStringList() : readWords(base).words;
    TextFiles::writeLines(UserFiles::SettingToWrite(env, kWordChangesFile),
                          WordChanges(theirs, entries));
    // The changes above carry what it held.
    QFile::remove(ownFile(kWordsIni));
}

// Compares the lists as counted words. Base a, a, b against entries a, b, c: matching leaves one a
// over and finds no c, so the result is "-a", "+c". Order is not compared: a list that was only
// rearranged gives no changes.
QStringList WordChanges(const QStringList& base, const QStringList& entries) {
    QHash<QString, int> left; // base words not yet matched by an entry
    for (const QString& word : base)
        ++left[word];
    QStringList added;
    for (const QString& entry : entries) {
        if (left.value(entry) > 0)
            --left[entry];
        else
            added << '+' + entry;
    }
    QStringList removed;
    // Walks base rather than the hash, whose order is not fixed, so the same edit gives the same
    // lines.
    for (const QString& word : base) {
        if (left.value(word) > 0) {
            --left[word];
            removed << '-' + word;
        }
    }
    return removed + added;
}

QStringList ApplyWordChanges(const QStringList& base, const QStringList& changes) {
    QStringList words = base;
    QStringList added;
    for (const QString& change : changes) {
        // Each deletion takes out the first equal word only, and one that base no longer has does
        // nothing. Additions are gathered apart, so a "-" line cannot remove a word added by a "+"
        // line. Lines with neither sign are passed over.
        if (change.startsWith('-'))
            words.removeOne(change.mid(1));
        else if (change.startsWith('+'))
            added << change.mid(1);
    }
    return words + added;
}

} // namespace PupilValues
