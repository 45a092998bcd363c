/*
 * Checks the copies of unsaved text that an editor leaves for the next start. Encode and Decode
 * turn a Copy into the bytes of a file and back, while the file's name carries the writer's
 * process number and start time, from which IsRunning tells whether that editor still lives.
 * LeftByStoppedEditors joins the two and returns only whole copies whose writer has ended. Other
 * tests cover where the folder lies, what the pupil is asked, and whether a copy differs from the
 * file on disk.
 */
#include "app/RecoveryCopy.h"
#include "StateFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

using namespace Recovery;

// Local time. The 30 seconds must survive encoding, while the questions show only 10:42.
const QDateTime kDecember16 = QDateTime(QDate(2026, 12, 16), QTime(10, 42, 30));

EditorProcess stopped() {
    // This very process, as a later one that got the same number would see it.
    EditorProcess p = ThisProcess();
    // One more digit makes a start time that differs from the real one, while the number still
    // belongs to a live process.
    p.startTime += "1";
    return p;
}

// The text must return byte for byte, so it is neither decoded nor given other line ends. The size
// 7 is passed because a plain literal would end at the NUL. The last file name holds a line feed
// and "%20", which must not be mistaken for part of the format.
TEST(RecoveryCopyTest, EncodedCopyComesBackExactly) {
    const struct {
        const char* name;
        QString activeFile;
        QByteArray text;
    } cases[] = {
        {"cp1251 bytes stay", "/home/u/Hello.java", "// \xCF\xF0\xE8\xE2\xE5\xF2\r\nclass A {}"},
        {"never saved, empty", "", ""},
        {"NUL and blank lines", "/t/A.java", QByteArray("\n\na\0b\n\n", 7)},
        {"odd file name", "/home/u/Мои программы/a\nb%20.java", "x"},
    };
    for (const auto& c : cases) {
        const Copy copy{c.activeFile, kDecember16, c.text};
        const std::optional<Copy> back = Decode(Encode(copy));
        ASSERT_TRUE(back) << c.name;
        EXPECT_EQ(back->activeFile, c.activeFile) << c.name;
        EXPECT_EQ(back->written, kDecember16) << c.name;
        EXPECT_EQ(back->text, c.text) << c.name;
    }
}

// A damaged copy is refused as a whole, never returned in part. One byte too few and one too many
// both fail, so a cut text cannot pass for a shorter one.
TEST(RecoveryCopyTest, CutOrForeignFilesAreNotCopies) {
    const QByteArray whole = Encode({"/t/A.java", kDecember16, "class A {}\n"});
    const QByteArray broken[] = {
        whole.left(whole.size() - 1),
        whole + "x",
        whole.left(whole.indexOf("\n\n")),
        QByteArray(whole).replace("Ombrel-mini", "Other"),
        "",
        "class A {}\n",
    };
    for (const QByteArray& bytes : broken)
        EXPECT_FALSE(Decode(bytes)) << bytes.toStdString();
}

TEST(RecoveryCopyTest, NamesTellTheWriterAndNothingElseIsACopy) {
    const EditorProcess me = ThisProcess();
    ASSERT_FALSE(me.startTime.isEmpty());
    const QString name = FileName(me, 2);
    EXPECT_EQ(name, QString("%1-%2-2.recovery").arg(me.pid).arg(QString(me.startTime)));
    EXPECT_EQ(WriterOf(name), me);
    EXPECT_NE(FileName(me, 1), FileName(me, 2));
    EXPECT_NE(FileName(me, 1), FileName(stopped(), 1));
    // Only three numbers joined by "-" and followed by exactly ".recovery" name a copy. A missing
    // number, a letter, or anything before or after the pattern rules the file out.
    for (const char* other : {"12-34-1.recovery.Ab12Cd", "12-34.recovery", "a-34-1.recovery",
                              "12-34-1.txt", "x12-34-1.recovery"})
        EXPECT_FALSE(WriterOf(other)) << other;
}

TEST(RecoveryCopyTest, AnEditorRunsOnlyWithItsOwnNumberAndStartTime) {
    QProcess child;
    child.start("true");
    ASSERT_TRUE(child.waitForStarted(5000));
    // The start time has to be read before waitForFinished, because the system forgets the process
    // once it has been waited for.
    const EditorProcess ended{child.processId(), StartTimeOf(child.processId()).value_or("?")};
    ASSERT_TRUE(child.waitForFinished(5000));
    const struct {
        const char* name;
        EditorProcess process;
        bool running;
    } cases[] = {
        {"this process", ThisProcess(), true},
        {"init", {1, StartTimeOf(1).value_or("?")}, true},
        {"its number taken by a later process", stopped(), false},
        {"no such process", {0x3fffffff, "1"}, false},
        {"an ended child", ended, false},
    };
    // The number 0x3fffffff is 1073741823, above the 4194304 that Linux allows at most, so no
    // process can have it.
    for (const auto& c : cases)
        EXPECT_EQ(IsRunning(c.process), c.running) << c.name;
}

TEST(RecoveryCopyTest, FolderFollowsXdgStateHome) {
    StateFolder state;
    EXPECT_EQ(Folder(), state.path() + "/ombrel-mini/recovery");
    const QByteArray home = qgetenv("HOME");
    // HOME points into the temporary folder so that the fallback path can be foretold. EXPECT does
    // not leave the test, so HOME is put back below even when a check fails.
    qputenv("HOME", state.path().toLocal8Bit());
    qputenv("XDG_STATE_HOME", "relative/state"); // not absolute: ignored, as XDG says
    EXPECT_EQ(Folder(), state.path() + "/.local/state/ombrel-mini/recovery");
    qunsetenv("XDG_STATE_HOME");
    EXPECT_EQ(Folder(), state.path() + "/.local/state/ombrel-mini/recovery");
    qputenv("HOME", home);
    EXPECT_FALSE(QDir(state.path() + "/.local").exists()); // naming a folder creates nothing
}

