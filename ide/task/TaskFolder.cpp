/*
 * Turns a folder on disk into a TaskFolder and writes its settings back as text. Read is the main
 * path: it makes the folder absolute, loads the settings file through ParseSettings, checks that
 * the named checker is there, and then looks for a statement. Mistakes inside the settings are
 * collected as messages and the task still opens, while a settings file that cannot be read raises
 * CommandError. IsTaskFolder and TaskFolderOf answer the cheaper question of whether a folder is a
 * task, without parsing anything. SettingsText goes the other way and uses the same key constants
 * as ParseSettings, so a key changed for one changes for both.
 */
#include "task/TaskFolder.h"

#include "app/CommandError.h"
#include "app/FolderBounds.h"
#include "app/TextFiles.h"
#include "task/TaskTexts.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace {

// A settings file is a few lines; no more than this is read of one.
constexpr qint64 kMostSettingsBytes = 64 * 1024;

QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Both ends are allowed: a time limit runs from 0.1 to 60 seconds and a memory limit from 16 to
// 4096 MB.
constexpr int kMinTimeMs = 100, kMaxTimeMs = 60000;
constexpr int kMinMemoryMb = 16, kMaxMemoryMb = 4096;

// The name is later appended to the task folder with "/", so a separator or ".." could make the
// path point elsewhere. Both slashes are refused on every platform, and so is an embedded null
// character. This looks at the text only: a link with a plain name still needs StaysInside.
bool isPlainFileName(const QString& name) {
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           !name.contains(QChar(0));
}

// Files that count as a statement, found under "statements" of a package: HTML only, Russian
// versions first, then problem.html, then by path.
QString packageStatement(const QString& folder) {
    const QString root = folder + QStringLiteral("/statements");
    if (!QFileInfo(root).isDir())
        return {};
    QStringList found;
    QDirIterator it(root, {QStringLiteral("*.html"), QStringLiteral("*.htm")},
                    QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    // Stops after 200 files, so a huge package cannot hold up the search. The ranking below sees
    // only what was gathered by then.
    while (it.hasNext() && found.size() < 200)
        found << it.next();
    // Lower is better. Language weighs 2 and the file name 1, so language decides first:
    // russian/problem.html gets 0, russian/a.html 1, english/problem.html 2 and english/a.html 3.
    auto rank = [](const QString& path) {
        const QString lower = path.toLower();
        return (lower.contains(QLatin1String("russian")) ? 0 : 2) +
               (QFileInfo(lower).fileName() == QLatin1String("problem.html") ? 0 : 1);
    };
    std::sort(found.begin(), found.end(), [&rank](const QString& a, const QString& b) {
        return rank(a) != rank(b) ? rank(a) < rank(b) : a < b;
    });
    // The best ranked file may be a link that leads out of the folder; it is passed over and the
    // next best is tried.
    for (const QString& path : found)
        if (TaskFolders::StaysInside(folder, path))
            return path;
    return {};
}

} // namespace

QString TaskFolder::title() const {
    return settings.title.isEmpty() ? QFileInfo(folder).fileName() : settings.title;
}

QString TaskFolder::solutionPath() const {
    return folder + QLatin1Char('/') + settings.solution;
}

QString TaskFolder::starterPath() const {
    return folder + QLatin1Char('/') + text(TaskTexts::kStarterFile);
}

QString TaskFolder::reportPath() const {
    return folder + QLatin1Char('/') + text(TaskTexts::kReportFile);
}

QString TaskFolder::checkerPath() const {
    return settings.checker.isEmpty() ? QString() : folder + QLatin1Char('/') + settings.checker;
}

