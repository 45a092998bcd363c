/*
 * Pins down how text is cut into lines, how line ends are turned into LF, and how files are read
 * and written. The first two tests only compare values in memory; the others work in a temporary
 * folder and include saves that must fail. A failure has to arrive as a CommandError, and a failed
 * save has to leave the previous content as it was.
 */
#include "app/TextFiles.h"
#include "FileSizeLimit.h"
#include "NoPermissionOverride.h"
#include "TempIdeFolder.h"
#include "app/CommandError.h"

#include <QFile>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

// A line end closes a line and does not open another: "a\n" is one line, "\n" is one empty line
// and "" is none.
TEST(SplitLinesTest, AllLineEndsAndNoExtraLastLine) {
    const struct {
        const char* text;
        QStringList lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"\n", {""}},
        {"a\nb", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\r\n\r\n", {"a", ""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextFiles::splitLines(c.text), c.lines) << c.text;
}

TEST(WithLineFeedsTest, EveryLineEndsWithLfAndNothingElseChanges) {
    // The last case needs its explicit length of 9, because the zero byte inside would otherwise
    // end the literal.
    const struct {
        QByteArray bytes, saved;
    } cases[] = {
        {"", ""},
        {"a", "a\n"},
        {"a\n", "a\n"},
        {"\n\n", "\n\n"},
        {"\r", "\n"},
        {"a\r\nb\r\n", "a\nb\n"},
        {"a\rb", "a\nb\n"},
        {"a\n\r", "a\n\n"},     // LF then a lone CR: two line ends
        {"a\r\r\n", "a\n\n"},   // a lone CR, then CR LF
        {"  \t\r\n", "  \t\n"}, // blanks at a line end stay
        {QByteArray("\xCF\xF0\xFF\xC3\0z\r\n\xE8", 9),
         QByteArray("\xCF\xF0\xFF\xC3\0z\n\xE8\n", 9)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextFiles::withLineFeeds(c.bytes), c.saved)
            << c.bytes.toPercentEncoding().constData();
}

TEST(TextFilesTest, WritesUtf8WithLineFeedAfterEveryLine) {
    TempIdeFolder dir;
    TextFiles::writeLines(dir.file("x.txt"), {"Привет", "", "b"});
    EXPECT_EQ(dir.read("x.txt"), QByteArray("Привет\n\nb\n"));
    TextFiles::writeLines(dir.file("empty.txt"), {});
    EXPECT_EQ(dir.read("empty.txt"), QByteArray());
    EXPECT_EQ(TextFiles::readLines(dir.file("x.txt")), QStringList({"Привет", "", "b"}));
}

TEST(TextFilesTest, BytesRoundTripUnchanged) {
    TempIdeFolder dir;
    // The length of 10 takes in the zero byte and the x after it; without it the array would stop
    // at 8 bytes.
    const QByteArray bytes("\xCF\xF0\xE8\xE2\xE5\xF2\r\n\0x", 10);
    TextFiles::writeBytes(dir.file("b.bin"), bytes);
    EXPECT_EQ(TextFiles::readBytes(dir.file("b.bin")), bytes);
}

TEST(TextFilesTest, FailuresThrowAndKeepTheOldFile) {
    TempIdeFolder dir;
    EXPECT_THROW(TextFiles::readBytes(dir.file("missing")), CommandError);
    EXPECT_THROW(TextFiles::readBytes(""), CommandError);
    EXPECT_THROW(TextFiles::writeBytes("", "x"), CommandError);
    EXPECT_THROW(TextFiles::writeBytes(dir.file("no/such/folder/f"), "x"), CommandError);

    // A disk that fills up mid-save: the write fails and the old text survives whole.
    const QString old = dir.write("A.java", "old text\n");
    {
        // The new text has 22 bytes, and the block ends the limit before the old file is read
        // back.
        FileSizeLimit limit(4);
        EXPECT_THROW(TextFiles::writeBytes(old, "a much longer new text"), CommandError);
    }
    EXPECT_EQ(dir.read("A.java"), QByteArray("old text\n"));
}

TEST(TextFilesTest, WritableFileInAReadOnlyFolderIsWrittenInPlace) {
    TempIdeFolder dir;
    const QString folder = dir.makeDir("class");
    const QString path = dir.write("class/A.java", "old text\n");
    // Read and execute without write: files can be opened but none created or renamed, so saving
    // by way of a temporary file is not possible here.
    const auto readOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                          QFile::ReadOther | QFile::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(folder, readOnly));
    {
        NoPermissionOverride asPupil;
        // The folder takes no new file, so no temporary one either...
        EXPECT_THROW(TextFiles::writeBytes(folder + "/B.java", "x"), CommandError);
        // ...yet its writable file is saved.
        EXPECT_NO_THROW(TextFiles::writeBytes(path, "new\n"));
    }
    // Reached even when a check in the block fails, since those are EXPECTs. Without write
    // permission the folder's entries could not be removed afterwards.
    QFile::setPermissions(folder, readOnly | QFile::WriteOwner);
    EXPECT_EQ(dir.read("class/A.java"), QByteArray("new\n"));
    EXPECT_FALSE(QFile::exists(folder + "/B.java"));
}

} // namespace
