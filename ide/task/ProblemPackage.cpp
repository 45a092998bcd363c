/*
 * Turns a folder in the ICPC problem package layout into one ProblemPackage value. Read drives the
 * work: problem.yaml gives the name, the kind and the limits, then come the validator flags and
 * sources, the tests, the point groups, the statement and the accepted Java solutions. The helpers
 * fill the same value in turn, so their order counts: readGroups stores indexes into the list of
 * tests that collect has built before it. A package that cannot become a task ends in a
 * CommandError.
 */
#include "task/ProblemPackage.h"

#include "app/CommandError.h"
#include "app/TextFiles.h"
#include "task/TaskFolder.h"
#include "task/TaskTexts.h"
#include "task/Yaml.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {

QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

constexpr qint64 kYamlBytes = 256 * 1024;
// Samples and secret tests count together, since collect compares the size of the whole list with
// it.
constexpr int kMostTests = 5000;

// Entries of a folder of the package in file-name order: regular files and folders that stay
// inside it, nothing reached through a link.
QFileInfoList entries(const QString& root, const QString& folder, const QStringList& filters = {}) {
    // A folder that does not exist gives an empty list, so callers need not test for it. Name
    // filters apply to folders as well as files here, hence the isFile checks of the callers that
    // pass filters.
    QFileInfoList list = QDir(folder).entryInfoList(
        filters, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&root](const QFileInfo& f) {
                                  return !TaskFolders::StaysInside(root, f.absoluteFilePath());
                              }),
               list.end());
    return list;
}

// A file that is not there is no error: the empty node returned for it lets callers look up keys
// without asking first, and their own defaults then stand.
YamlNode readYaml(const QString& root, const QString& path) {
    if (!QFileInfo(path).isFile())
        return {};
    QString why;
    std::optional<YamlNode> node;
    try {
        // isFile above follows links, so a link to a regular file gets this far and is refused
        // here. The exception carries no text because the handler below replaces it with a message
        // that names the path.
        if (!TaskFolders::StaysInside(root, path) || QFileInfo(path).isSymLink())
            throw CommandError(QString());
        node = Yaml::Parse(TextFiles::readStart(path, kYamlBytes), &why);
    } catch (const CommandError&) {
        throw CommandError(text(TaskTexts::kCannotReadIni).arg(path));
    }
    if (!node)
        throw CommandError(text(TaskTexts::kPackageBadYaml).arg(path, why));
    return *node;
}