namespace TaskFolders {

// Goes line by line and starts from the defaults, so a refused value leaves its field as it was.
// When a key is repeated the last good value wins, except for groups, which add up. messages may
// be null, and then mistakes are dropped silently.
TaskSettings ParseSettings(const QByteArray& bytes, const QString& fileName,
                           QStringList* messages) {
    TaskSettings settings;
    const TaskSettings defaults;
    QString content = QString::fromUtf8(bytes);
    if (content.startsWith(QChar(0xFEFF)))
        content.remove(0, 1); // Windows editors put a byte-order mark in front
    // Pairs must be replaced before single carriage returns. The other way round "\r\n" would
    // become two line ends, and the line numbers in the messages would be too high.
    content.replace(QLatin1String("\r\n"), QLatin1String("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = content.split(QLatin1Char('\n'));
    auto complain = [&](int line, const QString& what) {
        if (messages)
            *messages << text(TaskTexts::kIniLine).arg(fileName, QString::number(line), what);
    };
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        const int number = i + 1;
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) ||
            line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char('[')))
            continue;
        // Splits at the first "=", so a value may itself contain that sign.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0) {
            complain(number, text(TaskTexts::kIniNoEquals));
            continue;
        }
        const QString key = line.left(equals).trimmed().toLower();
        const QString value = line.mid(equals + 1).trimmed();
        if (key == text(TaskTexts::kKeyTitle)) {
            settings.title = value;
        } else if (key == text(TaskTexts::kKeySolution)) {
            // The extension is compared with case, so "Main.JAVA" is refused. The length test
            // turns down a bare ".java", which is exactly 5 characters and names no class.
            if (!isPlainFileName(value))
                complain(number, text(TaskTexts::kIniLeavesFolder).arg(value, defaults.solution));
            else if (!value.endsWith(QLatin1String(".java")) || value.size() <= 5)
                complain(number, text(TaskTexts::kIniNotJava).arg(value, defaults.solution));
            else
                settings.solution = value;
        } else if (key == text(TaskTexts::kKeyTime)) {
            bool ok = false;
            // Takes a decimal comma as well as a point: "1,5" becomes 1.5, then 1500 ms. The
            // limits are widened by half a millisecond because the result is rounded, so 0.0995
            // gives 99.5 and is stored as 100.
            const double seconds =
                QString(value).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
            const double ms = seconds * 1000;
            if (ok && ms >= kMinTimeMs - 0.5 && ms <= kMaxTimeMs + 0.5)
                settings.timeMs = int(ms + 0.5);
            else
                complain(number,
                         text(TaskTexts::kIniBadTime).arg(value, SecondsText(defaults.timeMs)));
        } else if (key == text(TaskTexts::kKeyMemory)) {
            bool ok = false;
            const int mb = value.toInt(&ok);
            if (ok && mb >= kMinMemoryMb && mb <= kMaxMemoryMb)
                settings.memoryMb = mb;
            else
                complain(
                    number,
                    text(TaskTexts::kIniBadMemory).arg(value, QString::number(defaults.memoryMb)));
        } else if (key == text(TaskTexts::kKeyComparison)) {
            if (const std::optional<Comparison> kind = AnswerComparison::FromWord(value)) {
                // exact repeats what the kind already says, so the two must be set together.
                settings.comparison.kind = *kind;
                settings.exact = *kind == Comparison::Exact;
            } else {
                complain(number, text(TaskTexts::kIniBadComparison).arg(value));
            }
        } else if (key == text(TaskTexts::kKeyTolerance)) {
            if (const std::optional<double> t = AnswerComparison::ParseTolerance(value))
                settings.comparison.tolerance = *t;
            else
                complain(number, text(TaskTexts::kIniBadTolerance).arg(value));
        } else if (key == text(TaskTexts::kKeyRelative)) {
            if (const std::optional<double> t = AnswerComparison::ParseTolerance(value))
                settings.comparison.relative = *t;
            else
                complain(number, text(TaskTexts::kIniBadRelative).arg(value));
        } else if (key == text(TaskTexts::kKeyCase)) {
            if (value.toLower() == text(TaskTexts::kCaseIgnored))
                settings.comparison.ignoreCase = true;
            else if (value.toLower() == text(TaskTexts::kCaseMatters))
                settings.comparison.ignoreCase = false;
            else
                complain(number, text(TaskTexts::kIniBadCase).arg(value));
        } else if (key == text(TaskTexts::kKeyChecker)) {
            if (isPlainFileName(value) && value.endsWith(QLatin1String(".java")) &&
                value.size() > 5) {
                // Only the name is judged here, since the parser does not know the folder. The
                // line number is kept so that Read can point at this line if the file turns out to
                // be missing.
                settings.checker = value;
                settings.checkerLine = number;
            } else {
                complain(number, text(TaskTexts::kIniBadChecker).arg(value));
            }
        } else if (key == text(TaskTexts::kKeyGroup)) {
            if (const std::optional<TestGroup> group = TestGroups::Parse(value))
                settings.groups << *group;
            else
                complain(number, text(TaskTexts::kIniBadGroup).arg(value));
        } else if (key == text(TaskTexts::kKeyInput)) {
            const QString word = value.toLower();
            if (word == text(TaskTexts::kInputFile) || word == text(TaskTexts::kInputStandard))
                settings.inputFile = word == text(TaskTexts::kInputFile);
            else
                complain(number, text(TaskTexts::kIniBadInput).arg(value));
        } else if (key == text(TaskTexts::kKeyTestsHash)) {
            // 64 hexadecimal digits, matched after lowering the case, so a hash typed in capitals
            // is accepted and stored in small letters.
            static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
            if (hex.match(value.toLower()).hasMatch())
                settings.testsHash = value.toLower();
            else
                complain(number, text(TaskTexts::kIniBadHash).arg(value));
        }
    }
    return settings;
}

