/*
 * Triggers the packaging commands in a real main window and checks what reaches the disk, the
 * message pane, the session and the error dialogs. The fixture puts a recording terminal on PATH
 * and writes jdk.ini before open() starts the window on a file in the folder prog. Build tests
 * that look inside a jar first wait for the terminal's log, since jar runs beside the editor. The
 * working directory belongs to the whole process and the commands move it, so several tests check
 * it after a trigger. Some tests finish by running the packed or deployed program.
 */
#include "EnvironmentGuard.h"
#include "ModernJava.h"
#include "OpenAndClose.h"
#include "WindowFixture.h"
#include "app/Paths.h"
#include "editor/JavaEditor.h"
#include "packaging/JarExtraWindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Leaves its arguments and an end marker in files whose names begin with the path in
// OMBREL_TERMINAL_LOG.
const QString kTerminal = QStringLiteral(OMBREL_FIXTURES_DIR "/record-terminal");
const QString kLauncher = QStringLiteral(OMBREL_DIST_DIR "/launcher");

// Reads one line and prints it after a Cyrillic greeting, so one run checks the package lookup,
// the input and the encoding of the output together.
const QByteArray kPackaged = "package app.demo;\n"
                             "import java.util.Scanner;\n"
                             "public class Main {\n"
                             "    public static void main(String[] args) {\n"
                             "        String name = new Scanner(System.in).nextLine();\n"
                             "        System.out.println(\"Привет, \" + name);\n"
                             "    }\n"
                             "}\n";
const QByteArray kPlain = "public class Main {\n"
                          "    public static void main(String[] args) {\n"
                          "        System.out.println(\"Без пакета\");\n"
                          "    }\n"
                          "}\n";

// Follows the two setting lines of init.ini. It is compared byte for byte, including the space
// after the last row of hashes.
const QByteArray kSettingsNote = "\n\n\n"
                                 "#################################################\n"
                                 "\n"
                                 "1 - path jdk/jre\n"
                                 "2 - main class\n"
                                 "\n"
                                 "################################################# \n";

// The JDK that javac on PATH belongs to.
QString systemJdk() {
    // canonicalFilePath follows links, as javac on PATH is often a link into the JDK:
    // /usr/bin/javac may lead to /usr/lib/jvm/x/bin/javac, and going up two folders then gives
    // /usr/lib/jvm/x. Without this step the result would be /usr.
    const QString javac = QFileInfo(QStandardPaths::findExecutable("javac")).canonicalFilePath();
    return Paths::folderOf(Paths::folderOf(javac));
}

struct Result {
    // Stays -1 when the program did not start or did not finish in time, so a check for 0 cannot
    // pass by default.
    int exitCode = -1;
    QString output;
};

Result runIn(const QString& folder, const QString& program, const QStringList& args,
             const QByteArray& input = {}) {
    QProcess process;
    process.setWorkingDirectory(folder);
    // Error output joins the normal output, so compiler messages and Java stack traces show up in
    // a failed check. It also means that a warning breaks an exact comparison of the output.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, args);
    process.write(input);
    // Gives the program an end of input once the bytes above are sent; one that reads on would
    // otherwise wait until the timeout.
    process.closeWriteChannel();
    // The limit is two minutes, in milliseconds. The result is false for a program that could not
    // be started as well, and leaving the function destroys the QProcess, which kills a child
    // still running.
    if (!process.waitForFinished(120000))
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAll())};
}

// A main window whose JDK is the system's, with the recording terminal as the only terminal
// emulator that detection can find, and a program folder "prog".
class PackagingCommandsTest : public ::testing::Test {
protected:
    // The settings file, PATH and the log variable must all be in place before a test opens the
    // window and triggers a command. A failed ASSERT here keeps the test body from running.
    void SetUp() override {
        jdk = systemJdk();
        ASSERT_FALSE(jdk.isEmpty()) << "no javac on PATH";
        f.ide.write("jdk.ini", (jdk + "\n\n").toUtf8());
        bin.makeDir("bin");
        ASSERT_TRUE(QFile::link(kTerminal, bin.file("bin/x-terminal-emulator")));
        // Goes in front of the old PATH instead of replacing it: the link wins over an installed
        // x-terminal-emulator, while the system's other tools stay reachable.
        qputenv("PATH", (bin.file("bin") + ":" + qEnvironmentVariable("PATH")).toLocal8Bit());
        EnvironmentGuard::setSession(nullptr);
        folder = f.ide.makeDir("prog");
        log = bin.file("terminal");
        qputenv("OMBREL_TERMINAL_LOG", log.toUtf8());
    }
    // The path points into this test's temporary folder, so it must not reach later tests in the
    // same process.
    void TearDown() override { qunsetenv("OMBREL_TERMINAL_LOG"); }

