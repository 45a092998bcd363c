/*
 * Checks that the hash of a set of tests follows the names and bytes of the task's files and
 * ignores a test marked as the pupil's own. A small folder is written once and its hash becomes
 * the baseline. Each row of a table then changes the folder and undoes the change, and the folder
 * is hashed after both steps. The rows share that one folder, so an undo must restore it exactly
 * before the next row runs.
 */
#include "judge/TestSetHash.h"
#include "TempIdeFolder.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Any change a pupil could make to a task's tests changes the hash; the pupil's own tests and
// nothing else leave it as it was.
TEST(TestSetHashTest, EveryChangeOfTheTasksTestsShows) {
    TempIdeFolder folder;
    folder.write("tests/01", "1 2\n");
    folder.write("tests/01.a", "3\n");
    folder.write("tests/02", "2 2\n");
    folder.write("tests/02.a", "4\n");
    // Discovery runs again on each call, so the result follows the files as they are on disk at
    // that moment.
    const auto hash = [&folder] {
        return TestSetHash::Of(TestDiscovery::discover(folder.file("tests")));
    };
    const QString original = hash();
    EXPECT_EQ(original.size(), 64);
    EXPECT_EQ(hash(), original);

    QList<TestCase> withOwn = TestDiscovery::discover(folder.file("tests"));
    // The added case reuses the name 01 with other input, so an equal hash means it was left out
    // altogether.
    withOwn << TestCase{"01", folder.write("own/01", "9 9\n"), {}, true};
    EXPECT_EQ(TestSetHash::Of(withOwn), original);

    const struct {
        const char* what;
        std::function<void()> change, undo;
    } changes[] = {
        {"an answer edited", [&] { folder.write("tests/02.a", "5\n"); },
         [&] { folder.write("tests/02.a", "4\n"); }},
        {"an input edited", [&] { folder.write("tests/01", "1 3\n"); },
         [&] { folder.write("tests/01", "1 2\n"); }},
        {"an answer removed", [&] { QFile::remove(folder.file("tests/02.a")); },
         [&] { folder.write("tests/02.a", "4\n"); }},
        {"a test removed",
         [&] {
             QFile::remove(folder.file("tests/02"));
             QFile::remove(folder.file("tests/02.a"));
         },
         [&] {
             folder.write("tests/02", "2 2\n");
             folder.write("tests/02.a", "4\n");
         }},
        {"a test added", [&] { folder.write("tests/03", ""); },
         [&] { QFile::remove(folder.file("tests/03")); }},
        // Bytes moved from an input to its answer keep the total the same.
        {"bytes moved between files",
         [&] {
             // Run together, both pairs give the same six bytes, "1 2\n3\n", so only a hash that
             // knows where each file ends can tell them apart.
             folder.write("tests/01", "1 2\n3");
             folder.write("tests/01.a", "\n");
         },
         [&] {
             folder.write("tests/01", "1 2\n");
             folder.write("tests/01.a", "3\n");
         }},
    };
    for (const auto& c : changes) {
        c.change();
        EXPECT_NE(hash(), original) << c.what;
        c.undo();
        EXPECT_EQ(hash(), original) << c.what;
    }
}

} // namespace
