/*
 * Runs the editor's start-up without a window: StartUp gets an executable path and arguments,
 * fills a Session and returns what the window should show of the file named. The tests put
 * settings and sources into a throw-away program folder, start, and compare the environment, the
 * editing state and the file's bytes. The keyword tests start once and then call ReadKeywordFile
 * on the same environment after each change of key_java.ini, so they rely on the file being read
 * anew each time. Damaged input has to cost only the lines it spoils, with one notice for the
 * pupil.
 */
#include "app/Startup.h"
#include "TempIdeFolder.h"
#include "app/CommandError.h"
#include "app/TextFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

struct Started {
    Session session;
    StartupFile file;
};

// args holds the program's name first, as on a command line, and then the file to open; by default
// there is no file. The Session is new on each call, so starts share nothing but the folder.
Started start(const TempIdeFolder& ide, const QStringList& args = {"Ombrel-mini"}) {
    Started s;
    s.file = StartUp(s.session, ide.exePath(), args);
    return s;
}

TEST(StartupTest, DefaultsWithoutArgumentsOrSettings) {
    TempIdeFolder ide;
    const Started s = start(ide);
    const Environment& env = s.session.env;
    EXPECT_EQ(env.PlatformTag, "linux");
    EXPECT_EQ(env.DirSep, "/");
    EXPECT_EQ(env.BinSubdir, "/bin/");
    EXPECT_EQ(env.CompileRunScript, "0_compile_run.sh");
    EXPECT_EQ(env.FileRunScript, "0_file_run.sh");
    EXPECT_EQ(env.JShellProgram, "jshell");
    EXPECT_EQ(env.JavacTool, "javac");
    EXPECT_EQ(env.JavaTool, "java");
    EXPECT_EQ(env.JavaGuiTool, "java");
    EXPECT_EQ(env.IdeExePath, ide.exePath());
    EXPECT_EQ(env.IdeDir, ide.path() + "/");
    EXPECT_EQ(env.JdkDir, "");
    EXPECT_EQ(env.TerminalProgram, "");
    EXPECT_EQ(env.VersionText, "Версия: 1.9.99 ");
    // The parts are joined as they are: an empty JdkDir, "/bin/" and "javac". An empty folder
    // therefore gives an absolute path, not a bare name.
    EXPECT_EQ(env.toolPath(env.JavacTool), "/bin/javac");

    const EditingState& editing = s.session.editing;
    EXPECT_EQ(editing.ActiveFile, "");
    // With no file the folder is still its path plus a slash, here just the slash.
    EXPECT_EQ(editing.ActiveDir, "/");
    EXPECT_EQ(editing.ActiveFileName, "");
    EXPECT_EQ(editing.PackageName, "");
    EXPECT_EQ(editing.ClassOutputOption, "");
    EXPECT_FALSE(s.file.text.has_value());
    EXPECT_EQ(s.file.caption, "");
}

struct JdkCase {
    const char* name;
    const char* jdkIni; // nullptr: no jdk.ini
    bool jdkFolder;
    const char* jdkDir; // "IDE/jdk" stands for the folder beside the executable
    const char* terminal;
    // What toolPath("javac") must give, with "IDE/" standing for the same folder as in jdkDir.
    const char* javac;
};

class JdkSettingsTest : public ::testing::TestWithParam<JdkCase> {};

TEST_P(JdkSettingsTest, ChoosesTheJdkAndStillOpensTheFile) {
    const JdkCase& c = GetParam();
    TempIdeFolder ide;
    if (c.jdkIni)
        ide.write("jdk.ini", c.jdkIni);
    if (c.jdkFolder)
        ide.makeDir("jdk");
    const QString source = ide.write("Hello.java", "class Hello {}\n");

    const Started s = start(ide, {"Ombrel-mini", source});
    // The temporary folder's path is known only at run time, so the table's "IDE/" is replaced
    // here; rows without it stay as they are.
    QString expectedJdk = QString::fromUtf8(c.jdkDir);
    expectedJdk.replace("IDE/", ide.path() + "/");
    QString expectedJavac = QString::fromUtf8(c.javac);
    expectedJavac.replace("IDE/", ide.path() + "/");
    EXPECT_EQ(s.session.env.JdkDir, expectedJdk);
    EXPECT_EQ(s.session.env.TerminalProgram, QString::fromUtf8(c.terminal));
    EXPECT_EQ(s.session.env.toolPath("javac"), expectedJavac);
    // However short jdk.ini is, the pupil's file opens and names the window.
    ASSERT_TRUE(s.file.text.has_value());
    EXPECT_EQ(*s.file.text, QByteArray("class Hello {}\n"));
    EXPECT_EQ(s.file.caption, source);
}

