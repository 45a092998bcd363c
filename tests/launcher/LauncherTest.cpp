#include "EnvironmentGuard.h"
#include "TempIdeFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

const QString kLauncher = QStringLiteral(OMBREL_DIST_DIR "/launcher");
const QString kDeployedName = QString::fromUtf8("Запуск");

// A java that records what it was given: its own path, its arguments (bracketed, so an empty
// one shows), its working folder and the line it read from its standard input; it answers on
// its standard output and fails, as a pupil's program may.
const QByteArray kStandInJava = "out=${LAUNCHER_RECORD:?}\n"
                                "printf '%s\\n' \"$0\" > \"$out.program\"\n"
                                "printf '[%s]\\n' \"$@\" > \"$out.args\"\n"
                                "pwd -P > \"$out.cwd\"\n"
                                "IFS= read -r line; printf '%s\\n' \"$line\" > \"$out.stdin\"\n"
                                "echo 'java ran'\n"
                                "exit 3\n";

struct LaunchResult {
    // Stays -1 when the process did not finish in time or ended by a crash, so it matches neither
    // the 0 nor the 127 the tests expect.
    int exitCode = -1;
    QString out, err;
};

// A deployed program folder "prog" with the launcher as "Запуск", a JDK folder with a
// stand-in java, and another stand-in java on the search path.
class LauncherTest : public ::testing::Test {
protected:
    // A failed copy is a fatal failure here, and GoogleTest then skips the test body.
    void SetUp() override {
        prog = root.makeDir("prog");
        launcher = prog + "/" + kDeployedName;
        ASSERT_TRUE(QFile::copy(kLauncher, launcher)) << kLauncher.toStdString();
        // The copy needs the right to execute, or QProcess could not start it.
        QFile::setPermissions(launcher, QFile::permissions(kLauncher));
        jdk = root.makeDir("jdk");
        WriteScript(root, "jdk/bin/java", kStandInJava);
        root.makeDir("path");
        WriteScript(root, "path/java", kStandInJava);
        // A search path folder without a java, for the test where none may be found.
        root.makeDir("empty");
        record = root.file("record");
    }

    QString canonical(const QString& path) const { return QFileInfo(path).canonicalFilePath(); }
    QString appDir() const { return canonical(prog) + "/"; }

    LaunchResult run(const QString& program, const QString& folder, const QStringList& args = {},
                     const QString& pathFolder = {}) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("LAUNCHER_RECORD", record);
        env.insert("PATH", pathFolder.isEmpty() ? root.file("path") : pathFolder);
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(folder);
        process.start(program, args);
        // QProcess buffers the line until the process has started, and closes the channel only
        // after it is written, so there is no need to wait for the start.
        process.write("hello\n");
        process.closeWriteChannel();
        LaunchResult result;
        // False on a timeout and also when the program could not be started.
        if (!process.waitForFinished(30000))
            return result;
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.out = QString::fromUtf8(process.readAllStandardOutput());
        result.err = QString::fromUtf8(process.readAllStandardError());
        return result;
    }

    // A missing record turns into a readable text, so a comparison fails with the reason in its
    // message.
    QString recorded(const char* what) const {
        QFile file(record + what);
        if (!file.open(QIODevice::ReadOnly))
            return "<java never ran>";
        return QString::fromUtf8(file.readAll());
    }
    // Exactly three arguments, one to a line: "/x/prog/" and "Main" give "[-classpath]",
    // "[/x/prog/]", "[Main]". An empty class name still takes a line, "[]", and any further
    // argument breaks the match.
    QString expectedArgs(const QString& classPath, const QString& mainClass) const {
        return "[-classpath]\n[" + classPath + "]\n[" + mainClass + "]\n";
    }

    EnvironmentGuard guard;
    TempIdeFolder root;
    QString prog, launcher, jdk, record;
};

struct SettingsCase {
    const char* name;
    // init.ini; "{jdk}" stands for the JDK folder. nullptr: there is no init.ini.
    const char* ini;
    const char* java; // which stand-in runs: "jdk", "path" or a path below prog
    const char* mainClass;
    QStringList launcherArgs = {};
};

// Test listings name the case rather than dump its bytes.
void PrintTo(const SettingsCase& c, std::ostream* os) {
    *os << c.name;
}

class LauncherSettingsTest : public LauncherTest,
                             public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(LauncherSettingsTest, StartsJavaWithItsFolderAsClassPath) {
    const SettingsCase& c = GetParam();
    // A null ini leaves the file out, while an empty one creates a file of no bytes; both are
    // cases of their own.
    if (c.ini)
        root.write("prog/init.ini", QByteArray(c.ini).replace("{jdk}", jdk.toUtf8()));
    // These two folders exist in every case, but only the cases that name them in init.ini expect
    // their java.
    root.makeDir("prog/ /bin");
    WriteScript(root, "prog/ /bin/java", kStandInJava);
    root.makeDir("prog/Ява jdk/bin");
    WriteScript(root, "prog/Ява jdk/bin/java", kStandInJava);

    const LaunchResult result = run(launcher, prog, c.launcherArgs);

    const QString java = QString::fromUtf8(c.java);
    // A java found on the search path records its full path. A folder from init.ini is expected as
    // written there, so a relative one stays relative, and "{jdk}/" must not yield a double slash.
    const QString expectedProgram = java == "jdk"    ? jdk + "/bin/java"
                                    : java == "path" ? root.file("path/java")
                                                     : java;
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(recorded(".program"), expectedProgram + "\n");
    EXPECT_EQ(recorded(".args"), expectedArgs(appDir(), QString::fromUtf8(c.mainClass)));
    EXPECT_EQ(recorded(".cwd"), canonical(prog) + "\n");
    EXPECT_EQ(recorded(".stdin"), "hello\n");
    EXPECT_EQ(result.out, "java ran\n");
    EXPECT_EQ(result.err, "");
}