    // Writes the file first, then starts the window on it. Some tests call this repeatedly; each
    // call replaces the file's text and starts again.
    void open(const QByteArray& text, const QString& name = "Main.java") {
        source = f.ide.write("prog/" + name, text);
        f.start({source});
    }
    // The "Jar+" window, made as the pupil makes it: by opening it once.
    JarExtraWindow* extraFiles() {
        // Later calls find the window already made and return it with the list it holds. That lets
        // a test set entries before a build and read them afterwards.
        if (!f.window->findChild<JarExtraWindow*>())
            OpenAndClose(f, "cmd.jar_extra_files");
        return f.window->findChild<JarExtraWindow*>("jarExtraWindow");
    }
    QString pane() const { return f.window->messagePane()->toPlainText(); }

    // Runs in prog, so file names are relative to it, and "-d ." lays the class files out by
    // package, here under app/demo.
    void compile(const QStringList& args) {
        const Result javac = runIn(folder, jdk + "/bin/javac", args);
        ASSERT_EQ(javac.exitCode, 0) << javac.output.toStdString();
    }
    // The terminal runs jar beside the editor; wait until it would close.
    QStringList terminalArguments() {
        // The .done file marks the end of the run, so tests call this before they look into the
        // jar. After a timeout the returned text fails the comparison with a readable reason.
        if (!WaitForFile(log + ".done", 120000))
            return {"terminal never finished"};
        QFile args(log + ".args");
        args.open(QIODevice::ReadOnly);
        // Arguments are read one per line. Skipping empty parts drops the piece after the last
        // newline, and would drop an empty argument too.
        return QString::fromUtf8(args.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    // Returns whole entry names, one per element, so contains() matches a full path in the jar and
    // not a part of one.
    QStringList jarListing(const QString& jar) {
        return runIn(folder, jdk + "/bin/jar", {"tf", jar}).output.split('\n', Qt::SkipEmptyParts);
    }

    // Members are destroyed in reverse order, so the guard goes last, after the window and the
    // folder with the terminal link.
    EnvironmentGuard guard;
    TempIdeFolder bin;
    WindowFixture f;
    QString jdk, folder, log, source;
};

// The class name comes from the file name and the package from the editor's text, which is how
// Main.java and "package app.demo;" become app.demo.Main.
TEST_F(PackagingCommandsTest, ManifestGoesIntoMetaInfFromTheUnsavedText) {
    open(kPlain);
    f.window->editor()->setBytes(kPackaged); // not saved by this command
    f.trigger("cmd.create_manifest");
    ASSERT_TRUE(f.dialogs.errors.isEmpty()) << f.dialogs.errors.join('\n').toStdString();
    EXPECT_EQ(f.ide.read("prog/META-INF/MANIFEST.MF"),
              "Manifest-Version: 1.0\nmain-class: app.demo.Main\n");
    // The command leaves the process inside META-INF, and relative paths used afterwards resolve
    // there.
    EXPECT_EQ(QDir::currentPath(), folder + "/META-INF");
    EXPECT_EQ(f.ide.read("prog/Main.java"), kPlain);
    EXPECT_EQ(f.session.editing.ActiveFileName, "Main.java");
    EXPECT_EQ(f.session.editing.PackageName, "app.demo");

    // Again, over an existing folder and file.
    f.window->editor()->setBytes(kPlain);
    // The working directory is META-INF by now. The manifest must still land in prog/META-INF, not
    // in a second META-INF inside the first.
    f.trigger("cmd.create_manifest");
    EXPECT_EQ(f.ide.read("prog/META-INF/MANIFEST.MF"), "Manifest-Version: 1.0\nmain-class: Main\n");
    EXPECT_TRUE(f.dialogs.errors.isEmpty());
}

// A text without a file has no class name, so main-class ends right after the dot that follows the
// package.
TEST_F(PackagingCommandsTest, ManifestOfANeverSavedTextStaysInTheWorkingFolder) {
    f.start();
    const QString here = f.ide.makeDir("elsewhere");
    QDir::setCurrent(here);
    f.window->editor()->setBytes(kPackaged);
    f.trigger("cmd.create_manifest");
    EXPECT_EQ(f.ide.read("elsewhere/META-INF/MANIFEST.MF"),
              "Manifest-Version: 1.0\nmain-class: app.demo.\n");
    EXPECT_EQ(QDir::currentPath(), here + "/META-INF");
}

TEST_F(PackagingCommandsTest, EmptyEditorDoesNothing) {
    open(kPackaged);
    // Gives the copy command something to copy, so that only the empty text can be what stops it.
    f.ide.write("launcher", "launcher");
    f.window->editor()->setBytes("");
    f.window->messagePane()->setPlainText("earlier");
    for (const char* id : {"cmd.create_manifest", "cmd.build_jar", "cmd.write_launcher_settings",
                           "cmd.copy_launcher"})
        f.trigger(id);
    // Lists the folder as a whole, so any new visible file or folder fails the check, whichever
    // command made it.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList({"Main.java"}));
    EXPECT_EQ(f.ide.read("prog/Main.java"), kPackaged);
    EXPECT_EQ(pane(), "earlier");
    EXPECT_TRUE(f.dialogs.errors.isEmpty());
}

TEST_F(PackagingCommandsTest, PackagedProgramBecomesARunnableJar) {
    open(kPackaged);
    // Has to run before the file is overwritten below, while it still holds the text that the jar
    // should contain.
    compile({"-d", ".", "Main.java"});
    // Changed by another program: the build asks, and "Перезаписать" saves the editor's text
    // first.
    f.ide.write("prog/Main.java", "class Old {}\n");
    // Picks the first answer, overwrite. The count of choices checked after the build shows that
    // the question came up exactly once.
    f.dialogs.answerIndex = 0;
    f.ide.write("prog/img/logo.txt", "logo");
    f.ide.write("prog/file_dir.ini", "img\r\n");
    // file_dir.ini wins over the list in memory: after the build the window holds img and this
    // entry is gone. The carriage return in that file is cut off as well, or the argument would
    // not equal "img".
    extraFiles()->replaceEntries({"from another program"});

    f.trigger("cmd.build_jar");
    ASSERT_TRUE(f.dialogs.errors.isEmpty()) << f.dialogs.errors.join('\n').toStdString();
    EXPECT_EQ(f.dialogs.choices.size(), 1u);
    // The echo runs the top folder and the entry together, app and img giving appimg, while the
    // terminal receives them as two arguments.
    EXPECT_EQ(pane(), jdk + "/bin/jar -cvfm Main.jar MYMANIFEST.MF appimg");
    EXPECT_EQ(f.ide.read("prog/MYMANIFEST.MF"), "main-class: app.demo.Main\n\n");
    EXPECT_EQ(f.ide.read("prog/Main.java"), kPackaged);
    EXPECT_EQ(extraFiles()->entries(), QStringList({"img"}));
    EXPECT_EQ(QDir::currentPath(), folder);
    EXPECT_EQ(f.session.editing.PackageName, "app.demo");

    // Waits for jar to finish, so it must stay ahead of the listing and the run.
    EXPECT_EQ(terminalArguments(), QStringList({"-e", jdk + "/bin/jar", "-cvfm", "Main.jar",
                                                "MYMANIFEST.MF", "app", "img"}));
    const QStringList listing = jarListing("Main.jar");
    EXPECT_TRUE(listing.contains("META-INF/MANIFEST.MF")) << listing.join(' ').toStdString();
    EXPECT_TRUE(listing.contains("app/demo/Main.class")) << listing.join(' ').toStdString();
    EXPECT_TRUE(listing.contains("img/logo.txt")) << listing.join(' ').toStdString();
    EXPECT_FALSE(listing.contains("Main.java"));
    // The attribute written in lower case is found by the runtime.
    const Result run = runIn(folder, jdk + "/bin/java", {"-jar", "Main.jar"}, "Оля\n");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, "Привет, Оля\n");
}

TEST_F(PackagingCommandsTest, ProgramWithoutPackagePacksItsClassesAndTheListInMemory) {
    open(kPlain);
    compile({"Main.java"});
    // The source declares no Other, so this file stays out: the arguments name Main.class alone,
    // although the echo says *.class.
    f.ide.write("prog/Other.class", "not packed");
    f.ide.write("prog/data.txt", "data");
    extraFiles()->replaceEntries({"data.txt"}); // no file_dir.ini: the list in memory counts

    f.trigger("cmd.build_jar");
    ASSERT_TRUE(f.dialogs.errors.isEmpty()) << f.dialogs.errors.join('\n').toStdString();
    EXPECT_EQ(pane(), jdk + "/bin/jar -cvfm Main.jar MYMANIFEST.MF *.class data.txt");
    EXPECT_EQ(f.ide.read("prog/MYMANIFEST.MF"), "main-class: Main\n\n");
    EXPECT_EQ(terminalArguments(), QStringList({"-e", jdk + "/bin/jar", "-cvfm", "Main.jar",
                                                "MYMANIFEST.MF", "Main.class", "data.txt"}));
    const QStringList listing = jarListing("Main.jar");
    EXPECT_TRUE(listing.contains("Main.class")) << listing.join(' ').toStdString();
    EXPECT_TRUE(listing.contains("data.txt")) << listing.join(' ').toStdString();
    EXPECT_FALSE(listing.contains("Other.class"));
    const Result run = runIn(folder, jdk + "/bin/java", {"-jar", "Main.jar"});
    EXPECT_EQ(run.output, "Без пакета\n");
}

// A fresh program folder for the next build: no class or jar of the one before.
void emptyFolder(const QString& folder) {
    // Removes prog itself and makes it again under the same path. Call this before open(), which
    // writes the program there.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
}

// Every program a teacher shows packs into a jar that runs, on each JDK that knows its form:
// a record, a sealed type and a compact source file are class files of their own.
TEST_F(PackagingCommandsTest, EveryModernProgramsJarRunsWithJavaJar) {
    for (const ModernJdk& on : ModernJdks()) {
        if (!on.installed()) {
            std::cout << "JDK " << on.name << " is not installed at " << on.home << ": skipped\n";
            continue;
        }
        for (const ModernProgram& program : ModernPrograms()) {
            // A program is tried only on a JDK at least as new as its form: one that needs release
            // 17 is passed over on JDK 11, as 11 < 17.
            if (on.release() < program.release)
                continue;
            SCOPED_TRACE(std::string(program.name) + " on JDK " + on.name);
            emptyFolder(folder);
            // The log path is the same for each build. A .done file left from the last one would
            // end the next wait at once and show old arguments.
            for (const char* suffix : {".args", ".out", ".done"})
                QFile::remove(log + suffix);
            // Written before open() starts the window again, so that the build takes this JDK; the
            // pane and the recorded arguments confirm it.
            f.ide.write("jdk.ini", (QString::fromUtf8(on.home) + "\n\n").toUtf8());
            open(ModernSource(program));
            const Result javac = runIn(folder, on.tool("javac"), {"Main.java"});
            ASSERT_EQ(javac.exitCode, 0) << javac.output.toStdString();

            f.trigger("cmd.build_jar");
            ASSERT_TRUE(f.dialogs.errors.isEmpty()) << f.dialogs.errors.join('\n').toStdString();
            EXPECT_EQ(pane(), on.tool("jar") + " -cvfm Main.jar MYMANIFEST.MF *.class ");
            // Element 0 is -e and element 1 the program. value(1) gives an empty string when the
            // list is shorter, and the call also waits for jar before java opens the file.
            ASSERT_EQ(terminalArguments().value(1), on.tool("jar"));
            const Result run = runIn(folder, on.tool("java"), {"-jar", "Main.jar"}, program.input);
            EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
            EXPECT_EQ(run.output, QString::fromUtf8(program.output));
        }
    }
}

// Past the tenth anonymous class, and every kind of class a file can hold besides.
TEST_F(PackagingCommandsTest, EveryClassOfTheProgramIsPacked) {
    QByteArray program = "import java.util.ArrayList;\n"
                         "import java.util.List;\n"
                         "public class Main {\n"
                         "    enum Color { RED, GREEN }\n"
                         "    static class Box { int size = 2; }\n"
                         "    class Inner { int twice(int x) { return 2 * x; } }\n"
                         "    public static void main(String[] args) {\n"
                         "        List<Runnable> all = new ArrayList<>();\n";
    // javac names these classes Main$1 to Main$12. Each prints its own number, so the run shows
    // that each of them was found in the jar.
    for (int i = 1; i <= 12; ++i)
        program += "        all.add(new Runnable() { public void run() { System.out.print(\"" +
                   QByteArray::number(i) + " \"); } });\n";
    program +=
        "        class Local { String name() { return \"local\"; } }\n"
        "        for (Runnable r : all) r.run();\n"
        "        System.out.println(Color.GREEN + \" \" + new Box().size + \" \" +\n"
        "            new Main().new Inner().twice(3) + \" \" + new Local().name() + \" \" +\n"
        "            Helper.name());\n"
        "    }\n"
        "}\n"
        "class Helper { static String name() { return \"helper\"; } }\n";
    open(program);
    compile({"Main.java"});
    f.ide.write("prog/Other.class", "not packed: another program's class");

    f.trigger("cmd.build_jar");
    ASSERT_TRUE(f.dialogs.errors.isEmpty()) << f.dialogs.errors.join('\n').toStdString();
    EXPECT_EQ(pane(), jdk + "/bin/jar -cvfm Main.jar MYMANIFEST.MF *.class ");
    QStringList expected = {"-e",       jdk + "/bin/jar", "-cvfm",
                            "Main.jar", "MYMANIFEST.MF",  "Main.class"};
    // Anonymous classes are expected in number order, with Main$2 ahead of Main$10, where a plain
    // text sort would put Main$10 first. The other nested classes follow by name, digits before
    // letters, and the second top-level class comes last.
    for (int i = 1; i <= 12; ++i)
        expected << QString("Main$%1.class").arg(i);
    expected << "Main$1Local.class"
             << "Main$Box.class"
             << "Main$Color.class"
             << "Main$Inner.class"
             << "Helper.class";
    EXPECT_EQ(terminalArguments(), expected);
    const QStringList listing = jarListing("Main.jar");
    EXPECT_TRUE(listing.contains("Main$11.class")) << listing.join(' ').toStdString();
    EXPECT_FALSE(listing.contains("Other.class"));
    // A class absent from the jar would end this run with an error when first used. After the
    // twelve numbers come Color.GREEN, the size 2 of Box, 2 * 3 = 6 from Inner, then Local and
    // Helper.
    const Result run = runIn(folder, jdk + "/bin/java", {"-jar", "Main.jar"});
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_EQ(run.output, "1 2 3 4 5 6 7 8 9 10 11 12 GREEN 2 6 local helper\n");
}

// The manifest command leaves the process in META-INF and the list is saved to the working
// directory, so the order of these two steps decides where file_dir.ini goes.
TEST_F(PackagingCommandsTest, ListSavedAfterTheManifestLandsInMetaInf) {
    open(kPlain);
    f.trigger("cmd.create_manifest");
    extraFiles()->replaceEntries({"img"});
    extraFiles()->findChild<QPushButton*>("saveButton")->click();
    EXPECT_EQ(f.ide.read("prog/META-INF/file_dir.ini"), "img\n");
    EXPECT_FALSE(QFile::exists(folder + "/file_dir.ini"));

    // The saved file in META-INF still says img, so a build that ends in data shows that it used
    // the list in memory and not that file.
    extraFiles()->replaceEntries({"data"});
    f.trigger("cmd.build_jar");
    EXPECT_TRUE(pane().endsWith("*.class data")) << pane().toStdString();
    EXPECT_EQ(extraFiles()->entries(), QStringList({"data"}));
}

TEST_F(PackagingCommandsTest, JarBuildFailuresGoToTheErrorDialog) {
    f.start(); // a text never saved has nowhere to go
    f.window->editor()->setBytes(kPlain);
    f.trigger("cmd.build_jar");
    // Stops the test if the list is empty, as last() further down needs at least one error.
    ASSERT_EQ(f.dialogs.errors.size(), 1);

    // No terminal to run jar in: the manifest and the echo are in place all the same.
    open(kPlain);
    // Emptied only after the window is open, which hides even the recording terminal. The path to
    // jar is absolute through the JDK setting, so just the terminal is out of reach.
    qputenv("PATH", "");
    f.trigger("cmd.build_jar");
    EXPECT_EQ(f.dialogs.errors.last(),
              "Не найдена программа терминала: укажите её в окне «Параметры».");
    EXPECT_EQ(f.ide.read("prog/MYMANIFEST.MF"), "main-class: Main\n\n");
    EXPECT_TRUE(pane().endsWith("*.class ")) << pane().toStdString();
}

TEST_F(PackagingCommandsTest, LauncherSettingsFromTheFileNameAndTheEditorText) {
    struct Case {
        const char* name;
        // saved is what open() puts on disk, and edited is what the editor holds when the command
        // runs.
        QByteArray saved, edited;
        QString jdkDir;
        QByteArray expected;
        QString packageName;
    };
    // An empty JDK leaves the first line blank, so the class name stays on line two. In the third
    // case a comment after the semicolon keeps the package line from being recognised, and the
    // class is written as plain Main.
    const Case cases[] = {
        {"Package", kPackaged, kPackaged, "/opt/jdk", "/opt/jdk\napp.demo.Main\n", "app.demo"},
        {"NoPackageNoJdk", kPlain, kPlain, "", "\nMain\n", ""},
        {"RejectedPackageLine", "", "package app.demo; // demo\n" + kPlain, "/opt/jdk",
         "/opt/jdk\nMain\n", ""},
        {"UnsavedPackageLine", kPlain, kPackaged, "", "\napp.demo.Main\n", "app.demo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.saved);
        // Set after open(), so that the case's value is in force instead of the JDK named in
        // jdk.ini.
        f.session.env.JdkDir = c.jdkDir;
        f.window->editor()->setBytes(c.edited);
        f.trigger("cmd.write_launcher_settings");
        EXPECT_TRUE(f.dialogs.errors.isEmpty()) << f.dialogs.errors.join('\n').toStdString();
        EXPECT_EQ(f.ide.read("prog/init.ini"), c.expected + kSettingsNote);
        // Unlike the jar build, this command uses the editor's text without saving it.
        EXPECT_EQ(f.ide.read("prog/Main.java"), c.saved);
        EXPECT_EQ(QDir::currentPath(), folder);
        EXPECT_EQ(f.session.editing.ActiveFileName, "Main.java");
        EXPECT_EQ(f.session.editing.PackageName, c.packageName);
    }
}

TEST_F(PackagingCommandsTest, LauncherCopyIsByteExactAndExecutableByItsOwnerOnly) {
    // The length is given because the text contains a zero byte, where the constructor would
    // otherwise stop; 17 counts 16 bytes and the closing zero. The literal is split after \x7f
    // because the E would be read as one more hex digit. The \r\n and \xff would show any handling
    // as text.
    const QByteArray binary("\x7f"
                            "ELF\0\x01\r\n\xff binary",
                            17);
    f.ide.write("launcher", binary);
    // The source has no execute bit, so the mode checked below must be set by the command and
    // cannot come from the original.
    QFile::setPermissions(f.ide.file("launcher"), QFile::ReadOwner | QFile::WriteOwner);
    open(kPlain);
    f.window->messagePane()->setPlainText("earlier");
    const QString deployed = folder + "/Запуск";
    // The second round goes over an existing copy with 14 bytes in place of 17, so a tail left
    // from the first would show.
    for (const QByteArray& content : {binary, QByteArray("second version")}) {
        f.ide.write("launcher", content);
        f.trigger("cmd.copy_launcher");
        EXPECT_EQ(f.ide.read("prog/Запуск"), content);
        struct stat info {};
        ASSERT_EQ(stat(QFile::encodeName(deployed).constData(), &info), 0);
        // The mask drops the file type and keeps the permission bits, including set-user-ID and
        // sticky, which must be off. 0755 lets the owner write and everybody read and run.
        EXPECT_EQ(info.st_mode & 07777, 0755u);
    }
    EXPECT_EQ(QDir::currentPath(), folder);
    EXPECT_EQ(pane(), "earlier");

    // Without a launcher beside the editor nothing is copied, and nothing is said.
    QFile::remove(f.ide.file("launcher"));
    QFile::remove(deployed);
    f.trigger("cmd.copy_launcher");
    EXPECT_FALSE(QFile::exists(deployed));
    EXPECT_TRUE(f.dialogs.errors.isEmpty()) << f.dialogs.errors.join('\n').toStdString();
}

TEST_F(PackagingCommandsTest, DesktopEntryIsWrittenOnceAndKeepsTheEditor) {
    open(kPlain);
    f.window->editor()->setBytes(kPackaged); // unsaved work
    f.window->messagePane()->setPlainText("earlier");
    f.trigger("cmd.desktop_entry");
    const QString ide = f.ide.path() + "/";
    // Exec, both icons and Path are absolute, built from the editor's folder with its closing
    // slash; the text is compared as a whole, so the order of the keys counts.
    EXPECT_EQ(f.ide.read("Ombrel-mini.desktop"), ("[Desktop Entry]\n"
                                                  "Name=Ombrel-mini\n"
                                                  "Name[ru]=Ombrel-mini\n"
                                                  "Type=Application\n"
                                                  "NoDisplay=false\n"
                                                  "Exec=" +
                                                  ide +
                                                  "Ombrel-mini\n"
                                                  "Icon=" +
                                                  ide +
                                                  "Ombrel.png\n"
                                                  "Icon[ru]=" +
                                                  ide +
                                                  "Ombrel.png\n"
                                                  "Hidden=false\n"
                                                  "Path=" +
                                                  ide +
                                                  "\n"
                                                  "Terminal=false\n"
                                                  "StartupNotify=false\n"
                                                  "Categories=Application;Development\n")
                                                     .toUtf8());
    EXPECT_EQ(f.window->editor()->bytes(), kPackaged);
    // The pane is cleared whether or not an entry is written, as the second half of the test
    // shows.
    EXPECT_EQ(pane(), "");
    EXPECT_EQ(QDir::currentPath() + "/", ide);

    // An existing entry is the pupil's: it stays as it is.
    f.ide.write("Ombrel-mini.desktop", "mine");
    // Moves away from the editor's folder, where the first run ended, so the last check can tell
    // that a run which writes nothing leaves the working directory alone.
    QDir::setCurrent(folder);
    f.window->messagePane()->setPlainText("earlier");
    f.trigger("cmd.desktop_entry");
    EXPECT_EQ(f.ide.read("Ombrel-mini.desktop"), "mine");
    EXPECT_EQ(pane(), "");
    EXPECT_EQ(QDir::currentPath(), folder);
    EXPECT_TRUE(f.dialogs.errors.isEmpty());
}

TEST_F(PackagingCommandsTest, DeployedProgramStartsWithTheRealLauncherAndJdk) {
    QFile::copy(kLauncher, f.ide.file("launcher"));
    open(kPackaged);
    // The launcher starts the program from these class files; no jar is built in this test.
    compile({"-d", ".", "Main.java"});
    f.trigger("cmd.copy_launcher");
    f.trigger("cmd.write_launcher_settings");
    ASSERT_TRUE(f.dialogs.errors.isEmpty()) << f.dialogs.errors.join('\n').toStdString();
    EXPECT_EQ(f.ide.read("prog/Запуск"), f.ide.read("launcher"));
    // The first line names the JDK and the second the class to start, as the note below them says.
    EXPECT_EQ(f.ide.read("prog/init.ini"), (jdk + "\napp.demo.Main\n").toUtf8() + kSettingsNote);

    // Started from its own folder as a pupil would, with the editor's folder gone from view.
    const Result run = runIn(folder, "./Запуск", {}, "Ваня\n");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, "Привет, Ваня\n");
}

} // namespace
