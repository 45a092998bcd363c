#include "app/TextFiles.h"
#include "FileSizeLimit.h"
#include "NoPermissionOverride.h"
#include "TempIdeFolder.h"
#include "app/CommandError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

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

QByteArray name(const QString& path) {
    return QFile::encodeName(path);
}

mode_t modeOf(const QString& path) {
    struct stat st {};
    return ::lstat(name(path).constData(), &st) == 0 ? st.st_mode : 0;
}

// A link at the name, to a file outside or to nothing: the write replaces the link with a
// regular file holding the bytes, with the mode asked for, and the outside stays as it was.
TEST(TextFilesTest, ALinkAtTheNameIsReplacedNeverWrittenThrough) {
    TempIdeFolder outside, folder;
    const QString target = outside.write("чужой.sh", "outside\n");
    ::chmod(name(target).constData(), 0600);
    const struct {
        const char* link;
        QString to;
        TextFiles::Mode mode;
        mode_t expected;
    } cases[] = {
        {"0_compile_run.sh", target, TextFiles::Mode::Executable, 0755},
        {"MANIFEST.MF", target, TextFiles::Mode::Keep, 0644},
        {"02.a", outside.file("нет/такого"), TextFiles::Mode::Keep, 0644},
        {"init.ini", outside.file("новый"), TextFiles::Mode::Executable, 0755},
    };
    const mode_t mask = ::umask(022);
    for (const auto& c : cases) {
        const QString at = folder.file(c.link);
        ASSERT_EQ(::symlink(name(c.to).constData(), name(at).constData()), 0);
        TextFiles::writeBytes(at, "written\n", c.mode);
        EXPECT_TRUE(S_ISREG(modeOf(at))) << c.link;
        EXPECT_EQ(modeOf(at) & 07777, c.expected) << c.link;
        EXPECT_EQ(folder.read(c.link), QByteArray("written\n")) << c.link;
    }
    ::umask(mask);
    EXPECT_EQ(outside.read("чужой.sh"), QByteArray("outside\n"));
    EXPECT_EQ(modeOf(target) & 07777, 0600u);
    EXPECT_FALSE(QFileInfo::exists(outside.file("новый")));
    EXPECT_FALSE(QFileInfo::exists(outside.file("нет")));
    // Nothing of the writes is left beside the files.
    EXPECT_EQ(QDir(folder.path())
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                  .size(),
              4);
}

TEST(TextFilesTest, MakingExecutableRefusesALinkAndLeavesItsTargetAlone) {
    TempIdeFolder outside, folder;
    const QString target = outside.write("чужой", "x");
    ::chmod(name(target).constData(), 0600);
    const QString link = folder.file("0_file_run.sh");
    ASSERT_EQ(::symlink(name(target).constData(), name(link).constData()), 0);
    try {
        TextFiles::makeExecutable(link);
        ADD_FAILURE() << "a link was made executable";
    } catch (const CommandError& e) {
        EXPECT_TRUE(e.text().contains("символьная ссылка")) << e.text().toStdString();
    }
    EXPECT_EQ(modeOf(target) & 07777, 0600u);
    const QString own = folder.write("own.sh", "x");
    TextFiles::makeExecutable(own);
    EXPECT_EQ(modeOf(own) & 07777, 0755u);
}