// A jdk.ini, where there is one, decides alone: the last row has a jdk folder too, yet its empty
// first line leaves JdkDir empty. The folder's text is kept as written, so a trailing slash gives
// "//bin/javac", while the CR of a CRLF line is dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, JdkSettingsTest,
    ::testing::Values(
        JdkCase{"NoIniNoFolder", nullptr, false, "", "", "/bin/javac"},
        JdkCase{"JdkFolder", nullptr, true, "IDE/jdk", "", "IDE/jdk/bin/javac"},
        JdkCase{"TwoLines", "/opt/jdk-17\nxterm\n", false, "/opt/jdk-17", "xterm",
                "/opt/jdk-17/bin/javac"},
        JdkCase{"TrailingSlashKept", "/opt/jdk-17/\nxterm\nignored\n", false, "/opt/jdk-17/",
                "xterm", "/opt/jdk-17//bin/javac"},
        JdkCase{"CrLfLines", "/opt/jdk-17\r\nkonsole\r\n", false, "/opt/jdk-17", "konsole",
                "/opt/jdk-17/bin/javac"},
        JdkCase{"OneLine", "/opt/jdk-17\n", false, "/opt/jdk-17", "", "/opt/jdk-17/bin/javac"},
        JdkCase{"EmptyFile", "", false, "", "", "/bin/javac"},
        JdkCase{"EmptyFirstLineBeatsFolder", "\nxterm\n", true, "", "xterm", "/bin/javac"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StartupTest, RelativeFileNameBecomesAbsoluteAgainstTheWorkingFolder) {
    // The third row also has its dots resolved: "./sub/../Hello.java" becomes Hello.java in the
    // working folder, and ActiveDir follows the resolved path, not the typed one.
    const struct {
        const char* typed;
        const char* file;   // below the working folder
        const char* folder; // ActiveDir, below the working folder
    } cases[] = {
        {"Hello.java", "/Hello.java", "/"},
        {"sub/Hello.java", "/sub/Hello.java", "/sub/"},
        {"./sub/../Hello.java", "/Hello.java", "/"},
    };
    TempIdeFolder ide, work;
    // The two files of the same name differ in content, so opening the wrong one would show in the
    // text as well.
    work.write("Hello.java", "class Hello {}");
    work.write("sub/Hello.java", "class Sub {}");
    const QString before = QDir::currentPath();
    for (const auto& c : cases) {
        QDir::setCurrent(work.path());
        const Started s = start(ide, {"Ombrel-mini", c.typed, "ignored.java"});
        // The working folder belongs to the whole process, so it is put back before any check can
        // leave the test.
        QDir::setCurrent(before);

        const QString file = work.path() + c.file;
        EXPECT_EQ(s.session.editing.ActiveFile, file) << c.typed;
        EXPECT_EQ(s.session.editing.ActiveDir, work.path() + c.folder) << c.typed;
        EXPECT_EQ(s.file.caption, file) << c.typed;
        ASSERT_TRUE(s.file.text.has_value()) << c.typed;
        EXPECT_EQ(*s.file.text, TextFiles::readBytes(file)) << c.typed;
    }
}

TEST(StartupTest, MissingFileKeepsTheNameForALaterSave) {
    TempIdeFolder ide;
    // Not even the src folder exists. The name and folder are still set, while the missing text
    // and the empty caption tell that nothing was opened.
    const Started s = start(ide, {"Ombrel-mini", ide.file("src/New.java")});
    EXPECT_EQ(s.session.editing.ActiveFile, ide.file("src/New.java"));
    EXPECT_EQ(s.session.editing.ActiveDir, ide.path() + "/src/");
    EXPECT_FALSE(s.file.text.has_value());
    EXPECT_EQ(s.file.caption, "");
}

TEST(StartupTest, Cp1251FileArrivesByteForByte) {
    TempIdeFolder ide;
    // These bytes are not valid UTF-8; decoding and encoding them on the way would put replacement
    // characters in their place, and the pupil's text would be lost.
    const QByteArray cp1251("// \xCF\xF0\xE8\xE2\xE5\xF2\nclass A {}\n");
    const QString source = ide.write("A.java", cp1251);
    const Started s = start(ide, {"Ombrel-mini", source});
    ASSERT_TRUE(s.file.text.has_value());
    EXPECT_EQ(*s.file.text, cp1251);
}

TEST(KeywordFileTest, MissingPresentAndUnreadable) {
    TempIdeFolder ide;
    Started s = start(ide);
    // No file is an ordinary case and gives no value; only a file that is there but cannot be read
    // throws, as checked at the end.
    EXPECT_FALSE(ReadKeywordFile(s.session.env).has_value());

    ide.write("key_java.ini", "public\nstatic void\nSystem.out.println();\n");
    const auto read = ReadKeywordFile(s.session.env);
    ASSERT_TRUE(read.has_value());
    // A line is one entry, spaces and punctuation included: "static void" is not split.
    EXPECT_EQ(read->words, QStringList({"public", "static void", "System.out.println();"}));
    EXPECT_EQ(read->notice, "");

    // The file has to go first, because the folder made next takes its name.
    QFile::remove(ide.file("key_java.ini"));
    ide.makeDir("key_java.ini"); // exists, but cannot be read as a file
    EXPECT_THROW(ReadKeywordFile(s.session.env), CommandError);
}

// Lines too long, not UTF-8, with control characters, past the last entry or the size allowed
// are passed over and said once; the rest is the list.
TEST(KeywordFileTest, ReadWithinBoundsAndWhatIsPassedOverIsSaidOnce) {
    TempIdeFolder ide;
    Started s = start(ide);
    // The explicit 8 in "Nul" counts all the bytes, since a plain C string would end at the NUL.
    // "Long" stands on both sides of the limit: 201 characters are passed over, 200 are kept.
    // "Plain" shows that a byte order mark and CRs are dropped without a notice, and that a tab is
    // not one of the refused control characters.
    const struct {
        const char* name;
        QByteArray bytes;
        QStringList words;
        bool passedOver;
    } cases[] = {
        {"Plain", "\xEF\xBB\xBFpublic\r\n\tstatic\n", {"public", "\tstatic"}, false},
        {"NotUtf8", "a\n\xFF\xFE\nb\n", {"a", "b"}, true},
        {"Nul", QByteArray("a\nb\0c\nd\n", 8), {"a", "d"}, true},
        {"Long",
         "a\n" + QByteArray(201, 'x') + "\n" + QByteArray(200, 'y') + "\n",
         {"a", QString(200, 'y')},
         true},
        {"Cyrillic", "Привет\n", {"Привет"}, false},
    };
    for (const auto& c : cases) {
        ide.write("key_java.ini", c.bytes);
        const auto read = ReadKeywordFile(s.session.env);
        ASSERT_TRUE(read.has_value()) << c.name;
        EXPECT_EQ(read->words, c.words) << c.name;
        EXPECT_EQ(!read->notice.isEmpty(), c.passedOver) << c.name;
    }
    QByteArray many;
    // The lines are so short that the number of lines is the limit reached: with the 2000 named in
    // the notice this is about 11 KB, far below 512 KB.
    for (int i = 0; i < kKeywordBounds.maxLines + 10; ++i)
        many += "w" + QByteArray::number(i) + "\n";
    ide.write("key_java.ini", many);
    const auto read = ReadKeywordFile(s.session.env);
    EXPECT_EQ(read->words.size(), kKeywordBounds.maxLines);
    EXPECT_EQ(read->notice, "В файле «key_java.ini» пропущено то, что не подходит: строки "
                            "длиннее 200 знаков, не в кодировке UTF-8 или с управляющими знаками, "
                            "и всё сверх 2000 строк или 512 КБ.");
}

// 30 MB of random bytes: read in bounds, quickly and without holding all of it.
TEST(KeywordFileTest, ThirtyMegabytesOfRandomBytesAreReadWithinBounds) {
    TempIdeFolder ide;
    Started s = start(ide);
    QByteArray random(30 * 1024 * 1024, Qt::Uninitialized);
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    QRandomGenerator generator(34);
    generator.fillRange(reinterpret_cast<quint32*>(random.data()), random.size() / 4);
    ide.write("key_java.ini", random);
    // Frees the 30 MB before the reading; the clock starts afterwards, so making and writing the
    // file is not timed.
    random.clear();
    QElapsedTimer clock;
    clock.start();
    const auto read = ReadKeywordFile(s.session.env);
    EXPECT_LT(clock.elapsed(), 2000);
    ASSERT_TRUE(read.has_value());
    EXPECT_LE(read->words.size(), kKeywordBounds.maxLines);
    // Comparing characters with a limit in bytes is sound: UTF-8 text never decodes to more UTF-16
    // units than it has bytes.
    qint64 characters = 0;
    for (const QString& word : read->words)
        characters += word.size();
    EXPECT_LE(characters, kKeywordBounds.maxBytes);
    EXPECT_FALSE(read->notice.isEmpty());
}

// A jdk.ini whose first line holds NUL bytes: the line is passed over (the system's tools
// stand in), the terminal line keeps its place, and the pupil is told in Russian.
TEST(StartupTest, AJdkIniWithNulBytesIsPassedOverAndSaid) {
    TempIdeFolder ide;
    // The 15 bytes end with "xterm" and leave out the last line break, so the terminal is also
    // read from a line that ends with the file. Were the spoiled line removed instead of left
    // empty, "xterm" would move up and be taken for the JDK folder.
    ide.write("jdk.ini", QByteArray("/opt/j\0dk\nxterm\n", 15));
    const Started s = start(ide);
    EXPECT_EQ(s.session.env.JdkDir, "");
    EXPECT_EQ(s.session.env.TerminalProgram, "xterm");
    EXPECT_TRUE(s.file.notice.startsWith("В файле «jdk.ini» пропущено"))
        << s.file.notice.toStdString();
}

} // namespace