// Flags as problem.yaml or testdata.yaml give them: one string of words or a list of them.
QStringList words(const YamlNode& node) {
    // Items of a list are split as well, so a list of "a 1" and "b" gives the three words a, 1 and
    // b.
    if (node.kind == YamlNode::Kind::Sequence) {
        QStringList list;
        for (const YamlNode& item : node.items)
            list << item.text().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        return list;
    }
    return node.text().split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// A mapping by language gives the Russian name first, then the English one, then its first entry:
// {de: A, en: B} gives B, {de: A} gives A. A node that is neither a scalar nor a mapping gives ''.
QString preferredName(const YamlNode& name) {
    if (name.kind == YamlNode::Kind::Scalar)
        return name.text().trimmed();
    if (name.kind != YamlNode::Kind::Mapping)
        return {};
    for (const char* language : {"ru", "en"})
        if (!name[QLatin1String(language)].text().trimmed().isEmpty())
            return name[QLatin1String(language)].text().trimmed();
    return name.entries.isEmpty() ? QString() : name.entries.first().second.text().trimmed();
}

// The tests below folder, files and folders together in name order as judges run them.
void collect(ProblemPackage& p, const QString& folder, const QString& group, bool sample) {
    for (const QFileInfo& entry : entries(p.folder, folder)) {
        // Tested at each entry, so once the list is full the callers further up the recursion stop
        // at their next entry too.
        if (p.tests.size() >= kMostTests)
            return;
        if (entry.isDir()) {
            // Only the first folder below data/secret names the group: a test in
            // data/secret/g1/extra/ still belongs to g1. Samples keep an empty group however deep
            // they lie.
            collect(p, entry.absoluteFilePath(),
                    group.isEmpty() && !sample ? entry.fileName() : group, sample);
            continue;
        }
        if (entry.suffix() != QLatin1String("in"))
            continue;
        PackageTest test;
        test.input = entry.absoluteFilePath();
        // The suffix is known to be "in", so the three characters cut are ".in": 01.in looks for
        // 01.ans.
        const QString answer = test.input.chopped(3) + QStringLiteral(".ans");
        // A test without a usable answer file is still added, with answer left empty.
        if (QFileInfo(answer).isFile() && !QFileInfo(answer).isSymLink() &&
            TaskFolders::StaysInside(p.folder, answer))
            test.answer = answer;
        test.group = group;
        test.sample = sample;
        p.tests << test;
    }
}

// The points of a group from its testdata.yaml: 2023-07's "score" (on its own or under
// "scoring"), legacy's "accept_score" per test, summed unless the grader takes the minimum.
void readGroups(ProblemPackage& p) {
    // Names come in the order their tests were collected. Tests lying directly in data/secret have
    // no group, so no PackageGroup is made for them.
    QStringList names;
    for (const PackageTest& t : std::as_const(p.tests))
        if (!t.group.isEmpty() && !names.contains(t.group))
            names << t.group;
    const YamlNode secret =
        readYaml(p.folder, p.folder + QStringLiteral("/data/secret/testdata.yaml"));
    for (const QString& name : std::as_const(names)) {
        const YamlNode data = readYaml(p.folder, p.folder + QStringLiteral("/data/secret/") + name +
                                                     QStringLiteral("/testdata.yaml"));
        QList<int> tests;
        // These are positions in p.tests, so that list must not be reordered or filtered after
        // this point.
        for (int i = 0; i < p.tests.size(); ++i)
            if (p.tests[i].group == name)
                tests << i;
        // A score of the group's own settles the matter: accept_score and the grader flags are
        // then not looked at.
        std::optional<double> score =
            data[QStringLiteral("scoring")][QStringLiteral("score")].number();
        if (!score)
            score = data[QStringLiteral("score")].number();
        if (score) {
            p.groups << PackageGroup{name, int(std::lround(*score)), tests};
            continue;
        }
        std::optional<double> each = data[QStringLiteral("accept_score")].number();
        if (!each)
            each = secret[QStringLiteral("accept_score")].number();
        const QStringList grader = words(data[QStringLiteral("grader_flags")]);
        // The points per test come from the group's file, else from data/secret/testdata.yaml,
        // else they are 1. With accept_score 10 and three tests, the "min" flag makes one group
        // worth 10, while without it three groups of one test each give 30 in all.
        const int perTest = int(std::lround(each.value_or(1)));
        if (grader.contains(QLatin1String("min"))) {
            p.groups << PackageGroup{name, perTest, tests};
        } else {
            // Points summed over the group's tests: each test is a group of its own.
            for (int i : std::as_const(tests))
                p.groups << PackageGroup{name, perTest, {i}};
        }
    }
}

// Sets *tex only when a statement is found. Within a folder Russian goes before English and
// English before a name without a language, with Markdown before TeX for each.
QString findStatement(const ProblemPackage& p, bool* tex) {
    for (const char* folderName : {"problem_statement", "statement"}) {
        const QString folder = p.folder + QLatin1Char('/') + QLatin1String(folderName);
        for (const char* name : {"problem.ru.md", "problem.ru.tex", "problem.en.md",
                                 "problem.en.tex", "problem.md", "problem.tex"}) {
            const QFileInfo file(folder + QLatin1Char('/') + QLatin1String(name));
            if (file.isFile() && !file.isSymLink() &&
                TaskFolders::StaysInside(p.folder, file.absoluteFilePath())) {
                *tex = file.suffix() == QLatin1String("tex");
                return file.absoluteFilePath();
            }
        }
        // This fallback belongs to the current folder, so any .md or .tex in problem_statement
        // wins over a problem.ru.md in statement.
        for (const QFileInfo& file :
             entries(p.folder, folder, {QStringLiteral("*.md"), QStringLiteral("*.tex")})) {
            if (file.isFile()) {
                *tex = file.suffix() == QLatin1String("tex");
                return file.absoluteFilePath();
            }
        }
    }
    return {};
}

void findValidator(ProblemPackage& p) {
    QString folder = p.folder + QStringLiteral("/output_validator");
    if (!QFileInfo(folder).isDir() || QFileInfo(folder).isSymLink()) {
        folder.clear();
        const QString legacy = p.folder + QStringLiteral("/output_validators");
        // Of several validators in the legacy folder the first by name is taken. When it holds
        // files but no folders, the sources are taken to lie in it directly.
        for (const QFileInfo& entry : entries(p.folder, legacy))
            if (entry.isDir()) {
                folder = entry.absoluteFilePath();
                break;
            }
        if (folder.isEmpty() && !entries(p.folder, legacy).isEmpty())
            folder = legacy;
    }
    if (folder.isEmpty() || !TaskFolders::StaysInside(p.folder, folder))
        return;
    p.validatorFolder = folder;
    const QFileInfoList files = entries(p.folder, folder);
    auto having = [&files](const QStringList& suffixes) {
        QStringList found;
        for (const QFileInfo& f : files)
            if (f.isFile() && suffixes.contains(f.suffix()))
                found << f.absoluteFilePath();
        return found;
    };
    // The first language with a file wins, so a folder with both check.cpp and gen.py counts as
    // C++. Only files directly in the folder are seen. When none match, validatorFolder stays set
    // while the language stays None.
    if (!(p.validatorSources = having({"cpp", "cc", "cxx"})).isEmpty())
        p.validatorLanguage = ValidatorLanguage::Cpp;
    else if (!(p.validatorSources = having({"py"})).isEmpty())
        p.validatorLanguage = ValidatorLanguage::Python;
    else if (!(p.validatorSources = having({"java"})).isEmpty())
        p.validatorLanguage = ValidatorLanguage::Java;
}

} // namespace

