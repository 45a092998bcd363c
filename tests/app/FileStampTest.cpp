#include "app/FileStamp.h"
#include "TempIdeFolder.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>

namespace {

// ReadWrite keeps the content, and setFileTime needs the file open. A failed ASSERT leaves only
// this helper; the calling test runs on.
void setTime(const QString& path, const QDateTime& time) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
}

// The file A.java holds "class A {}\n" from 10:00 when the stamp is taken; then something
// happens to it, or nothing.
TEST(FileStampTest, ChangeIsTheFilesContentOrPresenceNotItsTime) {
    const QDateTime ten(QDate(2026, 12, 16), QTime(10, 0));
    const struct {
        const char* name;
        std::function<void(TempIdeFolder&)> happen;
        bool changed;
    } cases[] = {
        {"nothing", [](TempIdeFolder&) {}, false},
        {"the same bytes written again",
         [](TempIdeFolder& d) { d.write("A.java", "class A {}\n"); }, false},
        {"other bytes of the same size at the same time",
         [ten](TempIdeFolder& d) { setTime(d.write("A.java", "class B {}\n"), ten); }, true},
        {"a longer text", [](TempIdeFolder& d) { d.write("A.java", "class A {}\n\n"); }, true},
        {"removed", [](TempIdeFolder& d) { QFile::remove(d.file("A.java")); }, true},
    };
    // Writing the same bytes again moves the time away from 10:00 and must not count. The case
    // with "class B {}" sets 10:00 again, so neither size nor time differs and only the content
    // can tell.
    for (const auto& c : cases) {
        TempIdeFolder folder;
        const QString path = folder.write("A.java", "class A {}\n");
        setTime(path, ten);
        const FileStamp stamp = StampOf(path);
        c.happen(folder);
        EXPECT_EQ(ChangedSince(stamp, StampOf(path)), c.changed) << c.name;
    }
}

TEST(FileStampTest, AMissingFileChangesOnlyByAppearing) {
    TempIdeFolder folder;
    const QString path = folder.file("A.java");
    const FileStamp missing = StampOf(path);
    EXPECT_FALSE(missing.exists);
    EXPECT_FALSE(ChangedSince(missing, StampOf(path)));
    // An empty file is enough, since its presence alone is the change.
    folder.write("A.java", "");
    EXPECT_TRUE(ChangedSince(missing, StampOf(path)));
}

// A stamp made from the bytes the editor read tells what one read from the file tells, and
// holds to those bytes: a file that changed between the read and the stamp has changed.
TEST(FileStampTest, AStampOfReadBytesHoldsToThoseBytes) {
    TempIdeFolder folder;
    const QString path = folder.write("A.java", "class A {}\n");
    EXPECT_FALSE(ChangedSince(StampOfRead(path, "class A {}\n"), StampOf(path)));
    EXPECT_TRUE(ChangedSince(StampOfRead(path, "class B {}\n"), StampOf(path)));
    EXPECT_TRUE(StampOfRead(path, "class A {}\n", 4).hash.isEmpty());
    EXPECT_FALSE(StampOfRead(folder.file("B.java"), "class B {}\n").exists);
}

TEST(FileStampTest, AFileTooBigToReadIsToldBySizeAndTime) {
    TempIdeFolder folder;
    const QString path = folder.write("output.txt", "0123456789\n");
    const QDateTime ten(QDate(2026, 12, 16), QTime(10, 0));
    setTime(path, ten);
    // The limit of 4 is below the file's 11 bytes, so no hash is made.
    const FileStamp stamp = StampOf(path, 4);
    EXPECT_TRUE(stamp.hash.isEmpty());
    EXPECT_FALSE(ChangedSince(stamp, StampOf(path, 4)));
    setTime(path, ten.addSecs(1)); // the pupil's program wrote it again
    EXPECT_TRUE(ChangedSince(stamp, StampOf(path, 4)));
}

} // namespace
