/*
 * Checks how a folder of files becomes an ordered list of tests, and which name and paths the next
 * new test would get. The tests build real files, links and pipes in temporary folders, run
 * discovery on them and compare names and full paths. Two layouts are covered: a bare number with
 * ".a" for the answer, and ".in" with ".out". The next-test checks feed the discovered list back
 * in, so they depend on its numeric order.
 */
#include "judge/TestDiscovery.h"
#include "TempIdeFolder.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Expected {
    const char* name;
    const char* input;  // file name in the folder
    const char* answer; // '' when none
};

// The size assertion returns from this helper before the loop can index past the shorter list.
// File names are turned into full paths inside the folder, and an empty answer name stands for an
// empty path.
void expectTests(const TempIdeFolder& folder, const QList<TestCase>& tests,
                 const std::vector<Expected>& expected) {
    ASSERT_EQ(tests.size(), qsizetype(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(tests[i].name, expected[i].name);
        EXPECT_EQ(tests[i].inputPath, folder.file(expected[i].input));
        EXPECT_EQ(tests[i].answerPath, *expected[i].answer ? folder.file(expected[i].answer) : "");
    }
}

// Order follows the number, not the text, so "3" comes before "04" while names keep their zeros.
// An answer with no input, such as 07.a, makes no test, and neither do other endings or names that
// are not numbers.
TEST(TestDiscoveryTest, FindsBothLayoutsInNumericOrderWithGapsAndMissingAnswers) {
    TempIdeFolder f;
    for (const char* name : {"01", "01.a", "02", "02.a", "05", "05.a", "10.in", "10.out", "3.in",
                             "04", "07.a", "readme.txt", "06.ans", "08.in.bak", "ab", "ab.a"})
        f.write(name, "1 2\r\n");
    f.makeDir("09"); // a folder is not a test
    expectTests(f, TestDiscovery::discover(f.path()),
                {{"01", "01", "01.a"},
                 {"02", "02", "02.a"},
                 {"3", "3.in", ""},
                 {"04", "04", ""},
                 {"05", "05", "05.a"},
                 {"10", "10.in", "10.out"}});
}

TEST(TestDiscoveryTest, PlainLayoutWinsWhenANumberHasBoth) {
    TempIdeFolder f;
    for (const char* name : {"01", "01.a", "01.in", "01.out"})
        f.write(name, "");
    expectTests(f, TestDiscovery::discover(f.path()), {{"01", "01", "01.a"}});
}

// Links that lead out of the program's folder, to a file or to nothing, and a named pipe are no
// test files: an input is no test, an answer is none; a link that stays inside counts.
TEST(TestDiscoveryTest, LinksOutOfTheProgramFolderAndPipesAreNoTestFiles) {
    TempIdeFolder outside, program;
    const QString tests = program.makeDir("tests");
    const QString secret = outside.write("secret", "1 2\n");
    program.write("tests/01", "1\n");
    program.write("inside", "3\n");
    program.write("tests/05", "5\n");
    // The boundary is the program's folder, not its tests folder: 04 points to a file one level
    // above the tests and still counts. 02 is lost with its input, while 01 and 05 stay and merely
    // lose their answers.
    const struct {
        const char* name;
        QString to;
    } links[] = {{"01.a", secret},
                 {"02", secret},
                 {"02.a", secret},
                 {"03", outside.file("none")},
                 {"04", program.file("inside")},
                 {"05.a", outside.file("none")}};
    for (const auto& l : links)
        ASSERT_EQ(::symlink(QFile::encodeName(l.to).constData(),
                            QFile::encodeName(tests + "/" + l.name).constData()),
                  0);
    // Opening a pipe for reading blocks until something writes to it, so 06 must not be taken for
    // an input.
    ASSERT_EQ(::mkfifo(QFile::encodeName(tests + "/06").constData(), 0644), 0);
    const QList<TestCase> found = TestDiscovery::discover(tests);
    ASSERT_EQ(found.size(), 3);
    EXPECT_EQ(found[0].name, "01");
    EXPECT_EQ(found[0].answerPath, "");
    EXPECT_EQ(found[1].name, "04");
    EXPECT_EQ(found[2].name, "05");
    EXPECT_EQ(found[2].answerPath, "");
}

TEST(TestDiscoveryTest, MissingFolderHasNoTests) {
    TempIdeFolder f;
    EXPECT_TRUE(TestDiscovery::discover(f.file("tests")).isEmpty());
    EXPECT_EQ(TestDiscovery::testsFolderOf(f.path()), f.path() + "/tests");
}

TEST(TestDiscoveryTest, NextTestFollowsTheNumberingAndLayoutOfTheLastOne) {
    TempIdeFolder f;
    // With no tests to follow, numbering starts at 01 in the plain layout.
    const TestCase first = TestDiscovery::nextTest(f.path(), {});
    EXPECT_EQ(first.name, "01");
    EXPECT_EQ(first.inputPath, f.file("01"));
    EXPECT_EQ(first.answerPath, f.file("01.a"));

    f.write("01", "");
    f.write("07", "");
    f.write("07.a", "");
    // The number is the last one plus one, so 01 and 07 give 08 and the gap stays unfilled.
    const TestCase afterGap = TestDiscovery::nextTest(f.path(), TestDiscovery::discover(f.path()));
    EXPECT_EQ(afterGap.name, "08");
    EXPECT_EQ(afterGap.answerPath, f.file("08.a"));

    // The input alone sets the layout, as there is no 099.out. 99 plus 1 gives 100.
    f.write("099.in", "");
    const TestCase inOut = TestDiscovery::nextTest(f.path(), TestDiscovery::discover(f.path()));
    EXPECT_EQ(inOut.name, "100");
    EXPECT_EQ(inOut.inputPath, f.file("100.in"));
    EXPECT_EQ(inOut.answerPath, f.file("100.out"));
}

} // namespace
