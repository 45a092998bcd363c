/*
 * Turns a problem package into a task folder in the user's cache. Resolve tells what was chosen,
 * unpacks a zip, reads the package and hands it to Materialize, which copies the tests, settles
 * the limits, groups and way of judging, and writes the settings and the statement last. The order
 * matters: the time is measured on the copied tests, and the notes gathered on the way are printed
 * in the statement. A validator that does not compile ends the work with CommandError, while a
 * solution that cannot be timed just leaves a default limit.
 */
#include "task/PackageTask.h"

#include "app/CommandError.h"
#include "app/JdkTool.h"
#include "app/TextFiles.h"
#include "app/UserFiles.h"
#include "judge/ProgramRun.h"
#include "judge/PublicClass.h"
#include "judge/TaskChecker.h"
#include "judge/ValidatorFlags.h"
#include "task/PackageArchive.h"
#include "task/PackageValidatorSource.h"
#include "task/TaskFolder.h"
#include "task/TaskTexts.h"
#include "task/ToolProcess.h"

#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Limits read from a package are brought into these ranges. The upper time bound is also the limit
// for each run of the accepted solution while its time is measured.
constexpr int kMinTimeMs = 100, kMaxTimeMs = 60000;
constexpr int kMinMemoryMb = 16, kMaxMemoryMb = 4096;
constexpr qint64 kStatementBytes = 4 * 1024 * 1024;
// Cuts only what the statement shows of a sample: the test file itself is copied whole.
constexpr qint64 kSampleShownBytes = 4096;

// Runs a compiler or another tool of ours to its end; throws with what it said.
void runTool(const QString& program, const QStringList& arguments, const QString& folder) {
    // An empty answer from Run means success. MeasuredTimeMs catches this error, so there the
    // validator's wording never reaches the user.
    if (const QString why = ToolProcess::Run(program, arguments, folder, 0, 1500); !why.isEmpty())
        throw CommandError(text(TaskTexts::kValidatorNotCompiled).arg(why));
}

// The class a Java source declares public, else its file's name.
QString javaClassOf(const QString& source) {
    // javac demands that a public class sit in a file of its own name, so the name found here also
    // names the copy that MeasuredTimeMs compiles.
    const QString name = PublicClassName(TextFiles::readStart(source, 1024 * 1024));
    return name.isEmpty() ? QFileInfo(source).completeBaseName() : name;
}

QString name(const ProblemPackage& p) {
    return p.name.isEmpty() ? QFileInfo(p.folder).fileName() : p.name;
}

void copyFile(const QString& from, const QString& to) {
    // The target may be left from an earlier opening of the same package, so it is removed before
    // the copy is made.
    QFile::remove(to);
    TextFiles::copyBytes(from, to);
}

QString testNumber(int index, int count) {
    // Zero padding keeps the order by name equal to the order by number. Of 9 tests, index 0 gives
    // "01"; of 120 tests, index 4 gives "005".
    return QStringLiteral("%1").arg(index + 1, std::max(2, int(QString::number(count).size())), 10,
                                    QLatin1Char('0'));
}

// The file an accepted solution or our checker takes from the package's validator folder:
// the checker of ours an exported package carries, found through our adapter.
QString ownChecker(const ProblemPackage& p) {
    // Each failed check returns an empty string, which sends Materialize on to compiling the
    // validator as a foreign one. A found checker is used directly, without going through the
    // adapter and a bridge.
    if (p.validatorLanguage != ValidatorLanguage::Java)
        return {};
    const QString adapter =
        p.validatorFolder + QLatin1Char('/') + QLatin1String(PackageValidatorSource::kAdapterFile);
    if (!QFileInfo(adapter).isFile())
        return {};
    const QString content = QString::fromUtf8(TextFiles::readStart(adapter, 64 * 1024));
    // Matches the constant that PackageValidatorSource::Adapter writes. The pattern admits no dots
    // or slashes, so the captured name cannot point into another folder.
    static const QRegularExpression checker(QStringLiteral("CHECKER = \"([A-Za-z_][\\w]*)\""));
    const QRegularExpressionMatch m = checker.match(content);
    if (!content.contains(QLatin1String(PackageValidatorSource::kAdapterMark)) || !m.hasMatch())
        return {};
    const QString source =
        p.validatorFolder + QLatin1Char('/') + m.captured(1) + QStringLiteral(".java");
    return QFileInfo(source).isFile() && !QFileInfo(source).isSymLink() &&
                   TaskFolders::StaysInside(p.folder, source)
               ? source
               : QString();
}