// The order of names is the order of preference, and the package search runs only when none of
// them is found. kind may be null, as when IsTaskFolder calls this; otherwise it is set on every
// path, to None when nothing is found.
QString FindStatement(const QString& folder, StatementKind* kind) {
    static const char* const names[] = {"условие.md", "условие.html", "statement.md",
                                        "statement.html"};
    for (const char* name : names) {
        const QString path = folder + QLatin1Char('/') + text(name);
        if (QFileInfo(path).isFile() && StaysInside(folder, path)) {
            if (kind)
                *kind = path.endsWith(QLatin1String(".md")) ? StatementKind::Markdown
                                                            : StatementKind::Html;
            return path;
        }
    }
    const QString package = packageStatement(folder);
    if (kind)
        *kind = package.isEmpty() ? StatementKind::None : StatementKind::Html;
    return package;
}

bool IsTaskFolder(const QString& folder) {
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    return QFileInfo(folder + QLatin1Char('/') + text(TaskTexts::kSettingsFile)).isFile() ||
           !FindStatement(folder, nullptr).isEmpty();
}

TaskFolder Read(const QString& folder) {
    TaskFolder task;
    // The other paths are built by adding "/" and a name, and title() takes the last part of this
    // path, which would be empty after a trailing slash.
    task.folder = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QString ini = task.folder + QLatin1Char('/') + text(TaskTexts::kSettingsFile);
    // exists() follows links and says no for a dangling one. The second test keeps such a link
    // from passing for a task without settings.
    if (QFileInfo::exists(ini) || QFileInfo(ini).isSymLink()) {
        QByteArray bytes;
        try {
            // A settings file is a few lines; a huge one is not read whole.
            if (StaysInside(task.folder, ini))
                bytes = TextFiles::readStart(ini, kMostSettingsBytes);
            else
                throw CommandError(QString());
        } catch (const CommandError&) {
            throw CommandError(text(TaskTexts::kCannotReadIni).arg(ini));
        }
        // What lies past the limit is not read; the line it cut is not taken either.
        const bool cut = QFileInfo(ini).size() > kMostSettingsBytes;
        // Cuts back to the last complete line, so half a value is not taken for a whole one. With
        // no line end at all, lastIndexOf gives -1 and the length becomes 0, which leaves the
        // defaults.
        if (cut)
            bytes.truncate(bytes.lastIndexOf('\n') + 1);
        task.settings = ParseSettings(bytes, ini, &task.messages);
        if (cut)
            task.messages << text(TaskTexts::kIniCut).arg(ini).arg(kMostSettingsBytes / 1024);
    }
    const QString checker = task.checkerPath();
    // Clearing the name makes checkerPath() return '', so the rest of the program sees a task
    // without a checker, and the message tells why.
    if (!checker.isEmpty() &&
        (!QFileInfo(checker).isFile() || !StaysInside(task.folder, checker))) {
        task.messages << text(TaskTexts::kIniLine)
                             .arg(ini, QString::number(task.settings.checkerLine),
                                  text(TaskTexts::kIniNoChecker).arg(task.settings.checker));
        task.settings.checker.clear();
    }
    task.statementPath = FindStatement(task.folder, &task.statementKind);
    return task;
}

