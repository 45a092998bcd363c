/*
 * Checks the scripts and command text built for running Java tools, both as exact bytes and as a
 * real bash understands them. The byte tests pair an environment and some names with a stored
 * fixture, let a writer put its script into the working folder and compare the two. The writers
 * are given no folder, so a temporary one has to be current before they are called. The remaining
 * tests cover quoting with names full of shell syntax, and two of them start bash to see the
 * effect.
 */
#include "run/TerminalScripts.h"
#include "EnvironmentGuard.h"
#include "TempIdeFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

using namespace TerminalScripts;

// Throws instead of returning empty bytes, so a missing fixture cannot be mistaken for an empty
// expected script.
QByteArray fixture(const QString& name) {
    QFile f(QStringLiteral(OMBREL_FIXTURES_DIR "/scripts/") + name);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("missing fixture " + name.toStdString());
    return f.readAll();
}

// Runs the body with a fresh temporary folder as the working folder.
struct InTempFolder {
    // Members are built before this body runs and in the order declared, so guard exists before
    // the working folder changes and is destroyed after dir.
    InTempFolder() { QDir::setCurrent(dir.path()); }
    EnvironmentGuard guard;
    TempIdeFolder dir;
};

struct ScriptCase {
    const char* fixture;
    const char* jdkDir;
    const char* source; // nullptr: the run-only script
    const char* runTarget;
    const char* classOutputOption;
};

class ScriptFileTest : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(ScriptFileTest, WrittenByteForByte) {
    const ScriptCase& c = GetParam();
    InTempFolder here;
    Environment env;
    env.JdkDir = QString::fromUtf8(c.jdkDir);
    // A null source selects the run-only writer. Either way the other script must be absent, so a
    // writer that left both files behind would fail.
    if (c.source) {
        WriteCompileRunScript(env, QString::fromUtf8(c.source), QString::fromUtf8(c.runTarget),
                              QString::fromUtf8(c.classOutputOption));
        EXPECT_EQ(here.dir.read("0_compile_run.sh"), fixture(c.fixture));
        EXPECT_FALSE(QFile::exists(here.dir.file("0_file_run.sh")));
    } else {
        WriteFileRunScript(env, QString::fromUtf8(c.runTarget));
        EXPECT_EQ(here.dir.read("0_file_run.sh"), fixture(c.fixture));
        EXPECT_FALSE(QFile::exists(here.dir.file("0_compile_run.sh")));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, ScriptFileTest,
    ::testing::Values(ScriptCase{"compile_run_plain.sh", "", "Hello.java", "Hello", ""},
                      ScriptCase{"compile_run_package.sh", "", "Hello.java", "a.b.Hello", "-d ./"},
                      ScriptCase{"compile_run_jdk.sh", "/opt/jdk-17", "Hello.java", "Hello", ""},
                      ScriptCase{"compile_run_hostile.sh", "/opt/my jdk", "$(touch pwned);x'.java",
                                 "$(touch pwned);x'", ""},
                      ScriptCase{"file_run_plain.sh", "", nullptr, "Hello", ""},
                      ScriptCase{"file_run_package.sh", "", nullptr, "a.b.Hello", ""},
                      ScriptCase{"file_run_jdk.sh", "/opt/jdk-17", nullptr, "Hello", ""}),
    [](const auto& info) {
        // GoogleTest allows no dot in a test name, so the part before the first dot is used:
        // compile_run_plain.sh becomes compile_run_plain.
        return QString::fromLatin1(info.param.fixture).section('.', 0, 0).toStdString();
    });

struct JdepsCase {
    const char* fixture;
    const char* jdkDir;
    const char* packageName;
};

class JdepsScriptTest : public ::testing::TestWithParam<JdepsCase> {};

TEST_P(JdepsScriptTest, WrittenByteForByte) {
    const JdepsCase& c = GetParam();
    InTempFolder here;
    Environment env;
    env.JdkDir = QString::fromUtf8(c.jdkDir);
    WriteJdepsScript(env, ClassFilePath(QString::fromUtf8(c.packageName), "Hello"));
    EXPECT_EQ(here.dir.read("0_jdeps.sh"), fixture(c.fixture));
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, JdepsScriptTest,
    ::testing::Values(JdepsCase{"jdeps_plain.sh", "", ""},
                      JdepsCase{"jdeps_package.sh", "/opt/jdk-17", "a.b"}),
    [](const auto& info) {
        return QString::fromLatin1(info.param.fixture).section('.', 0, 0).toStdString();
    });

TEST(ScriptFileTest, HostileNamesRunNothing) {
    InTempFolder here;
    Environment env;
    // No tool can start from this folder, yet the test still bites: bash expands a command's words
    // before looking the command up, so an unquoted $(touch pwned) would leave its file in the
    // working folder.
    env.JdkDir = "/nonexistent jdk";
    WriteCompileRunScript(env, "$(touch pwned);x'.java", "`touch pwned2`", "");
    QProcess bash;
    // With the null device as input, a script that waits for a key press gets end of file instead
    // of hanging until the timeout.
    bash.setStandardInputFile(QProcess::nullDevice());
    bash.start("bash", {"0_compile_run.sh"});
    ASSERT_TRUE(bash.waitForFinished(20000));
    EXPECT_FALSE(QFile::exists(here.dir.file("pwned")));
    EXPECT_FALSE(QFile::exists(here.dir.file("pwned2")));
    // The names reached the tools whole: bash reports the missing tool by its full path.
    EXPECT_TRUE(bash.readAllStandardError().contains("/nonexistent jdk/bin/javac"));
}

TEST(ShellWordTest, OnlyNamesBashWouldInterpretAreQuoted) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"Hello.java", "Hello.java"},
        {"Привет.java", "Привет.java"},
        {"a.b.Hello", "a.b.Hello"},
        {"/opt/jdk-17/bin/javac", "/opt/jdk-17/bin/javac"},
        {"my file.java", "'my file.java'"},
        {"it's.java", "'it'\\''s.java'"},
        {"$HOME.java", "'$HOME.java'"},
        {"a;b", "'a;b'"},
        {"a\nb", "'a\nb'"},
        {"~x", "'~x'"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShellWord(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(TerminalCommandTextTest, FolderQuotedAndBashReadsItBackLiterally) {
    const struct {
        const char* folder;
        const char* text;
    } cases[] = {
        {"/home/user/work", "\"/home/user/work\"/0_compile_run.sh"},
        {"/home/user/my work", "\"/home/user/my work\"/0_compile_run.sh"},
        {"/tmp/Мои программы", "\"/tmp/Мои программы\"/0_compile_run.sh"},
        {"/tmp/x\"$(touch p)`id`\\", "\"/tmp/x\\\"\\$(touch p)\\`id\\`\\\\\"/0_compile_run.sh"},
    };
    for (const auto& c : cases) {
        const QString folder = QString::fromUtf8(c.folder);
        const QString text = TerminalCommandText(folder, "0_compile_run.sh");
        EXPECT_EQ(text, QString::fromUtf8(c.text));
        QProcess bash;
        // No newline is added by '%s', so the output is exactly the word bash saw. If a blank
        // split the word, printf would repeat its format and join the pieces, turning "my work"
        // into "mywork", and the comparison below would fail.
        bash.start("bash", {"-c", "printf '%s' " + text});
        ASSERT_TRUE(bash.waitForFinished(10000));
        EXPECT_EQ(QString::fromUtf8(bash.readAllStandardOutput()), folder + "/0_compile_run.sh");
    }
}

} // namespace