// Compiles the package's validator once into the folder of files our checker brings along
// (TaskChecker::FilesFolder); the command that runs it, its paths relative to that folder.
QStringList prepareValidator(const ProblemPackage& p, const QString& target,
                             const PackageTools& tools) {
    // Starts from an empty folder, or classes and sources of the package's earlier state would mix
    // with the new ones.
    QDir(target).removeRecursively();
    QDir().mkpath(target);
    // Takes only the files lying directly in the validator's folder, each below 16 MiB (16 << 20 =
    // 16777216 bytes). Symbolic links are passed over, and so are files that lead out of the
    // package.
    for (const QFileInfo& f :
         QDir(p.validatorFolder).entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name))
        if (TaskFolders::StaysInside(p.folder, f.absoluteFilePath()) && f.size() < 16 << 20)
            copyFile(f.absoluteFilePath(), target + QLatin1Char('/') + f.fileName());
    const QString inFiles = QLatin1String(PackageValidatorSource::kFilesWord);
    QStringList sources;
    // The copies are compiled, not the package's own files, so the package folder gets no build
    // output.
    for (const QString& s : p.validatorSources)
        sources << target + QLatin1Char('/') + QFileInfo(s).fileName();
    switch (p.validatorLanguage) {
    case ValidatorLanguage::Cpp: {
        runTool(tools.cpp,
                QStringList{QStringLiteral("-O2"), QStringLiteral("-std=gnu++17"),
                            QStringLiteral("-o"), target + QStringLiteral("/validator")} +
                    sources,
                target);
        return {inFiles + QStringLiteral("validator")};
    }
    case ValidatorLanguage::Python: {
        // The first source is the fallback. If several mention __main__, the last of them is the
        // one run.
        QString main = sources.first();
        for (const QString& s : std::as_const(sources))
            if (QString::fromUtf8(TextFiles::readStart(s, 1024 * 1024))
                    .contains(QLatin1String("__main__")))
                main = s;
        return {tools.python, inFiles + QFileInfo(main).fileName()};
    }
    case ValidatorLanguage::Java: {
        const QString classes = target + QStringLiteral("/classes");
        QDir().mkpath(classes);
        runTool(tools.javac,
                QStringList{QStringLiteral("-encoding"), QStringLiteral("UTF-8"),
                            QStringLiteral("-d"), classes} +
                    sources,
                target);
        // Chosen as for Python: the last source with a main method wins, else the first. The text
        // is searched as written, so "static  void main" with two spaces is not recognised.
        QString main = javaClassOf(sources.first());
        for (const QString& s : std::as_const(sources))
            if (QString::fromUtf8(TextFiles::readStart(s, 1024 * 1024))
                    .contains(QLatin1String("static void main")))
                main = javaClassOf(s);
        // The first word stands for the java program and is replaced when the bridge runs, by the
        // java of the JDK running the bridge. No path of this machine's JDK is written into the
        // source.
        return {QString::fromLatin1(PackageValidatorSource::kJavaWord), QStringLiteral("-cp"),
                inFiles + QStringLiteral("classes"), main};
    }
    case ValidatorLanguage::None:
        break;
    }
    throw CommandError(text(TaskTexts::kValidatorUnknown).arg(p.validatorFolder));
}