// A pipe nobody writes, a device, a socket, a folder: refused at once with the pupil's text;
// a file larger than the limit asked for, too.
TEST(TextFilesTest, OnlyRegularFilesAreRead) {
    TempIdeFolder dir;
    const QString fifo = dir.file("Main.java");
    ASSERT_EQ(::mkfifo(name(fifo).constData(), 0644), 0);
    const QString socketPath = dir.file("socket");
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, name(socketPath).constData(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Whatever still waits on the pipe after two seconds is let go, so a fault fails here
    // rather than hanging the test program.
    std::atomic<bool> waited{false};
    std::thread watch([&] {
        std::this_thread::sleep_for(std::chrono::seconds(2));
        const int fd = ::open(name(fifo).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) {
            waited = true;
            ::close(fd);
        }
    });
    for (const QString& path : {fifo, QString("/dev/zero"), socketPath, dir.path()}) {
        try {
            TextFiles::readBytes(path);
            ADD_FAILURE() << path.toStdString() << " was read";
        } catch (const CommandError& e) {
            EXPECT_TRUE(e.text().contains("не обычный файл")) << e.text().toStdString();
        }
        EXPECT_THROW(TextFiles::readStart(path, 10), CommandError) << path.toStdString();
        EXPECT_FALSE(TextFiles::isRegularFile(path)) << path.toStdString();
    }
    watch.join();
    ::close(sock);
    EXPECT_FALSE(waited) << "a read waited on a pipe";
    const QString big = dir.write("big", QByteArray(5000, 'x'));
    EXPECT_THROW(TextFiles::readBytes(big, 4096), CommandError);
    EXPECT_EQ(TextFiles::readBytes(big, 5000).size(), 5000);
    qint64 size = 0;
    EXPECT_EQ(TextFiles::readStart(big, 10, &size), QByteArray(10, 'x'));
    EXPECT_EQ(size, 5000);
}

// A copy takes the bytes as they are, past the size of one piece, into a new file at the name
// (a link there replaced, its target untouched); a source that is no regular file is refused
// without waiting, and nothing is left beside the names.
TEST(TextFilesTest, CopyTakesTheBytesAsTheyAreAndOnlyFromARegularFile) {
    TempIdeFolder outside, folder;
    QByteArray bytes("\xEF\xBB\xBF"
                     "1 2\r\n",
                     8);
    while (bytes.size() < 3 * 1024 * 1024 + 7)
        bytes += QByteArray("\0\xFF\r\n x", 6);
    const QString source = outside.write("input.txt", bytes);
    const QString target = outside.write("чужой", "outside\n");
    ASSERT_EQ(::symlink(name(target).constData(), name(folder.file("01")).constData()), 0);
    TextFiles::copyBytes(source, folder.file("01"));
    EXPECT_TRUE(S_ISREG(modeOf(folder.file("01"))));
    EXPECT_EQ(folder.read("01"), bytes);
    EXPECT_EQ(outside.read("чужой"), QByteArray("outside\n"));

    const QString fifo = outside.file("pipe");
    ASSERT_EQ(::mkfifo(name(fifo).constData(), 0644), 0);
    for (const QString& from : {fifo, QString("/dev/zero"), outside.path(), outside.file("нет")}) {
        EXPECT_THROW(TextFiles::copyBytes(from, folder.file("02")), CommandError)
            << from.toStdString();
    }
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"01"});
}

// A small disk of its own, full, holding a folder the pupil may not write with a file they
// may: the save that does not fit is refused with the cause and the old bytes stay whole; so
// is a link in that folder. Needs the right to mount, as the tests have on CI.
TEST(TextFilesTest, AFullDiskInAFolderThePupilCannotWriteKeepsTheOldFile) {
    TempIdeFolder dir;
    const QString disk = dir.makeDir("disk");
    if (::mount("tmpfs", name(disk).constData(), "tmpfs", 0, "size=64k,mode=0755") != 0)
        GTEST_SKIP() << "cannot mount a small disk here: " << std::strerror(errno);
    struct Unmount {
        QByteArray at;
        ~Unmount() { ::umount2(at.constData(), MNT_DETACH); }
    } unmount{name(disk)};
    const QByteArray old = QByteArray("class Main {\n") + QByteArray(3000, ' ') + "}\n";
    const QString path = disk + "/Main.java";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    ::chmod(name(path).constData(), 0666);
    ASSERT_EQ(::symlink("/tmp/nowhere-of-this-test", name(disk + "/link.sh").constData()), 0);
    // Fill the disk to its last byte.
    {
        QFile filler(disk + "/filler");
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size()) {
        }
    }
    ::chmod(name(disk).constData(), 0555);
    const QByteArray longer = old + QByteArray(200000, 'x');
    auto failure = [](const std::function<void()>& write) {
        try {
            NoPermissionOverride asPupil;
            write();
        } catch (const CommandError& e) {
            return e.text();
        }
        return QString("no failure");
    };
    const QString full = failure([&] { TextFiles::writeBytes(path, longer); });
    EXPECT_TRUE(full.contains("нет места на диске")) << full.toStdString();
    EXPECT_EQ(TextFiles::readBytes(path), old);
    const QString fresh = failure([&] { TextFiles::writeBytes(disk + "/New.java", "x"); });
    EXPECT_TRUE(fresh.contains("нет прав на запись в папку")) << fresh.toStdString();
    const QString link = failure([&] { TextFiles::writeBytes(disk + "/link.sh", "x"); });
    EXPECT_TRUE(link.contains("символьная ссылка")) << link.toStdString();
    EXPECT_FALSE(QFileInfo::exists("/tmp/nowhere-of-this-test"));
    // A shorter text fits, in place.
    EXPECT_EQ(failure([&] { TextFiles::writeBytes(path, "class Main {}\n"); }), "no failure");
    EXPECT_EQ(TextFiles::readBytes(path), QByteArray("class Main {}\n"));
}

} // namespace
