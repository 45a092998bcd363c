/*
 * Turns a task folder into a problem package: tests, judging rules, problem.yaml, the statement
 * and the accepted solution, then a .zip beside the folder. Write works from top to bottom: it
 * groups the tests into parts, which decide the folders and points, and settles the validator
 * flags before problem.yaml, which repeats them. Conditions that stop the export throw
 * CommandError; what is merely left out or changed becomes a line in the returned notes.
 */
#include "task/PackageExport.h"

#include "app/CommandError.h"
#include "app/TextFiles.h"
#include "judge/TestDiscovery.h"
#include "judge/ValidatorFlags.h"
#include "task/PackageArchive.h"
#include "task/PackageValidatorSource.h"
#include "task/TaskFolder.h"
#include "task/TaskTexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>

#include <algorithm>

namespace {

QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// A YAML scalar in double quotes, so that no text of the teacher's reads as YAML syntax.
QString quoted(const QString& s) {
    QString out = QStringLiteral("\"");
    // The scalar stays on one line: a"b becomes a\"b, a line break becomes a backslash and an n,
    // and other control characters such as tabs become spaces.
    for (const QChar c : s) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\') + c;
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c.unicode() < 0x20)
            out += QLatin1Char(' ');
        else
            out += c;
    }
    return out + QLatin1Char('"');
}

QString seconds(int ms) {
    // Dividing by 1000.0 keeps the fraction and 'g' drops trailing zeros: 1500 gives "1.5", 2000
    // gives "2".
    return QString::number(ms / 1000.0, 'g', 6);
}

void write(const QString& path, const QByteArray& bytes) {
    // The parent folders are made first, here and in copy, so Write can name nested paths without
    // preparing them.
    QDir().mkpath(QFileInfo(path).absolutePath());
    TextFiles::writeBytes(path, bytes);
}

void copy(const QString& from, const QString& to) {
    QDir().mkpath(QFileInfo(to).absolutePath());
    TextFiles::copyBytes(from, to);
}

// The pictures and files a statement refers to by a relative name: Markdown's ](name) and
// HTML's src="name" / href="name".
QStringList referencedFiles(const QString& statement) {
    // The captured name ends at a blank, quote, bracket or ">", so a Markdown picture written as
    // (pic.png "Title") yields pic.png.
    static const QRegularExpression reference(
        QStringLiteral("(?:\\]\\(\\s*<?|(?:src|href)\\s*=\\s*[\"'])([^)\"'>\\s]+)"));
    QStringList names;
    for (auto it = reference.globalMatch(statement); it.hasNext();) {
        const QString name = it.next().captured(1);
        // Web addresses, anchors and mail links are no files of the task. A repeated name is kept
        // once, so it is copied, or noted, a single time.
        if (!name.contains(QLatin1String("://")) && !name.startsWith(QLatin1Char('#')) &&
            !name.startsWith(QLatin1String("mailto:")) && !names.contains(name))
            names << name;
    }
    return names;
}

// A run of consecutive tests that go into one folder of data/secret, with the points of the
// group they make (0 for tests outside every group).
struct Part {
    // First "group-N" or "other"; once all parts are known, Write puts the name of the part's
    // first test before it.
    QString name;
    QList<int> tests; // indexes into the task's tests
    int points = 0;
    bool group = false;
};

} // namespace

