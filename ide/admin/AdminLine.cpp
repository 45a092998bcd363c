/*
 * Answers the administrator's options on the command line and turns each outcome into an exit
 * code. Run compares the first argument with the known options and hands over to one function per
 * command, which takes its wording from AdminTexts and writes to the streams it was given. For the
 * setup check, one Report passes through a row of helpers; each adds its lines, and a single
 * failed line makes the exit code 1. Making the shared cache waits in a QEventLoop, so a
 * QCoreApplication must exist by then.
 */
#include "admin/AdminLine.h"

#include "admin/AdminTexts.h"
#include "app/CommandError.h"
#include "app/Environment.h"
#include "app/JdkTool.h"
#include "app/PupilValues.h"
#include "app/StartLog.h"
#include "app/TempFolders.h"
#include "app/TextFiles.h"
#include "app/UserFiles.h"
#include "check/CheckInput.h"
#include "check/CheckerShare.h"
#include "classroom/ClassCheckLine.h"
#include "judge/Sandbox.h"
#include "run/TerminalLaunch.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace AdminLine {

namespace {

// The literals are Cyrillic, so they are decoded explicitly. Widths and %1 places are then handled
// on characters instead of bytes.
QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Writes UTF-8 whatever the locale says and adds the line feed itself, so callers pass lines
// without one.
void print(std::FILE* to, const QString& line) {
    std::fputs((line + '\n').toUtf8().constData(), to);
}

// The home of the JDK a tool belongs to, its links followed: ".../bin/javac" gives "...".
QString jdkHomeOf(const QString& tool) {
    // canonicalFilePath gives an empty string for a missing file or a dangling link, and the home
    // is then empty too.
    const QString real = QFileInfo(tool).canonicalFilePath();
    return real.isEmpty() ? QString() : QFileInfo(real).dir().filePath(QStringLiteral(".."));
}

// JAVA_VERSION of the JDK's release file ("17.0.13"); '' when it has none.
QString javaVersion(const QString& home) {
    QFile release(QDir(home).filePath(QStringLiteral("release")));
    // The size limit keeps readAll from loading something huge. A missing file has size 0, passes
    // that test and is turned away by open.
    if (release.size() > 64 * 1024 || !release.open(QIODevice::ReadOnly))
        return {};
    // The prefix is 13 characters long with its equals sign, so JAVA_VERSION="17.0.13" leaves the
    // quoted number, and removing the quotes gives 17.0.13. Including the sign also keeps longer
    // keys such as JAVA_VERSION_DATE from matching.
    for (const QByteArray& line : release.readAll().split('\n'))
        if (line.startsWith("JAVA_VERSION="))
            return QString::fromUtf8(line.mid(13).trimmed()).remove(QLatin1Char('"'));
    return {};
}

// One string serves both outcomes: --version prints it as it is, while --check-setup looks at ok
// to place it as the value or as the problem.
struct Jdk {
    bool ok = false;
    QString shown; // the folder and version, or why there is none
};

Jdk findJdk(const Environment& env) {
    const QString javac = JdkToolPath(env, env.JavacTool);
    if (!QFileInfo(javac).isExecutable())
        return {false, text(AdminTexts::kNoJavac).arg(javac)};
    // jdkHomeOf leaves "bin/.." at the end of the path; cleanPath folds that away before the
    // folder is shown.
    const QString home = QDir::cleanPath(jdkHomeOf(javac));
    const QString version = javaVersion(home);
    // Both values go into one arg call, so a percent sign and digit inside the folder name are not
    // taken for a place to fill.
    return {true, text(AdminTexts::kJdkFound)
                      .arg(home, version.isEmpty() ? text(AdminTexts::kUnknownVersion) : version)};
}

QString sandbox() {
    return Sandbox::Works() ? text(AdminTexts::kSandboxYes).arg(Sandbox::Program())
                            : text(AdminTexts::kSandboxNo);
}

// Returns 0 even without a JDK: the reason is then part of the printed line, and judging the setup
// is left to checkSetup.
int version(const Environment& env, std::FILE* out) {
    print(out, text(AdminTexts::kVersionLine));
    const Jdk jdk = findJdk(env);
    print(out, text(AdminTexts::kJdkLine).arg(jdk.shown));
    print(out, text(AdminTexts::kSandboxLine).arg(sandbox()));
    return 0;
}

// The meaning in lines of at most kWidth characters, the later ones indented to the column.
constexpr int kWidth = 79;
// Fills each line greedily. The caller has already printed column characters, so they count on the
// first line as well.
QString wrapped(const QString& meaning, int column) {
    QString shown, line;
    for (const QString& word : meaning.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // With column 31 and 40 characters in the line, a word of 7 makes 31 + 40 + 1 + 7 = 79 and
        // stays; a word of 8 makes 80 and moves down. The isEmpty test lets a word longer than the
        // room stand whole on its line without an empty one before it.
        if (!line.isEmpty() && column + line.size() + 1 + word.size() > kWidth) {
            shown += line + '\n' + QString(column, QLatin1Char(' '));
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    return shown + line + '\n';
}

int help(std::FILE* out) {
    QString shown = text(AdminTexts::kUsage);
    // First pass finds the longest name, second prints. Two blanks before the name and two after
    // it put the meanings at width + 4: the longest name has 27 characters, so they start after
    // column 31 and have 48 left.
    int width = 0;
    for (const AdminTexts::Option& option : AdminTexts::kOptions)
        width = std::max(width, int(text(option.name).size()));
    for (const AdminTexts::Option& option : AdminTexts::kOptions)
        shown += "  " + text(option.name).leftJustified(width + 2) +
                 wrapped(text(option.meaning), width + 4);
    std::fputs((shown + text(AdminTexts::kExitCodes)).toUtf8().constData(), out);
    return 0;
}

// One line of --check-setup; false when it is not OK.
struct Report {
    std::FILE* out;
    // Starts true and can only fall to false, so a later good line doesn't hide an earlier
    // failure.
    bool ok = true;
    // The verdict's wording and its weight are separate, so an optional thing can say "no" and
    // still pass fine as true.
    void line(const char* what, const QString& value, const QString& verdict, bool fine) {
        print(out, text(AdminTexts::kCheckLine).arg(text(what), value, verdict));
        ok = ok && fine;
    }
    // The shorter form for required things: an empty problem prints OK, any other text is the
    // verdict and fails the report.
    void line(const char* what, const QString& value, const QString& problem = QString()) {
        line(what, value, problem.isEmpty() ? text(AdminTexts::kOk) : problem, problem.isEmpty());
    }
};

// Which copy of a settings file a start reads (a system install: the administrator's, under
// the pupil's own values), and whether it can be read.
void settingsFile(Report& report, const char* what, const Environment& env, const char* name,
                  const char* missing) {
    const bool portable = UserFiles::IsPortable(env);
    const QString path = portable ? UserFiles::SettingToRead(env, text(name))
                                  : PupilValues::DefaultFile(env, text(name));
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        // No file is not a failure: the text for it goes in as the value and the verdict stays OK.
        report.line(what, text(missing));
        return;
    }
    const char* from =
        portable || path.startsWith(env.IdeDir) ? AdminTexts::kFromProgram : AdminTexts::kFromAdmin;
    QString problem;
    try {
        // Existing doesn't mean readable, so the file is really read and the bytes dropped; a
        // CommandError becomes the line's problem and fails the check.
        TextFiles::readBytes(path);
    } catch (const CommandError& error) {
        problem = text(AdminTexts::kUnreadable).arg(error.text());
    }
    report.line(what, text(from).arg(path), problem);
}

// The values of the user's own that lie over the administrator's, and what policy.ini fixes.
void ownValues(Report& report, const Environment& env) {
    // May be empty, so each use below tests it first; otherwise '/' + name would look in the root
    // folder.
    const QString own = UserFiles::ConfigFolder();
    QStringList parts;
    const auto file = [&](const char* name, const char* shown) {
        if (!own.isEmpty() && QFileInfo::exists(own + '/' + name))
            parts << text(shown).arg(own + '/' + name);
    };
    file("jdk.ini", AdminTexts::kOldJdkIni);
    const QString settings = own + '/' + UserFiles::kSettingsFile;
    if (!own.isEmpty() && QFileInfo::exists(settings)) {
        // In the INI format the part before the slash is the section, so these keys are folder and
        // terminal under [jdk.ini].
        const QSettings values(settings, QSettings::IniFormat);
        QStringList keys;
        if (values.contains(QStringLiteral("jdk.ini/folder")))
            keys << text(AdminTexts::kOwnJdk);
        if (values.contains(QStringLiteral("jdk.ini/terminal")))
            keys << text(AdminTexts::kOwnTerminal);
        if (!keys.isEmpty())
            parts << text(AdminTexts::kOwnKeys).arg(settings, keys.join(QStringLiteral(", ")));
    }
    file(PupilValues::kWordChangesFile, AdminTexts::kOwnWords);
    file("key_java.ini", AdminTexts::kOldWords);
    // Own values and the policy are information: both lines pass no problem and leave the exit
    // code alone.
    report.line(AdminTexts::kOwnValues, parts.isEmpty() ? text(AdminTexts::kNoOwnValues)
                                                        : parts.join(QStringLiteral("; ")));
    const PupilValues::Policy policy = PupilValues::ReadPolicy(env);
    QStringList fixed;
    if (policy.jdkFixed)
        fixed << text(AdminTexts::kOwnJdk);
    if (policy.terminalFixed)
        fixed << text(AdminTexts::kOwnTerminal);
    report.line(AdminTexts::kPolicy,
                policy.file.isEmpty()
                    ? text(AdminTexts::kNoPolicy)
                    : text(AdminTexts::kPolicyFixes)
                          .arg(policy.file, fixed.isEmpty() ? text(AdminTexts::kNothingFixed)
                                                            : fixed.join(QStringLiteral(", "))));
}

void terminal(Report& report, const Environment& env) {
    if (!env.TerminalProgram.isEmpty()) {
        // The setting may carry arguments; only the word before the first blank is looked up, so
        // "xterm -e" is searched as "xterm".
        const QString program = env.TerminalProgram.section(QLatin1Char(' '), 0, 0);
        const bool found = !QStandardPaths::findExecutable(program).isEmpty();
        report.line(AdminTexts::kTerminal, env.TerminalProgram,
                    found ? QString() : text(AdminTexts::kTerminalMissing).arg(program));
        return;
    }
    // With no terminal set, the detector chooses one. Its exception means there is none, which
    // fails the check.
    try {
        TerminalDetector detector;
        report.line(AdminTexts::kTerminal, detector.terminal());
    } catch (const std::exception&) {
        report.line(AdminTexts::kTerminal, QString(), text(AdminTexts::kNoTerminal));
    }
}

// A folder of the user's own is usable when it is theirs and closed to others, or can be made.
QString ownFolderProblem(const QString& folder) {
    if (folder.isEmpty())
        return text(AdminTexts::kNoHomeFolder);
    // lstat doesn't follow links, so a link standing in the folder's place is reported even when
    // it leads to a folder of the user's own.
    struct stat info {};
    if (::lstat(QFile::encodeName(folder).constData(), &info) != 0)
        return {}; // made at the first start
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
        return text(AdminTexts::kNotOwnFolder).arg(folder);
    return {};
}

void sharedCache(Report& report, const Environment& env) {
    const QString folder = UserFiles::SharedCacheFolder(env);
    if (folder.isEmpty()) {
        report.line(AdminTexts::kSharedCache, text(AdminTexts::kNoSharedFolder),
                    text(AdminTexts::kOk), true);
        return;
    }
    const QString java = JdkToolPath(env, env.JavaTool);
    const QString archive = CheckerShare::ArchivePath(folder, java, CheckerJar(env));
    // The archive's path depends on the java and the jar, so one made for another JDK doesn't
    // count here. Its absence passes fine as true, because the check works without a shared one.
    if (archive.isEmpty() || !QFileInfo::exists(archive))
        report.line(AdminTexts::kSharedCache, folder,
                    text(AdminTexts::kOptionalNo).arg(text(AdminTexts::kNoSharedCache).arg(java)),
                    true);
    else
        report.line(AdminTexts::kSharedCache, archive);
}

int checkSetup(const Environment& env, std::FILE* out) {
    // Only out is given; ok keeps its initial true.
    Report report{out};
    const bool portable = UserFiles::IsPortable(env);
    report.line(AdminTexts::kModePortable,
                text(portable ? AdminTexts::kPortable : AdminTexts::kSystem).arg(env.IdeDir));
    settingsFile(report, AdminTexts::kJdkSettings, env, "jdk.ini", AdminTexts::kNoSettingsFile);
    settingsFile(report, AdminTexts::kKeywords, env, "key_java.ini", AdminTexts::kNoFile);
    // A portable copy keeps its settings beside the program, so there is no layer of the user's
    // own to list.
    if (!portable)
        ownValues(report, env);
    const Jdk jdk = findJdk(env);
    report.line(AdminTexts::kJdk, jdk.ok ? jdk.shown : QString(), jdk.ok ? QString() : jdk.shown);
    terminal(report, env);
    if (Sandbox::Works())
        report.line(AdminTexts::kSandbox, Sandbox::Program());
    else
        report.line(AdminTexts::kSandbox, QString(),
                    text(AdminTexts::kOptionalNo).arg(text(AdminTexts::kSandboxNo)), true);
    sharedCache(report, env);
    QString problem;
    QStringList folders;
    // All three folders are shown, but only the first problem found is kept for the verdict.
    for (const QString& folder :
         {UserFiles::ConfigFolder(), UserFiles::CacheFolder(), UserFiles::StateFolder()}) {
        folders << folder;
        if (problem.isEmpty())
            problem = ownFolderProblem(folder);
    }
    report.line(AdminTexts::kOwnFolders, folders.join(QStringLiteral(", ")), problem);
    const QString log = StartLog::Path();
    QFile logFile(log);
    // Lines are counted by their line feeds. A log that can't be opened is reported as not there
    // yet, with verdict OK.
    if (logFile.open(QIODevice::ReadOnly))
        report.line(AdminTexts::kLog,
                    text(AdminTexts::kLogLines).arg(log).arg(logFile.readAll().count('\n')));
    else
        report.line(AdminTexts::kLog, text(AdminTexts::kNoLog).arg(log));
    return report.ok ? 0 : 1;
}

// Made as root by the package's scripts: the checker's archive for Debian's default JDK, in
// the folder every user's editor looks into first.
int makeSharedCache(const QStringList& arguments, const Environment& env, std::FILE* out,
                    std::FILE* err) {
    const QString folder = UserFiles::SharedCacheFolder(env);
    QString java = arguments.value(0);
    if (java.isEmpty()) {
        const QString debianDefault = QStringLiteral("/usr/lib/jvm/default-java/bin/java");
        java = QFileInfo(debianDefault).isExecutable() ? debianDefault
                                                       : QStandardPaths::findExecutable("java");
    }
    const QString jar = CheckerJar(env);
    const QString archive =
        folder.isEmpty() ? QString() : CheckerShare::ArchivePath(folder, java, jar);
    const QString why = folder.isEmpty()    ? text(AdminTexts::kNotSystemInstall)
                        : archive.isEmpty() ? text(AdminTexts::kNoJava)
                                            : QString();
    // The order matters: mkpath runs only when there is no reason to stop, so it is never given an
    // empty folder. It also succeeds when the folder already exists.
    if (!why.isEmpty() || !QDir().mkpath(folder)) {
        print(err, text(AdminTexts::kCacheNotMade).arg(folder, why));
        return 1;
    }
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    // Its name changes with the JDK's build and the jar: one there already is the one to make
    // (the same dpkg run may configure the package and then trigger it for the JDK it brought).
    if (QFileInfo::exists(archive)) {
        print(out, text(AdminTexts::kCacheMade).arg(archive));
        return 0;
    }
    CheckerShareMaker maker;
    bool ok = false;
    QEventLoop loop;
    // Connected before make starts the work. The lambda writes to locals by reference, which holds
    // because exec keeps this function on the stack until finished arrives.
    QObject::connect(&maker, &CheckerShareMaker::finished, &loop, [&](bool made) {
        ok = made;
        loop.quit();
    });
    maker.make(java, CheckerArguments(jar), archive);
    loop.exec();
    if (!ok) {
        print(err, text(AdminTexts::kCacheNotMade).arg(folder, text(AdminTexts::kMakerFailed)));
        return 1;
    }
    // Read by every user's checker, written by nobody but the package.
    ::chmod(QFile::encodeName(archive).constData(), 0644);
    print(out, text(AdminTexts::kCacheMade).arg(archive));
    return 0;
}

} // namespace

// Needs a non-null argument. The class check's option is left to its own code; any other word
// starting with "--", a misspelt one included, goes to Run and gets an error message instead of
// being opened as a file.
bool Handles(const char* argument) {
    return std::strncmp(argument, "--", 2) == 0 &&
           std::strcmp(argument, ClassCheckLine::kOption) != 0;
}

int Run(const QStringList& arguments, const Environment& env, std::FILE* out, std::FILE* err) {
    // An empty list gives an empty option, which matches nothing and ends at the unknown-option
    // message with code 1.
    const QString option = arguments.value(0);
    if (option == QLatin1String(kHelp))
        return help(out);
    if (option == QLatin1String(kVersion))
        return version(env, out);
    if (option == QLatin1String(kCheckSetup))
        return checkSetup(env, out);
    if (option == QLatin1String(kCleanTemp)) {
        // Cleaning reports nothing and returns 0 whatever was or wasn't there to remove.
        TempFolders::RemoveLeftByStoppedEditors(QDir::tempPath());
        TempFolders::RemovePerfDataLeft(QDir::tempPath());
        return 0;
    }
    if (option == QLatin1String(kMakeSharedCache))
        return makeSharedCache(arguments.mid(1), env, out, err);
    print(err, text(AdminTexts::kUnknownOption).arg(option));
    return 1;
}

} // namespace AdminLine
