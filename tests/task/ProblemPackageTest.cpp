/*
 * Checks the way a problem package on disk becomes a task folder, from its YAML and validator
 * flags up to whole packages and .zip archives. The package tests build a small package with
 * PackageFixture, look at it through ProblemPackages::Read, then let PackageTasks::Resolve make
 * the task and read that back with TaskFolders::Read and TestDiscovery. Refusals are expected as a
 * CommandError, recognised by a fragment of its Russian text. Within one test the steps share a
 * fixture and often change it between calls, so their order matters; between tests nothing is
 * shared.
 */
#include "task/ProblemPackage.h"
#include "PackageFixture.h"
#include "app/CommandError.h"
#include "judge/AnswerComparison.h"
#include "judge/TestDiscovery.h"
#include "judge/ValidatorFlags.h"
#include "task/PackageArchive.h"
#include "task/PackageTask.h"
#include "task/TaskFolder.h"
#include "task/Yaml.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>
#include <tuple>

namespace {

// A file that cannot be opened reads as empty text, so a wrong path shows up as a failed
// comparison below.
QString read(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

} // namespace

// The YAML packages write: nested maps, lists in both styles, quoted and plain scalars,
// comments; what a small file has no need of (aliases, anchors, huge depth) is refused.
TEST(YamlTest, ReadsWhatPackagesWriteAndRefusesAliases) {
    // Block and flow forms stand side by side on purpose: "name" is an indented map and "limits" a
    // braced one, "keywords" a bracketed list and "flags" a dashed one, and the same accessors
    // must read both.
    const std::optional<YamlNode> doc = Yaml::Parse("# comment\n"
                                                    "name:\n  en: Hello\n  ru: 'Привет'\n"
                                                    "limits: {time_limit: 2.5, memory: 512}\n"
                                                    "keywords: [a, b]\n"
                                                    "flags:\n  - case_sensitive\n  - \"x y\"\n"
                                                    "empty:\n"
                                                    "yes_no: true\n");
    // The checks below dereference the optional, so the test has to stop here if parsing failed.
    ASSERT_TRUE(doc);
    EXPECT_EQ((*doc)["name"]["ru"].text(), "Привет");
    // The quotes are not part of the text, but the node remembers that it had them.
    EXPECT_TRUE((*doc)["name"]["ru"].quoted);
    EXPECT_EQ((*doc)["limits"]["time_limit"].number(), 2.5);
    EXPECT_EQ((*doc)["limits"]["memory"].number(), 512);
    EXPECT_EQ((*doc)["keywords"].items.size(), 2);
    EXPECT_EQ((*doc)["flags"].items[1].text(), "x y");
    EXPECT_TRUE((*doc)["empty"].isNull());
    // Looking up a key that is not there gives a null node which can itself be indexed, so a chain
    // of lookups needs no check at each step.
    EXPECT_TRUE((*doc)["missing"]["deeper"].isNull());
    EXPECT_EQ((*doc)["yes_no"].boolean(), true);
    EXPECT_FALSE((*doc)["name"].number());

    // In turn: an anchor with its alias, a list never closed, a list used as a key, and a second
    // ": " inside a plain value. Each must also give a reason.
    for (const char* bad : {"a: &x [1, 2]\nb: *x\n", "a: [1, 2\n", "{[1]: 2}\n", "a: b: c\n"}) {
        QString why;
        EXPECT_FALSE(Yaml::Parse(bad, &why)) << bad;
        EXPECT_FALSE(why.isEmpty()) << bad;
    }
    // The brackets balance, so only the depth of 100 can be the ground for refusing this one.
    EXPECT_FALSE(Yaml::Parse(QByteArray(100, '[') + QByteArray(100, ']')));
    // Empty input is a null document and not an error; the optional must hold a value here.
    EXPECT_TRUE(Yaml::Parse("")->isNull());
}

// Each flag of the default validator, as our comparison judges a pair of answers.
TEST(ValidatorFlagsTest, EachFlagJudgesAsTheDefaultValidator) {
    struct Case {
        QStringList flags;
        const char *expected, *received;
        bool same;
    };
    // The tolerance rows turn on how the error is measured. Between 1000 and 1000.9 it is 0.9, or
    // 0.0009 of the expected value: within 1e-3 relatively, far beyond it absolutely. Between
    // 0.0001 and 0.0002 it is the reverse: 0.0001 absolutely, but 100 % relatively. With both
    // limits given, meeting one of them is enough, and so it is with plain float_tolerance.
    const Case cases[] = {
        {{}, "Hello World\n", "hello   world", true},
        {{}, "Hello World\n", "hello worlds", false},
        {{"case_sensitive"}, "Hello World\n", "hello world", false},
        {{"case_sensitive"}, "Hello World\n", "Hello\nWorld\n", true},
        {{"space_change_sensitive"}, "a b\n", "a  b\n", false},
        {{"space_change_sensitive"}, "A b\n", "a b\n", true},
        {{"space_change_sensitive", "case_sensitive"}, "A b\n", "a b\n", false},
        {{"float_tolerance", "1e-3"}, "1.0 x\n", "1.0009 X", true},
        {{"float_tolerance", "1e-3"}, "1000\n", "1000.9", true}, // relative
        {{"float_tolerance", "1e-3"}, "1.0\n", "1.002", false},
        {{"float_absolute_tolerance", "1e-3"}, "1000\n", "1000.9", false},
        {{"float_absolute_tolerance", "1e-3"}, "1\n", "1.0009", true},
        {{"float_relative_tolerance", "1e-3"}, "1000\n", "1000.9", true},
        {{"float_relative_tolerance", "1e-3"}, "0.0001\n", "0.0002", false},
        {{"float_relative_tolerance", "1e-3", "float_absolute_tolerance", "1e-3"},
         "0.0001\n",
         "0.0002",
         true},
        {{"float_tolerance", "1e-3"}, "1.0\n", "one", false},
    };
    // Both steps are judged together: the flags become a rule, and the rule compares the answers.
    // The message prints the flags and the pair, since the loop gives no other hint of which row
    // failed.
    for (const Case& c : cases) {
        const ComparisonRule rule = ValidatorFlags::ToRule(c.flags);
        EXPECT_EQ(AnswerComparison::Compare(c.expected, c.received, rule).same, c.same)
            << c.flags.join(' ').toStdString() << ": " << c.expected << " / " << c.received;
    }
    QStringList lost;
    ValidatorFlags::ToRule({"float_tolerance", "abc", "space_change_sensitive", "float_tolerance",
                            "1e-6", "frobnicate"},
                           &lost);
    // A value that is no number is lost together with its flag, while the later "float_tolerance
    // 1e-6" still counts. Numbers cannot be compared with strict spacing as well, so
    // space_change_sensitive gives way; it is reported last although it came before "frobnicate".
    EXPECT_EQ(lost, (QStringList{"float_tolerance abc", "frobnicate", "space_change_sensitive"}));

    // Back to flags: each comparison of ours that the default validator has, and the two it
    // has not.
    QStringList flags;
    // ignoreCase keeps its default, under which case matters; that is why case_sensitive is
    // expected among the flags.
    ComparisonRule numbers;
    numbers.kind = Comparison::Numbers;
    numbers.tolerance = 0.01;
    EXPECT_TRUE(ValidatorFlags::FromRule(numbers, &flags));
    EXPECT_EQ(flags, (QStringList{"case_sensitive", "float_tolerance", "0.01"}));
    // The list still holds the flags of the previous rule, so FromRule must replace them and not
    // append: otherwise Words, the first kind tried, would keep "float_tolerance 0.01" and come
    // back as Numbers.
    for (Comparison kind : {Comparison::Words, Comparison::Exact, Comparison::Numbers}) {
        ComparisonRule rule = numbers;
        rule.kind = kind;
        ValidatorFlags::FromRule(rule, &flags);
        const ComparisonRule back = ValidatorFlags::ToRule(flags);
        EXPECT_EQ(back.kind, kind);
        EXPECT_FALSE(back.ignoreCase);
    }
    // For these kinds the return value is the only sign that the rule could not be expressed, so a
    // caller has to look at it.
    for (Comparison kind : {Comparison::Lines, Comparison::YesNo}) {
        ComparisonRule rule;
        rule.kind = kind;
        EXPECT_FALSE(ValidatorFlags::FromRule(rule, &flags));
    }
}

// A 2023-07 package: the name by language, limits, samples before secret tests in file-name
// order through nested folders, groups with their scores, the Russian statement before the
// English one, validator arguments from testdata.yaml.
TEST(ProblemPackageTest, Reads2023PackageIntoATask) {
    PackageFixture f;
    // The limit is in seconds and may have a fraction: 1.5 becomes 1500 ms below.
    f.write("problem.yaml", "problem_format_version: 2023-07-draft\n"
                            "type: scoring\n"
                            "name:\n  en: Sum\n  ru: Сумма\n"
                            "limits:\n  time_limit: 1.5\n  memory: 512\n");
    // Placed at the top of data, these arguments set the comparison for the whole task. They do
    // not name case_sensitive, so case is ignored.
    f.write("data/testdata.yaml", "output_validator_args: float_tolerance 1e-4\n");
    // Written out of order on purpose, b before a. The test x lies one folder deeper, yet belongs
    // to g2, the folder directly under secret.
    f.tests({{"sample/1", {"1 2\n", "3\n"}},
             {"secret/g1/b", {"2 2\n", "4\n"}},
             {"secret/g1/a", {"1 1\n", "2\n"}},
             {"secret/g2/c/x", {"5 5\n", "10\n"}},
             {"secret/g2/d", {"6 6\n", "12\n"}}});
    // The score is accepted in both places: under "scoring" here, at the top level in g2.
    f.write("data/secret/g1/testdata.yaml", "scoring:\n  score: 40\n");
    f.write("data/secret/g2/testdata.yaml", "score: 60\n");
    f.write("problem_statement/problem.en.md", "Add two numbers.\n");
    f.write("problem_statement/problem.ru.md", "Сложите два числа.\n\n![рис](pic.png)\n");
    f.write("problem_statement/pic.png", "PNG");

    const ProblemPackage p = ProblemPackages::Read(f.path());
    EXPECT_TRUE(p.modern);
    EXPECT_EQ(p.name, "Сумма");
    EXPECT_EQ(p.timeMs, 1500);
    EXPECT_EQ(p.memoryMb, 512);
    ASSERT_EQ(p.tests.size(), 5);
    QStringList order;
    // Each entry is "file:group"; a sample has no group, hence "1.in:" with nothing after the
    // colon.
    for (const PackageTest& t : p.tests)
        order << QFileInfo(t.input).fileName() + ":" + t.group;
    EXPECT_EQ(order, (QStringList{"1.in:", "a.in:g1", "b.in:g1", "x.in:g2", "d.in:g2"}));
    EXPECT_TRUE(p.tests[0].sample);
    ASSERT_EQ(p.groups.size(), 2);
    EXPECT_EQ(p.groups[0].points, 40);
    // Package groups hold indexes from 0 into p.tests: x and d are the fourth and fifth tests, so
    // 3 and 4.
    EXPECT_EQ(p.groups[1].tests, (QList<int>{3, 4}));

    QStringList notes;
    const QString folder = PackageTasks::Resolve(f.path(), PackageTools(), &notes);
    // The package states both limits and they are taken as they are, so there is nothing to tell.
    EXPECT_TRUE(notes.isEmpty()) << notes.join('\n').toStdString();
    const TaskFolder task = TaskFolders::Read(folder);
    EXPECT_TRUE(task.messages.isEmpty()) << task.messages.join('\n').toStdString();
    EXPECT_EQ(task.title(), "Сумма");
    EXPECT_EQ(task.settings.timeMs, 1500);
    EXPECT_EQ(task.settings.memoryMb, 512);
    EXPECT_EQ(task.settings.comparison.kind, Comparison::Numbers);
    EXPECT_DOUBLE_EQ(task.settings.comparison.tolerance, 1e-4);
    EXPECT_TRUE(task.settings.comparison.ignoreCase);
    ASSERT_EQ(task.settings.groups.size(), 2);
    // Task groups count tests from 1, and the sample is number 1. So a and b, at indexes 1 and 2
    // in the package, are tests 2 to 3 here.
    EXPECT_EQ(task.settings.groups[0].first, 2);
    EXPECT_EQ(task.settings.groups[0].last, 3);
    EXPECT_EQ(task.settings.groups[1].points, 60);
    const QList<TestCase> tests = TestDiscovery::discover(TestDiscovery::testsFolderOf(folder));
    ASSERT_EQ(tests.size(), 5);
    EXPECT_EQ(read(tests[3].inputPath), "5 5\n");
    EXPECT_EQ(read(tests[3].answerPath), "10\n");
    EXPECT_EQ(task.statementKind, StatementKind::Markdown);
    const QString statement = read(task.statementPath);
    // The Markdown source has neither a heading nor an example: the title comes from problem.yaml
    // and the example from data/sample.
    EXPECT_TRUE(statement.startsWith("# Сумма\n")) << statement.toStdString();
    EXPECT_TRUE(statement.contains("Сложите два числа."));
    EXPECT_TRUE(statement.contains("## Пример 1\n\nВходные данные:\n\n```\n1 2\n"));
    // The statement names the picture by a relative path, so it has to lie beside the statement in
    // the task folder.
    EXPECT_TRUE(QFileInfo(folder + "/pic.png").isFile());

    // Opened again, the pupil's work stays; the rest follows the package.
    QFile(folder + "/Main.java").open(QIODevice::WriteOnly);
    // d is the fifth test in package order, so its new answer must turn up as tests/05.out.
    f.write("data/secret/g2/d.ans", "13\n");
    EXPECT_EQ(PackageTasks::Resolve(f.path(), PackageTools()), folder);
    EXPECT_TRUE(QFileInfo(folder + "/Main.java").exists());
    EXPECT_EQ(read(folder + "/tests/05.out"), "13\n");

    // Without Russian the English statement; LaTeX shown as text with a note.
    QFile::remove(f.path() + "/problem_statement/problem.ru.md");
    // The statement is written anew under the same name, условие.md, whichever language or format
    // it came from.
    PackageTasks::Resolve(f.path(), PackageTools());
    EXPECT_TRUE(read(folder + "/условие.md").contains("Add two numbers."));
    QFile::remove(f.path() + "/problem_statement/problem.en.md");
    f.write("problem_statement/problem.en.tex", "\\problemname{Sum}\nAdd $a+b$.\n");
    PackageTasks::Resolve(f.path(), PackageTools());
    const QString tex = read(folder + "/условие.md");
    EXPECT_TRUE(tex.contains("LaTeX")) << tex.toStdString();
    // The source is fenced with four backticks, so a run of three inside it would not end the
    // block.
    EXPECT_TRUE(tex.contains("````\n\\problemname{Sum}\nAdd $a+b$.")) << tex.toStdString();
}

// A legacy package: the name as a plain string, flags in problem.yaml, the points of legacy
// test groups (accept_score per test, summed unless the grader takes the minimum), and a
// package without a time limit or an accepted solution gets 1 s and says so.
TEST(ProblemPackageTest, ReadsLegacyPackageAndSaysWhatItChose) {
    PackageFixture f;
    // Two things are left for Resolve to settle: no time limit is given, and the memory limit is
    // above the 4096 MB the task ends up with. Both flags together mean an exact comparison.
    f.write("problem.yaml", "name: Echo\nvalidation: default\nvalidator_flags: case_sensitive "
                            "space_change_sensitive\ntype: scoring\nlimits:\n  memory: 100000\n");
    f.tests({{"secret/a/1", {"x\n", "x\n"}},
             {"secret/a/2", {"y\n", "y\n"}},
             {"secret/b/3", {"z\n", "z\n"}},
             {"secret/b/4", {"w\n", "w\n"}}});
    // With "min" the folder is one group worth 10 for both tests. Folder b has no such flag, so
    // its tests 3 and 4 become two groups of 5 points each, both named b.
    f.write("data/secret/a/testdata.yaml", "accept_score: 10\ngrader_flags: min\n");
    f.write("data/secret/b/testdata.yaml", "accept_score: 5\n");
    const ProblemPackage p = ProblemPackages::Read(f.path());
    EXPECT_FALSE(p.modern);
    EXPECT_EQ(p.name, "Echo");
    // Zero means that the package gave no limit; the 1000 ms appears only in the task that Resolve
    // makes.
    EXPECT_EQ(p.timeMs, 0);
    QStringList groups;
    for (const PackageGroup& g : p.groups)
        groups << QString("%1:%2:%3").arg(g.name).arg(g.points).arg(g.tests.size());
    EXPECT_EQ(groups, (QStringList{"a:10:2", "b:5:1", "b:5:1"}));

    QStringList notes;
    const TaskFolder task =
        TaskFolders::Read(PackageTasks::Resolve(f.path(), PackageTools(), &notes));
    EXPECT_EQ(task.settings.comparison.kind, Comparison::Exact);
    EXPECT_FALSE(task.settings.comparison.ignoreCase);
    EXPECT_EQ(task.settings.timeMs, 1000);
    EXPECT_EQ(task.settings.memoryMb, 4096);
    // The notes come in a fixed order, time and then memory, and are indexed below.
    ASSERT_EQ(notes.size(), 2) << notes.join('\n').toStdString();
    EXPECT_TRUE(notes[0].contains("взята 1 с")) << notes[0].toStdString();
    EXPECT_TRUE(notes[1].contains("4096 МБ")) << notes[1].toStdString();
    // The choice is told to the reader of the statement too, not only to the caller.
    EXPECT_TRUE(read(task.statementPath).contains(notes[0]));
    EXPECT_EQ(task.settings.groups.size(), 3);
}

// What a task cannot be is refused with a sentence that says why, and nothing is made.
TEST(ProblemPackageTest, InteractiveAndBrokenPackagesAreRefused) {
    struct Case {
        const char* yaml;
        const char* says;
    };
    // The first three are refused by kind: a word in the legacy "validation", the newer "type",
    // and one entry of a "type" list. The fourth cannot be parsed. The last asks for a custom
    // validator, and the package has none.
    const Case cases[] = {
        {"name: Guess\nvalidation: custom interactive\n", "интерактивная"},
        {"problem_format_version: 2023-07-draft\nname: Guess\ntype: interactive\n",
         "интерактивная"},
        {"problem_format_version: 2023-07-draft\ntype: [scoring, multi-pass]\n", "интерактивная"},
        {"name: [unclosed\n", "YAML"},
        {"name: X\nvalidation: custom\n", "output_validator"},
    };
    for (const Case& c : cases) {
        // A new fixture for each case, so that a cache folder found afterwards could only come
        // from this case.
        PackageFixture f;
        f.write("problem.yaml", c.yaml);
        f.tests({{"secret/1", {"1\n", "1\n"}}});
        try {
            PackageTasks::Resolve(f.path(), PackageTools());
            // Reached only when Resolve did not throw.
            ADD_FAILURE() << "opened: " << c.yaml;
        } catch (const CommandError& e) {
            EXPECT_TRUE(e.text().contains(QString::fromUtf8(c.says))) << e.text().toStdString();
        }
        // A refusal must leave no half-made task, which a later opening could take for a finished
        // one.
        EXPECT_FALSE(QDir(PackageTasks::CacheFolderFor(f.path())).exists()) << c.yaml;
    }
    // Valid YAML is not enough: a package without a single test is refused too.
    PackageFixture empty;
    empty.write("problem.yaml", "name: Empty\n");
    EXPECT_THROW(PackageTasks::Resolve(empty.path(), PackageTools()), CommandError);
    // A folder that is neither a task nor a package is no task.
    EXPECT_EQ(PackageTasks::Resolve(empty.root.makeDir("plain"), PackageTools()), QString());
}

// A package from outside may point out of itself: a test, a statement or a validator reached
// through a link is not taken, so nothing outside the package is copied into the task.
TEST(ProblemPackageTest, LinksOutOfThePackageAreNotFollowed) {
    PackageFixture f;
    // The file lies in the fixture's root, beside the package and not in it.
    const QString secret = f.root.write("secret.txt", "TEACHER-SECRET\n");
    f.write("problem.yaml", "name: Links\n");
    f.tests({{"secret/1", {"1\n", "1\n"}}});
    QDir().mkpath(f.path() + "/problem_statement");
    QFile::link(secret, f.path() + "/problem_statement/problem.ru.md");
    QFile::link(secret, f.path() + "/data/secret/2.in");
    QFile::link(secret, f.path() + "/data/secret/1.ans.tmp");
    // The real answer has to go first, because making a link fails when the name is already taken.
    QFile::remove(f.path() + "/data/secret/1.ans");
    QFile::link(secret, f.path() + "/data/secret/1.ans");
    QFile::link(f.root.path(), f.path() + "/data/secret/outside");
    const ProblemPackage p = ProblemPackages::Read(f.path());
    // Only 1.in is an ordinary file: 2.in is a link, and "outside" is a linked folder that must
    // not be searched.
    ASSERT_EQ(p.tests.size(), 1);
    // The test itself stays and merely has no answer; the linked one is neither read nor allowed
    // to drop the test.
    EXPECT_EQ(p.tests[0].answer, QString());
    EXPECT_EQ(p.statementPath, QString());
    const QString folder = PackageTasks::Resolve(f.path(), PackageTools());
    QProcess grep;
    grep.start("grep", {"-r", "TEACHER-SECRET", folder});
    grep.waitForFinished();
    // grep exits with 1 when it searched and found nothing, and with 2 on an error such as a
    // missing folder, so exactly 1 is wanted.
    EXPECT_EQ(grep.exitCode(), 1) << grep.readAll().constData();
}

// A package as a .zip is unpacked into the cache and opened; archives whose entries would
// land outside, links and archives too large are refused before anything is written.
TEST(PackageArchiveTest, ZipsOpenAndHostileOnesAreRefused) {
    PackageFixture f;
    f.write("problem.yaml", "name: Zipped\n");
    f.tests({{"secret/1", {"1\n", "1\n"}}});
    // Runs zip inside the folder `in`, so entry names are relative to it. "-y" stores a link as a
    // link; without it link.zip would hold the target's contents and test nothing.
    auto zip = [&f](const QString& name, const QStringList& args, const QString& in) {
        QProcess p;
        p.setWorkingDirectory(in);
        p.start("zip", QStringList{"-q", "-r", "-y", f.root.file(name)} + args);
        p.waitForFinished();
        return f.root.file(name);
    };
    // The package inside a folder of its own, as archivers often make it.
    const QString good = zip("good.zip", {"pkg"}, f.root.path());
    const QString folder = PackageTasks::Resolve(good, PackageTools());
    EXPECT_EQ(TaskFolders::Read(folder).title(), "Zipped");
    // The task made from an archive lies in the cache, not beside the .zip.
    EXPECT_TRUE(folder.startsWith(f.cacheRoot.path())) << folder.toStdString();

    // "..": an entry written by hand with a name that climbs out.
    f.root.write("w/a/b/escape.txt", "ESCAPED\n");
    QProcess climb;
    climb.setWorkingDirectory(f.root.file("w/a/b"));
    // Python's zipfile keeps the names as given, both the climbing one and the absolute one. The
    // problem.yaml entry makes the archive look like a package otherwise.
    climb.start("python3", {"-c",
                            "import zipfile,sys\n"
                            "z=zipfile.ZipFile(sys.argv[1],'w')\n"
                            "z.writestr('problem.yaml','name: X\\n')\n"
                            "z.writestr('../../escape.txt','ESCAPED')\n"
                            "z.writestr('/tmp/abs.txt','ESCAPED')\n",
                            f.root.file("climb.zip")});
    climb.waitForFinished();
    QFile::link("/etc/passwd", f.root.file("w/link"));
    const QString link = zip("link.zip", {"link"}, f.root.file("w"));
    // Each archive is paired with words from its own refusal, so being turned down for another
    // reason fails the test.
    for (const auto& [archive, says] : {std::pair{f.root.file("climb.zip"), "за пределы"},
                                        {link, "ссылка"},
                                        {f.root.write("junk.zip", "not a zip"), "не архив"}}) {
        try {
            PackageTasks::Resolve(archive, PackageTools());
            ADD_FAILURE() << archive.toStdString();
        } catch (const CommandError& e) {
            EXPECT_TRUE(e.text().contains(QString::fromUtf8(says))) << e.text().toStdString();
        }
    }
    // Two steps up from a folder in the cache could end at either of these places, depending on
    // how deep the archive is unpacked.
    EXPECT_FALSE(QFileInfo(f.cacheRoot.path() + "/escape.txt").exists());
    EXPECT_FALSE(QFileInfo(f.cacheRoot.file("ombrel-mini/escape.txt")).exists());
    // An empty string means there is no objection; the good archive shows that the check does not
    // simply refuse everything.
    EXPECT_EQ(PackageArchive::Refusal(good), QString());
}