// The line end cases tell the splitting apart: were "\r\n" taken as two ends, the second line
// would be empty and the class would not be "Main". The names become test names, so they must be
// unique and without blanks.
INSTANTIATE_TEST_SUITE_P(
    Cases, LauncherSettingsTest,
    ::testing::Values(
        SettingsCase{"JdkFolder", "{jdk}\napp.demo.Main\n", "jdk", "app.demo.Main"},
        SettingsCase{"JdkFolderWithSlash", "{jdk}/\napp.demo.Main\n", "jdk", "app.demo.Main"},
        SettingsCase{"EmptyFirstLineUsesPath", "\nMain\n", "path", "Main"},
        SettingsCase{"CrLf", "{jdk}\r\nMain\r\n", "jdk", "Main"},
        SettingsCase{"LoneCr", "{jdk}\rMain\r", "jdk", "Main"},
        SettingsCase{"NoFinalLineEnd", "{jdk}\nMain", "jdk", "Main"},
        SettingsCase{"OneLineGivesEmptyClass", "{jdk}\n", "jdk", ""},
        SettingsCase{"EmptyFileGivesPathAndEmptyClass", "", "path", ""},
        SettingsCase{"NoFileGivesPathAndEmptyClass", nullptr, "path", ""},
        SettingsCase{"IdeCommentBlockIgnored",
                     "{jdk}\nMain\n\n\n\n#################################################\n\n"
                     "1 - path jdk/jre\n2 - main class\n\n"
                     "################################################# \n",
                     "jdk", "Main"},
        SettingsCase{"LinesAfterTheSecondIgnored", "{jdk}\nMain\n/elsewhere\nOther\n", "jdk",
                     "Main"},
        // Nothing is trimmed: a blank is a folder name, relative to the working folder.
        SettingsCase{"BlankFirstLineIsAFolder", " \nMain\n", " /bin/java", "Main"},
        SettingsCase{"ClassNameKeepsBlanks", "{jdk}\n Main \n", "jdk", " Main "},
        SettingsCase{"Utf8PathUnchanged", "Ява jdk\nМой.Класс\n", "Ява jdk/bin/java", "Мой.Класс"},
        SettingsCase{"OwnArgumentsNotPassedOn",
                     "{jdk}\nMain\n",
                     "jdk",
                     "Main",
                     {"extra", "-Dx=1", "Other"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LauncherTest, ReadsSettingsFromTheWorkingFolderNotItsOwn) {
    // A decoy: were this file read, the class would be "Main" and java would be sought in
    // /nowhere.
    root.write("prog/init.ini", "/nowhere\nMain\n");
    root.write("init.ini", (jdk + "\nOther\n").toUtf8());
    const LaunchResult result = run(launcher, root.path());
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    // The settings come from the working folder, but the class path is still the launcher's own.
    EXPECT_EQ(recorded(".args"), expectedArgs(appDir(), "Other"));
    EXPECT_EQ(recorded(".cwd"), canonical(root.path()) + "\n");
}

TEST_F(LauncherTest, SymbolicLinkUsesTheTargetFolder) {
    root.write("prog/init.ini", (jdk + "\nMain\n").toUtf8());
    root.makeDir("desktop");
    const QString link = root.file("desktop/start");
    ASSERT_TRUE(QFile::link(launcher, link));
    // The class path must be prog, where the link points, and not desktop, where it lies.
    const LaunchResult result = run(link, prog);
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(recorded(".args"), expectedArgs(appDir(), "Main"));
}

TEST_F(LauncherTest, MissingJavaIsReportedWithFailure) {
    struct Case {
        const char* ini;
        QString expected;
    };
    const Case cases[] = {
        {"/nowhere/jdk\nMain\n", "Не найдена программа \"/nowhere/jdk/bin/java\""},
        {"\nMain\n", "Не найдена программа \"java\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        root.write("prog/init.ini", c.ini);
        const LaunchResult result = run(launcher, prog, {}, root.file("empty"));
        // 127, as a shell answers for a command it cannot find. A fixed status, not just a
        // non-zero one, so that a crash or a sanitizer's finding cannot pass for this failure.
        EXPECT_EQ(result.exitCode, 127) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(c.expected)) << result.err.toStdString();
        EXPECT_FALSE(QFile::exists(record + ".args"));
    }
}

// init.ini comes with the folder: a pipe under that name never holds the launcher, and a file
// of one endless line is read no further than a settings file can reach.
TEST_F(LauncherTest, SettingsThatAreNoFileOrNoEndAreNotReadOn) {
    const QByteArray fifo = QFile::encodeName(root.file("prog/init.ini"));
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    LaunchResult result = run(launcher, prog, {}, root.file("empty"));
    EXPECT_EQ(result.exitCode, 127) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains("Не найдена программа \"java\"")) << result.err.toStdString();
    ASSERT_TRUE(QFile::remove(root.file("prog/init.ini")));

    // Far past the bound without a line end: the folder read is the bound's first bytes.
    root.write("prog/init.ini", QByteArray(200 * 1024, 'x') + "\nMain\n");
    result = run(launcher, prog, {}, root.file("empty"));
    EXPECT_EQ(result.exitCode, 127) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(QByteArray(64 * 1024, 'x') + "/bin/java\""))
        << result.err.left(200).toStdString();
}

} // namespace