// Besides building the text it copies the files lying beside a Markdown statement into folder, so
// calling it changes the disk.
QString statementText(const ProblemPackage& p, const QStringList& notes, const QString& folder) {
    QString out = QStringLiteral("# ") + name(p) + QStringLiteral("\n\n");
    for (const QString& note : notes)
        out += QStringLiteral("> ") + note + QStringLiteral("\n>\n");
    if (!notes.isEmpty())
        out += QLatin1Char('\n');
    if (!p.statementPath.isEmpty()) {
        QString body = QString::fromUtf8(TextFiles::readStart(p.statementPath, kStatementBytes));
        if (p.statementTex) {
            // The fence has four backticks, so a line of three inside the TeX source does not
            // close it.
            out += text(TaskTexts::kTexNote) + QStringLiteral("\n\n````\n") + body +
                   QStringLiteral("\n````\n");
        } else {
            out += body + QLatin1Char('\n');
            // Pictures and files beside the statement come with it.
            const QString from = QFileInfo(p.statementPath).absolutePath();
            for (const QFileInfo& f :
                 QDir(from).entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name))
                if (f.suffix() != QLatin1String("md") && f.suffix() != QLatin1String("tex") &&
                    f.size() < 16 << 20 && TaskFolders::StaysInside(p.folder, f.absoluteFilePath()))
                    copyFile(f.absoluteFilePath(), folder + QLatin1Char('/') + f.fileName());
        }
    } else {
        out += text(TaskTexts::kNoPackageStatement) + QLatin1Char('\n');
    }
    int shown = 0;
    for (const PackageTest& t : p.tests) {
        if (!t.sample)
            continue;
        out += QStringLiteral("\n## ") + text(TaskTexts::kSampleTitle).arg(++shown) +
               QStringLiteral("\n\n") + text(TaskTexts::kSampleInput) +
               QStringLiteral("\n\n```\n") +
               QString::fromUtf8(TextFiles::readStart(t.input, kSampleShownBytes)) +
               QStringLiteral("\n```\n\n") + text(TaskTexts::kSampleAnswer) +
               QStringLiteral("\n\n```\n") +
               (t.answer.isEmpty()
                    ? QString()
                    : QString::fromUtf8(TextFiles::readStart(t.answer, kSampleShownBytes))) +
               QStringLiteral("\n```\n");
    }
    return out;
}

// Keeps value within low..high and adds a note only when it changed. A time of 90000 ms becomes
// 60000, and the note gets both numbers, the package's first.
int clampNoted(int value, int low, int high, const char* note, QStringList* notes) {
    const int kept = std::clamp(value, low, high);
    if (kept != value)
        *notes << text(note).arg(value).arg(kept);
    return kept;
}

} // namespace