namespace PackageExport {

QString ShortName(const QString& taskFolder) {
    // "My Task (2)" becomes "my-task-2-" and then "my-task-2". A name with no Latin letter or
    // digit, such as one all in Cyrillic, shrinks to a single hyphen, is trimmed to nothing and
    // ends as "task". cleanPath drops a trailing slash, which would leave fileName empty.
    QString name = QFileInfo(QDir::cleanPath(taskFolder)).fileName().toLower();
    name.replace(QRegularExpression(QStringLiteral("[^a-z0-9_-]+")), QStringLiteral("-"));
    name.remove(QRegularExpression(QStringLiteral("^-+|-+$")));
    return name.isEmpty() ? QStringLiteral("task") : name.left(40);
}

QStringList Write(const QString& taskFolder, const QString& destination) {
    const TaskFolder task = TaskFolders::Read(taskFolder);
    const QString dest = QDir::cleanPath(QFileInfo(destination).absoluteFilePath());
    // An existing empty folder is accepted; a plain file, or a folder with even a hidden entry, is
    // refused, so nothing already there gets mixed into the package.
    if (QFileInfo(dest).exists() &&
        (!QFileInfo(dest).isDir() ||
         !QDir(dest).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty()))
        throw CommandError(text(TaskTexts::kExportNotEmpty).arg(QDir::toNativeSeparators(dest)));
    // The slash makes this a test for whole folder names: "/t/sum2" does not count as inside
    // "/t/sum".
    if (dest == task.folder || dest.startsWith(task.folder + QLatin1Char('/')))
        throw CommandError(text(TaskTexts::kExportInsideTask).arg(QDir::toNativeSeparators(dest)));
    if (!QDir().mkpath(dest))
        throw CommandError(text(TaskTexts::kCannotMakeFolder).arg(dest));
    QStringList notes = task.messages;
    const QList<TestCase> tests =
        TestDiscovery::discover(TestDiscovery::testsFolderOf(task.folder));
    if (tests.isEmpty())
        throw CommandError(text(TaskTexts::kExportNoTests).arg(task.folder));

    // Each test goes to the folder of its group; a group's tests must follow one another, as
    // a package's folders hold them, and belong to no other group.
    const QList<TestGroup>& groups = task.settings.groups;
    QList<Part> parts;
    for (int i = 0; i < tests.size(); ++i) {
        int in = -1;
        // The first group that holds the test gets it; each further one that also holds it only
        // adds a note.
        for (int g = 0; g < groups.size(); ++g)
            if (groups[g].holds(tests[i])) {
                if (in >= 0)
                    notes << text(TaskTexts::kExportOverlap).arg(tests[i].name, groups[in].label);
                else
                    in = g;
            }
        const QString name =
            in >= 0 ? QStringLiteral("group-%1").arg(in + 1) : QStringLiteral("other");
        // A part ends as soon as the name changes. If tests 01, 02 and 04 belong to group 1 and 03
        // to group 2, the parts are group-1, group-2 and group-1 again.
        if (parts.isEmpty() || parts.last().name != name)
            parts << Part{name, {}, in >= 0 ? groups[in].points : 0, in >= 0};
        parts.last().tests << i;
    }
    // Folders are read in name order: each starts with the number of its first test.
    QStringList seenGroups;
    for (Part& part : parts) {
        // A group's later run scores 0, so its points are not given twice. In the example above
        // the folders become 01-group-1, 03-group-2 and 04-group-1, the last with 0 points. The
        // comparison needs the bare name, so the prefix is added after it.
        if (part.group && seenGroups.contains(part.name)) {
            // mid(6) cuts off "group-", and the number is one above the index: "group-2" leads to
            // groups[1].
            notes << text(TaskTexts::kExportSplitGroup)
                         .arg(groups[part.name.mid(6).toInt() - 1].label);
            part.points = 0;
        }
        seenGroups << part.name;
        part.name = tests[part.tests.first()].name + QLatin1Char('-') + part.name;
    }
    for (const TestGroup& g : groups)
        if (std::none_of(tests.begin(), tests.end(),
                         [&g](const TestCase& t) { return g.holds(t); }))
            notes << text(TaskTexts::kExportEmptyGroup).arg(g.label);

    // Without groups all tests form the single part "other" and lie directly in data/secret with
    // no score file. With groups, tests outside them get a folder of their own worth 0 points.
    const bool scoring = !groups.isEmpty();
    for (const Part& part : parts) {
        const QString folder = dest + QStringLiteral("/data/secret/") +
                               (scoring ? part.name + QLatin1Char('/') : QString());
        for (int i : part.tests) {
            copy(tests[i].inputPath, folder + tests[i].name + QStringLiteral(".in"));
            if (tests[i].answerPath.isEmpty())
                notes << text(TaskTexts::kExportNoAnswer).arg(tests[i].name);
            else
                copy(tests[i].answerPath, folder + tests[i].name + QStringLiteral(".ans"));
        }
        // With min the folder counts as its worst test, not as a sum: three passed tests in a
        // group of 30 points give 30, not 90.
        if (scoring)
            write(folder + QStringLiteral("testdata.yaml"),
                  QStringLiteral("scoring:\n  score: %1\n  aggregation: min\n")
                      .arg(part.points)
                      .toUtf8());
    }

    // How answers are judged: the checker behind our adapter, or the default validator.
    QString flagsLine;
    if (!task.settings.checker.isEmpty()) {
        // The adapter is made for a class named after the checker file: "Check.java" gives
        // "Check".
        const QString checkerClass = QFileInfo(task.settings.checker).completeBaseName();
        const QString validator = dest + QStringLiteral("/output_validator/");
        copy(task.checkerPath(), validator + task.settings.checker);
        write(validator + QLatin1String(PackageValidatorSource::kAdapterFile),
              PackageValidatorSource::Adapter(checkerClass));
        write(validator + QStringLiteral("build"),
              "#!/bin/sh\njavac -encoding UTF-8 -d . *.java\n");
        // The class path comes from the script's own place, so the judge may start it from another
        // folder. exec lets java replace the shell, which makes java's exit status the
        // validator's.
        write(validator + QStringLiteral("run"),
              "#!/bin/sh\nexec java -cp \"$(dirname \"$0\")\" Validator \"$@\"\n");
        TextFiles::makeExecutable(validator + QStringLiteral("build"));
        TextFiles::makeExecutable(validator + QStringLiteral("run"));
    } else {
        // Works on a copy of the rule. The exact setting sharpens only a Words comparison; another
        // kind is kept as it is.
        ComparisonRule rule = task.settings.comparison;
        if (task.settings.exact && rule.kind == Comparison::Words)
            rule.kind = Comparison::Exact;
        QStringList flags;
        // On a false result the flags are still used, and the note tells the teacher the
        // comparison and the flags that stand in for it.
        if (!ValidatorFlags::FromRule(rule, &flags))
            notes << text(TaskTexts::kExportComparison)
                         .arg(AnswerComparison::Word(rule.kind), flags.join(QLatin1Char(' ')));
        if (!flags.isEmpty()) {
            flagsLine = flags.join(QLatin1Char(' '));
            write(
                dest + QStringLiteral("/data/testdata.yaml"),
                (QStringLiteral("output_validator_args: ") + quoted(flagsLine) + QLatin1Char('\n'))
                    .toUtf8());
        }
    }
    if (task.settings.inputFile)
        notes << text(TaskTexts::kExportInputFile);

    QString yaml = QStringLiteral("problem_format_version: 2023-07-draft\n");
    yaml += QStringLiteral("name:\n  ru: ") + quoted(task.title()) + QLatin1Char('\n');
    // The uuid is new at every export, so two exports of the same task carry different ones.
    yaml += QStringLiteral("uuid: ") + QUuid::createUuid().toString(QUuid::WithoutBraces) +
            QLatin1Char('\n');
    yaml += QStringLiteral("type: ") +
            (scoring ? QStringLiteral("scoring") : QStringLiteral("pass-fail")) + QLatin1Char('\n');
    yaml += QStringLiteral("limits:\n  time_limit: %1\n  memory: %2\n")
                .arg(seconds(task.settings.timeMs))
                .arg(task.settings.memoryMb);
    // Judge servers that read the older version take the flags from here.
    if (!flagsLine.isEmpty())
        yaml += QStringLiteral("validator_flags: ") + quoted(flagsLine) + QLatin1Char('\n');
    write(dest + QStringLiteral("/problem.yaml"), yaml.toUtf8());

    // The statement, with the files it shows that lie in the task folder.
    if (!task.statementPath.isEmpty()) {
        const QString statement =
            QString::fromUtf8(TextFiles::readStart(task.statementPath, 4 * 1024 * 1024));
        const QString target = dest + QStringLiteral("/problem_statement/");
        write(target + QStringLiteral("problem.ru.md"), statement.toUtf8());
        if (task.statementKind == StatementKind::Html)
            notes << text(TaskTexts::kExportHtml);
        const QString from = QFileInfo(task.statementPath).absolutePath();
        for (const QString& name : referencedFiles(statement)) {
            const QString path = QDir::cleanPath(from + QLatin1Char('/') + name);
            // An absolute name, one containing "..", a missing file or one outside the task folder
            // is noted and skipped. Otherwise the subfolder is kept: "img/a.png" goes to
            // problem_statement/img/a.png, where the statement's reference still finds it.
            if (QDir::isAbsolutePath(name) || !QFileInfo(path).isFile() ||
                !TaskFolders::StaysInside(task.folder, path) ||
                name.contains(QLatin1String(".."))) {
                notes << text(TaskTexts::kExportPicture).arg(name);
                continue;
            }
            copy(path, target + QDir::cleanPath(name));
        }
    } else {
        notes << text(TaskTexts::kExportNoStatement);
    }

    // The teacher's solution, unless it is only the pupil's starting skeleton.
    const QString solution = task.solutionPath();
    if (QFileInfo(solution).isFile() && TaskFolders::StaysInside(task.folder, solution)) {
        const QByteArray bytes = TextFiles::readBytes(solution);
        const QString starter = task.starterPath();
        // The files are compared byte by byte; with no starter file there is nothing to confuse
        // the solution with, so it is copied.
        if (!QFileInfo(starter).isFile() || TextFiles::readBytes(starter) != bytes)
            copy(solution,
                 dest + QStringLiteral("/submissions/accepted/") + task.settings.solution);
    }

    // Comes last so that the archive holds every file written above. It lies beside dest, not in
    // it, and so does not pack itself.
    PackageArchive::Pack(dest, dest + QStringLiteral(".zip"));
    return notes;
}

} // namespace PackageExport