namespace ProblemPackages {

bool IsPackage(const QString& folder) {
    const QFileInfo yaml(folder + QStringLiteral("/problem.yaml"));
    return yaml.isFile() && !yaml.isSymLink();
}

ProblemPackage Read(const QString& folder) {
    ProblemPackage p;
    // The other paths of the package are built on this absolute, cleaned one.
    p.folder = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    if (!IsPackage(p.folder))
        throw CommandError(text(TaskTexts::kNotATask).arg(p.folder));
    const YamlNode yaml = readYaml(p.folder, p.folder + QStringLiteral("/problem.yaml"));
    // A null root is let through and the fields keep their defaults; a list or a lone scalar is
    // refused.
    if (yaml.kind != YamlNode::Kind::Mapping && !yaml.isNull())
        throw CommandError(
            text(TaskTexts::kPackageBadYaml)
                .arg(p.folder + QStringLiteral("/problem.yaml"), QStringLiteral("not a mapping")));
    p.modern =
        yaml[QStringLiteral("problem_format_version")].text().startsWith(QLatin1String("2023-07"));
    p.name = preferredName(yaml[QStringLiteral("name")]);
    const QStringList type = words(yaml[QStringLiteral("type")]);
    const QStringList validation = words(yaml[QStringLiteral("validation")]);
    // Decided before the tests are listed, but after the name is read, because the refusal gives
    // that name. A multi-pass problem is refused along with the interactive ones.
    p.interactive = type.contains(QLatin1String("interactive")) ||
                    type.contains(QLatin1String("multi-pass")) ||
                    validation.contains(QLatin1String("interactive"));
    if (p.interactive)
        throw CommandError(
            text(TaskTexts::kPackageInteractive).arg(p.name.isEmpty() ? p.folder : p.name));
    p.scoring = type.contains(QLatin1String("scoring")) ||
                validation.contains(QLatin1String("score")) ||
                yaml[QStringLiteral("grading")].kind != YamlNode::Kind::Null;
    const YamlNode& limits = yaml[QStringLiteral("limits")];
    // Seconds become milliseconds: 1.5 gives 1500. A value that is missing, zero or negative
    // leaves the default, and the same goes for the two limits below.
    if (const std::optional<double> t = limits[QStringLiteral("time_limit")].number(); t && *t > 0)
        p.timeMs = int(std::lround(*t * 1000));
    if (const std::optional<double> m = limits[QStringLiteral("time_multiplier")].number();
        m && *m > 0)
        p.timeMultiplier = *m;
    if (const std::optional<double> m = limits[QStringLiteral("memory")].number(); m && *m > 0)
        p.memoryMb = int(std::lround(*m));
    // 2023-07 keeps the flags in data/testdata.yaml, the older version in problem.yaml.
    const YamlNode data = readYaml(p.folder, p.folder + QStringLiteral("/data/testdata.yaml"));
    // Words found under both keys are joined; validator_flags from problem.yaml is asked only when
    // neither gave one.
    for (const char* key : {"output_validator_args", "output_validator_flags"})
        p.validatorFlags << words(data[QLatin1String(key)]);
    if (p.validatorFlags.isEmpty())
        p.validatorFlags = words(yaml[QStringLiteral("validator_flags")]);
    findValidator(p);
    // Must follow findValidator: "custom" promises a validator, and without its folder the answers
    // could not be judged as the package asks.
    if (p.validatorFolder.isEmpty() && validation.contains(QLatin1String("custom")))
        throw CommandError(text(TaskTexts::kPackageNoValidator).arg(p.folder));
    // Samples go first, and both calls must come before readGroups, which refers to tests by
    // position.
    collect(p, p.folder + QStringLiteral("/data/sample"), QString(), true);
    collect(p, p.folder + QStringLiteral("/data/secret"), QString(), false);
    if (p.tests.isEmpty())
        throw CommandError(text(TaskTexts::kPackageNoTests).arg(p.folder));
    if (p.scoring)
        readGroups(p);
    p.statementPath = findStatement(p, &p.statementTex);
    for (const QFileInfo& file :
         entries(p.folder, p.folder + QStringLiteral("/submissions/accepted"),
                 {QStringLiteral("*.java")}))
        if (file.isFile())
            p.accepted << file.absoluteFilePath();
    return p;
}

} // namespace ProblemPackages