TEST(RecoveryCopyTest, QuestionsNameTheFileAndTheTimeOfTheCopy) {
    const struct {
        QString text;
        const char* expected;
    } cases[] = {
        {SaveQuestion("/home/u/Hello.java"), "Сохранить изменения в файле «Hello.java»?"},
        {SaveQuestion("Hello.java"), "Сохранить изменения в файле «Hello.java»?"},
        {SaveQuestion(""), "Сохранить текст программы?"},
        {RestoreQuestion({"/home/u/Hello.java", kDecember16, "x"}),
         "Найден несохранённый текст программы «Hello.java» от 16.12.2026 10:42. Восстановить?"},
        {RestoreQuestion({"", kDecember16.toUTC(), "x"}),
         "Найден несохранённый текст программы от 16.12.2026 10:42. Восстановить?"},
    };
    // The copy given in UTC must still show 10:42, so the question converts to local time. An
    // empty file name selects the wording without a name.
    for (const auto& c : cases)
        EXPECT_EQ(c.text, QString::fromUtf8(c.expected));
}

TEST(RecoveryCopyTest, QuestionSaysWhenTheFileOnDiskIsNewerThanTheCopy) {
    TempIdeFolder folder;
    const QString file = folder.write("Hello.java", "class Hello {}\n");
    const QDateTime changed(QDate(2026, 12, 16), QTime(11, 5));
    QFile disk(file);
    ASSERT_TRUE(disk.open(QIODevice::ReadWrite));
    ASSERT_TRUE(disk.setFileTime(changed, QFileDevice::FileModificationTime));
    disk.close();
    const Copy copy{file, kDecember16, "x"};
    // The result is the file's own time, not just a yes: 11:05 is later than the copy's 10:42:30,
    // and the question below quotes it.
    ASSERT_EQ(FileNewerThan(copy), changed);
    EXPECT_EQ(RestoreQuestion(copy),
              "Найден несохранённый текст программы «Hello.java» от 16.12.2026 10:42. Файл на "
              "диске новее копии: он изменён 16.12.2026 11:05. Восстановить текст из копии?");
    // A copy made after the file's last change, or of a file that is gone, asks as ever.
    EXPECT_FALSE(FileNewerThan({file, changed.addSecs(1), "x"}));
    EXPECT_FALSE(FileNewerThan({folder.file("Gone.java"), kDecember16, "x"}));
    EXPECT_FALSE(FileNewerThan({"", kDecember16, "x"}));
}

TEST(RecoveryCopyTest, CopyIsTheSameAsItsFileOnlyWhenASaveWouldWriteTheSameBytes) {
    TempIdeFolder folder;
    const QString file = folder.write("A.java", "class A {}\nint x;\n");
    const struct {
        const char* name;
        QString activeFile;
        QByteArray text;
        bool same;
    } cases[] = {
        {"the same bytes", file, "class A {}\nint x;\n", true},
        {"its own line ends", file, "class A {}\r\nint x;", true},
        {"another text", file, "class A {}\nint y;\n", false},
        {"a longer text", file, "class A {}\nint x;\n\n", false},
        {"no such file", folder.file("B.java"), "class A {}\nint x;\n", false},
        {"no file at all", "", "", false},
    };
    // The text is compared as a save would write it: CR LF becomes LF and a missing last line end
    // is added, so "class A {}\r\nint x;" equals the file. An additional blank line remains a
    // difference.
    for (const auto& c : cases)
        EXPECT_EQ(SameAsFile({c.activeFile, kDecember16, c.text}), c.same) << c.name;
}

TEST(RecoveryCopyTest, StartUpFindsOnlyCopiesOfStoppedEditorsNewestFirst) {
    StateFolder state;
    const QString folder = state.recoveryFolder();
    EXPECT_TRUE(LeftByStoppedEditors(folder).empty()); // no folder yet
    EXPECT_FALSE(QDir(folder).exists());

    const EditorProcess gone = stopped();
    const QString older = folder + "/" + FileName(gone, 1);
    const QString newer = folder + "/" + FileName(gone, 2);
    // The folder does not exist yet, so Write has to create it.
    ASSERT_TRUE(Write(older, {"/t/Old.java", kDecember16, "old"}));
    ASSERT_TRUE(Write(newer, {"/t/New.java", kDecember16.addSecs(60), "new"}));
    ASSERT_TRUE(Write(folder + "/" + FileName(ThisProcess(), 7), {"", kDecember16, "mine"}));
    // The name is that of a stopped editor, so only the content can rule this file out; notes.txt
    // below fails by its name already.
    QFile broken(folder + "/" + FileName(gone, 3));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("half a copy");
    broken.close();
    QFile foreign(folder + "/notes.txt");
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    foreign.close();

    const std::vector<LeftCopy> left = LeftByStoppedEditors(folder);
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].path, newer);
    EXPECT_EQ(left[0].copy.text, "new");
    EXPECT_EQ(left[1].path, older);
    // Five files remain: two copies of the stopped editor, this process's own, the broken one and
    // notes.txt.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 5); // finding removes nothing
}

} // namespace
