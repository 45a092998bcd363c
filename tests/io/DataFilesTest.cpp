/*
 * Checks how DataFiles reads a data file up to a byte limit and words the sizes and the notice for
 * a file that was cut. The reading test writes each case to a temporary folder, reads it back with
 * a small limit, and builds the expected page from the shown lines plus the notice.
 */
#include "io/DataFiles.h"
#include "TempIdeFolder.h"
#include "app/CommandError.h"

#include <gtest/gtest.h>

namespace {

TEST(DataFilesTest, SizeForThePupil) {
    const qint64 mb = 1024 * 1024;
    // Sizes use a decimal comma. One byte over 2 MB already reads 2,1, so it differs from the 2 MB
    // shown, while 89 and a third reads 89.
    const struct {
        qint64 bytes;
        const char* text;
    } cases[] = {
        {0, "0 МБ"},
        {2 * mb, "2 МБ"},
        {2 * mb + 1, "2,1 МБ"}, // just over the part shown
        {5 * mb / 2, "2,5 МБ"},
        {10 * mb, "10 МБ"},
        {89 * mb + mb / 3, "89 МБ"},
        {100 * mb, "100 МБ"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DataFiles::SizeText(c.bytes), QString::fromUtf8(c.text)) << c.bytes;
}

TEST(DataFilesTest, LongFilesAreCutAtALineEndAndSaySo) {
    // With limit 10, "12\n34\r\n5678\n90\n" breaks inside "5678", so the page goes back to the
    // line end at byte 7 and shows "12\n34". Without any line end only a split character is
    // dropped: in "abcdefgЖЖ" byte 10 is the first half of the second Ж.
    const struct {
        const char* name;
        QByteArray bytes;
        qint64 limit;
        QString shown; // before the notice, when cut
        bool cut;
    } cases[] = {
        {"Short", "1 2\r\n3\n", 8, "1 2\n3", false},
        {"ExactlyTheLimit", "1234567\n", 8, "1234567", false},
        {"AfterTheLastLineEnd", "12\n34\r\n5678\n90\n", 10, "12\n34", true},
        {"AfterALoneCr", "12\r345678\n", 8, "12", true},
        {"NoLineEndKeepsWholeCharacters", "abcdefgЖЖ", 10, "abcdefgЖ", true},
        {"NoLineEndAtACharacterStart", "abcdefЖЖx", 10, "abcdefЖЖ", true},
    };
    TempIdeFolder dir;
    for (const auto& c : cases) {
        const QString path = dir.write(c.name, c.bytes);
        const DataFiles::Page page = DataFiles::Read(path, c.limit);
        EXPECT_EQ(page.cut, c.cut) << c.name;
        // The full size on disk, even when only part of it was loaded.
        EXPECT_EQ(page.fileSize, c.bytes.size()) << c.name;
        const QString notice = DataFiles::CutNotice(c.limit, c.bytes.size());
        EXPECT_EQ(page.text, c.cut ? c.shown + "\n" + notice : c.shown) << c.name;
    }
    EXPECT_EQ(DataFiles::CutNotice(2 * 1024 * 1024, 89 * 1024 * 1024),
              "… (показаны только первые 2 МБ из 89 МБ, остальное не загружено)");
    // A folder cannot be read as a file, and this is reported by an exception, not an empty page.
    EXPECT_THROW(DataFiles::Read(dir.makeDir("folder")), CommandError);
}

} // namespace