// Looks only at the folder directly holding the file; parent folders are not searched, so a file
// in a subfolder of a task does not belong to it.
QString TaskFolderOf(const QString& file) {
    if (file.isEmpty())
        return {};
    const QString folder = QFileInfo(file).absolutePath();
    return IsTaskFolder(folder) ? QDir::cleanPath(folder) : QString();
}

bool StaysInside(const QString& folder, const QString& path) {
    return FolderBounds::StaysInside(folder, path);
}

QString SecondsText(int ms) {
    // Three decimals guarantee a point, which stops the loop from eating zeros of the whole part:
    // 1500 goes "1.500", "1.5", "1,5", and 10000 goes "10.000", "10.", "10".
    QString s = QString::number(ms / 1000.0, 'f', 3);
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s.replace(QLatin1Char('.'), QLatin1Char(','));
}

QByteArray SettingsText(const TaskSettings& settings) {
    ComparisonRule rule = settings.comparison;
    // Settings where only exact was set would otherwise be written as a comparison by words.
    if (settings.exact && rule.kind == Comparison::Words)
        rule.kind = Comparison::Exact;
    const QString tolerance =
        rule.kind == Comparison::Numbers
            ? text(TaskTexts::kToleranceLine).arg(QString::number(rule.tolerance, 'g', 6))
            : QString();
    QString rest;
    // A negative relative tolerance is left out. Like the tolerance line, it is written only for
    // comparison by numbers.
    if (rule.kind == Comparison::Numbers && rule.relative >= 0)
        rest += text(TaskTexts::kKeyRelative) + QStringLiteral(" = ") +
                QString::number(rule.relative, 'g', 6) + QLatin1Char('\n');
    if (rule.ignoreCase)
        rest += text(TaskTexts::kKeyCase) + QStringLiteral(" = ") + text(TaskTexts::kCaseIgnored) +
                QLatin1Char('\n');
    if (settings.inputFile)
        rest += text(TaskTexts::kKeyInput) + QStringLiteral(" = ") + text(TaskTexts::kInputFile) +
                QLatin1Char('\n');
    if (!settings.checker.isEmpty())
        rest += text(TaskTexts::kKeyChecker) + QStringLiteral(" = ") + settings.checker +
                QLatin1Char('\n');
    for (const TestGroup& g : settings.groups)
        rest += text(TaskTexts::kKeyGroup) +
                QStringLiteral(" = %1-%2 : %3\n").arg(g.first).arg(g.last).arg(g.points);
    if (!settings.testsHash.isEmpty())
        rest += text(TaskTexts::kHashLines).arg(settings.testsHash);
    // One arg call with all seven texts fills the places in a single pass, so a title containing
    // "%1" stays as typed. Chained calls would substitute into it. The order must match the
    // numbered places in the template.
    return text(TaskTexts::kNewSettingsLines)
        .arg(settings.title, settings.solution, SecondsText(settings.timeMs),
             QString::number(settings.memoryMb), AnswerComparison::Word(rule.kind), tolerance, rest)
        .toUtf8();
}

} // namespace TaskFolders