namespace PackageTasks {

// Only the Java tools come from the environment; cpp and python keep the defaults of PackageTools.
PackageTools ToolsOf(const Environment& env) {
    PackageTools tools;
    tools.java = JdkToolPath(env, env.JavaTool);
    tools.javac = JdkToolPath(env, env.JavacTool);
    return tools;
}

QString CacheFolderFor(const QString& path) {
    // The key is the cleaned absolute path, so "a/../b.zip" and "b.zip" share one folder and the
    // pupil's solution is found again. The 16 hex digits of the hash keep apart packages of equal
    // name in different places.
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QString hash = QString::fromLatin1(
        QCryptographicHash::hash(absolute.toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
    // Without this check the result would begin with "/packages/", at the root of the file system.
    if (UserFiles::CacheFolder().isEmpty())
        throw CommandError(text(TaskTexts::kCannotMakeFolder).arg(QStringLiteral("~/.cache")));
    QString base = QFileInfo(absolute).completeBaseName();
    base.replace(QRegularExpression(QStringLiteral("[^\\w.-]")), QStringLiteral("_"));
    return UserFiles::CacheFolder() + QStringLiteral("/packages/") + base.left(40) +
           QLatin1Char('-') + hash;
}

// Returns 1000 ms whenever no time can be had: no solution, one that does not compile, or one that
// fails on a test. Its answers are not compared with the expected ones. A stop from the window is
// different and throws.
int MeasuredTimeMs(const ProblemPackage& p, const QList<QString>& inputs, const PackageTools& tools,
                   QString* how) {
    if (p.accepted.isEmpty()) {
        *how = text(TaskTexts::kTimeNoSolution);
        return 1000;
    }
    const QString source = p.accepted.first();
    QTemporaryDir classes;
    const QString mainClass = javaClassOf(source);
    const QString copy = classes.path() + QLatin1Char('/') + mainClass + QStringLiteral(".java");
    try {
        copyFile(source, copy);
        runTool(tools.javac,
                {QStringLiteral("-encoding"), QStringLiteral("UTF-8"), QStringLiteral("-d"),
                 classes.path(), copy},
                classes.path());
    } catch (const CommandError&) {
        // A stop also makes the compiler fail. Without this rethrow it would pass for a bad
        // solution, and Materialize would carry on with the default limit.
        if (ToolProcess::Stopped())
            throw;
        *how = text(TaskTexts::kTimeSolutionFailed).arg(QFileInfo(source).fileName());
        return 1000;
    }
    Sandbox::OpenToNobody(classes.path());
    ProgramRun run;
    // The package's solution is code from outside: it runs as another's program would.
    run.setSandbox({Sandbox::Level::Confine, {classes.path(), Sandbox::JdkHomeOf(tools.java)}});
    ProgramRun::Limits limits;
    // The task's real limit is what is being sought, so the run gets the highest one allowed.
    limits.timeMs = kMaxTimeMs;
    limits.memoryMb = std::clamp(p.memoryMb > 0 ? p.memoryMb : 1024, kMinMemoryMb, kMaxMemoryMb);
    qint64 slowest = 0;
    // On a worker thread the window may close meanwhile: the run is then stopped at once.
    QTimer stopped;
    stopped.setInterval(50);
    for (const QString& input : inputs) {
        RunOutcome outcome;
        // The run reports by signal, so a local event loop waits for it. That loop also lets the
        // timer fire, which every 50 ms looks whether the thread was asked to stop.
        QEventLoop loop;
        QObject::connect(&run, &ProgramRun::done, &loop, [&](const RunOutcome& o) {
            outcome = o;
            loop.quit();
        });
        QObject::connect(&stopped, &QTimer::timeout, &loop, [&] {
            if (!ToolProcess::Stopped())
                return;
            run.stop();
            loop.quit();
        });
        stopped.start();
        run.start(tools.java,
                  {QStringLiteral("-XX:+UseSerialGC"),
                   QStringLiteral("-Xmx%1m").arg(limits.memoryMb), QStringLiteral("-cp"),
                   classes.path(), mainClass},
                  input, limits);
        loop.exec();
        stopped.stop();
        // Both handlers refer to locals of this pass, and run and the timer outlive them, so they
        // are detached before the next test.
        QObject::disconnect(&run, &ProgramRun::done, &loop, nullptr);
        QObject::disconnect(&stopped, &QTimer::timeout, &loop, nullptr);
        // Must come before the outcome is looked at: after a stop the outcome may be unfilled and
        // would read as a failed solution.
        if (ToolProcess::Stopped())
            throw CommandError(text(TaskTexts::kPackageOpeningStopped));
        if (!outcome.started || outcome.timedOut || outcome.exitCode != 0) {
            *how = text(TaskTexts::kTimeSolutionFailed).arg(QFileInfo(source).fileName());
            return 1000;
        }
        slowest = std::max(slowest, outcome.timeMs);
    }
    // Rounds up to whole tenths of a second, then applies the bounds. With a multiplier of 2, 730
    // ms gives 1460, so 1500; 120 ms gives 300, raised to 1000. No tests at all also give 1000.
    const int ms =
        std::clamp(int(std::ceil(slowest * p.timeMultiplier / 100.0)) * 100, 1000, kMaxTimeMs);
    *how = text(TaskTexts::kTimeMeasured)
               .arg(TaskFolders::SecondsText(ms), QFileInfo(source).fileName(),
                    TaskFolders::SecondsText(int(slowest)),
                    QString::number(p.timeMultiplier).replace(QLatin1Char('.'), QLatin1Char(',')));
    return ms;
}

void Materialize(const ProblemPackage& p, const QString& folder, const PackageTools& tools,
                 QStringList* notesOut) {
    QStringList notes;
    if (!QDir().mkpath(folder))
        throw CommandError(text(TaskTexts::kCannotMakeFolder).arg(folder));
    TaskSettings settings;
    settings.title = name(p);
    // The tests: samples first, then the secret ones, numbered as our task tests are.
    const QString tests = folder + QStringLiteral("/tests");
    // Removed as a whole, so tests dropped from the package do not linger. The pupil's files lie
    // outside this folder and stay.
    QDir(tests).removeRecursively();
    QDir().mkpath(tests);
    QList<QString> inputs;
    for (int i = 0; i < p.tests.size(); ++i) {
        const QString number = testNumber(i, int(p.tests.size()));
        const QString input = tests + QLatin1Char('/') + number + QStringLiteral(".in");
        copyFile(p.tests[i].input, input);
        if (!p.tests[i].answer.isEmpty())
            copyFile(p.tests[i].answer, tests + QLatin1Char('/') + number + QStringLiteral(".out"));
        inputs << input;
    }
    for (const PackageGroup& g : p.groups) {
        // A group worth nothing scores as tests outside every group do.
        if (g.tests.isEmpty() || g.points <= 0)
            continue;
        TestGroup group;
        // The package counts tests from 0, the task from 1. Only the ends are kept, so a group's
        // tests must be in order and without gaps: indexes 2, 3, 4 of 12 tests become 3 to 5,
        // labelled "03-05".
        group.first = g.tests.first() + 1;
        group.last = g.tests.last() + 1;
        group.points = g.points;
        group.label = g.tests.size() == 1
                          ? testNumber(g.tests.first(), int(p.tests.size()))
                          : testNumber(g.tests.first(), int(p.tests.size())) + QLatin1Char('-') +
                                testNumber(g.tests.last(), int(p.tests.size()));
        settings.groups << group;
    }
    if (p.timeMs > 0) {
        settings.timeMs =
            clampNoted(p.timeMs, kMinTimeMs, kMaxTimeMs, TaskTexts::kTimeClamped, &notes);
    } else {
        QString how;
        settings.timeMs = MeasuredTimeMs(p, inputs, tools, &how);
        notes << how;
    }
    settings.memoryMb = p.memoryMb > 0 ? clampNoted(p.memoryMb, kMinMemoryMb, kMaxMemoryMb,
                                                    TaskTexts::kMemoryClamped, &notes)
                                       : 256;
    const QString bridge =
        folder + QLatin1Char('/') + QLatin1String(kBridgeClass) + QStringLiteral(".java");
    // The old bridge and its files go before the way of judging is chosen, since the package may
    // have had a custom validator last time and have none now.
    QFile::remove(bridge);
    const QString bridgeFiles = TaskChecker::FilesFolder(bridge);
    QDir(bridgeFiles).removeRecursively();
    if (p.validatorFolder.isEmpty()) {
        QStringList lost;
        settings.comparison = ValidatorFlags::ToRule(p.validatorFlags, &lost);
        settings.exact = settings.comparison.kind == Comparison::Exact;
        if (!lost.isEmpty())
            notes << text(TaskTexts::kFlagsLost).arg(lost.join(QStringLiteral(", ")));
    } else if (const QString checker = ownChecker(p); !checker.isEmpty()) {
        settings.checker = QFileInfo(checker).fileName();
        copyFile(checker, folder + QLatin1Char('/') + settings.checker);
    } else {
        // The validator is compiled first because the bridge's source has the resulting command
        // written into it.
        const QStringList command = prepareValidator(p, bridgeFiles, tools);
        TextFiles::writeBytes(bridge, PackageValidatorSource::Bridge(command, p.validatorFlags));
        settings.checker = QLatin1String(kBridgeClass) + QStringLiteral(".java");
    }
    TextFiles::writeBytes(folder + QLatin1Char('/') + text(TaskTexts::kSettingsFile),
                          TaskFolders::SettingsText(settings));
    // Written after everything that can add a note, as the notes stand at the top of the
    // statement.
    TextFiles::writeBytes(folder + QLatin1Char('/') + text(TaskTexts::kNewStatementFile),
                          statementText(p, notes, folder).toUtf8());
    if (notesOut)
        *notesOut << notes;
}

QString Resolve(const QString& chosen, const PackageTools& tools, QStringList* notes) {
    const QString path = QDir::cleanPath(QFileInfo(chosen).absoluteFilePath());
    const QFileInfo info(path);
    QString package;
    if (info.isFile() && info.suffix().toLower() == QLatin1String("zip")) {
        // The archive is unpacked beside the task folder, not into it, so the package's files and
        // the pupil's solution never share a folder.
        const QString cache = CacheFolderFor(path);
        package = PackageArchive::Unpack(path, cache + QStringLiteral("-zip"));
        if (!ProblemPackages::IsPackage(package))
            throw CommandError(text(TaskTexts::kZipNoPackage).arg(path));
    } else if (info.isDir() && ProblemPackages::IsPackage(path)) {
        package = path;
    } else if (TaskFolders::IsTaskFolder(path)) {
        return path;
    } else {
        return {};
    }
    const ProblemPackage p = ProblemPackages::Read(package);
    // Keyed by what was chosen, the .zip or the folder, not by the place where the archive was
    // unpacked.
    const QString folder = CacheFolderFor(path);
    Materialize(p, folder, tools, notes);
    return folder;
}

} // namespace PackageTasks
