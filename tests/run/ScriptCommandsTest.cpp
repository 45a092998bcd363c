/*
 * Drives the script commands through a main window, from the text in the editor to the program's
 * output in the terminal. Compile-and-run saves the source, enters its folder, writes a shell
 * script there and hands it to the terminal; the tests check the trace each step leaves in files,
 * the message pane and the output. The recording terminal really runs the script, so the tests
 * need a working javac and java. Tests that run a program repeatedly make the terminal forget the
 * earlier run first, so that old output cannot pass for new.
 */
#include "EnvironmentGuard.h"
#include "RecordingTerminal.h"
#include "WindowFixture.h"
#include "editor/JavaEditor.h"
#include "run/Processes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace {

// Reads two numbers from standard input, which the terminal has to supply. The expected sum is 42
// and the product looked for in a later test is 441, which fits 21 and 21.
const QByteArray kProgram = "import java.util.Scanner;\n"
                            "public class Hello {\n"
                            "    public static void main(String[] args) {\n"
                            "        Scanner in = new Scanner(System.in);\n"
                            "        int a = in.nextInt(), b = in.nextInt();\n"
                            "        System.out.println(\"Сумма: \" + (a + b));\n"
                            "    }\n"
                            "}\n";

// The main window with the recording terminal as the pupil's terminal setting and a source
// file in a folder whose name has a blank in it.
class ScriptCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The first line, the JDK folder, is empty, which selects the system's javac and java; the
        // second line names the terminal. The file is written here so that it exists before a test
        // starts the window.
        f.ide.write("jdk.ini", ("\n" + RecordingTerminal::program() + "\n").toUtf8());
        folder = f.ide.makeDir("my work");
    }

    // The source is on disk before the window starts with its path. A test may call this again:
    // the file is overwritten and the window started anew.
    void open(const QByteArray& text) {
        source = f.ide.write("my work/Hello.java", text);
        f.start({source});
    }

    EnvironmentGuard guard;
    WindowFixture f;
    // Built from f.ide, so it has to stay declared after f.
    RecordingTerminal terminal{f.ide};
    QString folder, source;
};

TEST_F(ScriptCommandsTest, CompileRunSavesCompilesAndRunsInTheTerminal) {
    open("class Old {}\n");
    f.window->editor()->setBytes(kProgram); // unsaved text: the command saves it first
    f.trigger("cmd.script_compile_run");
    ASSERT_TRUE(f.dialogs.errors.isEmpty()) << f.dialogs.errors.join('\n').toStdString();

    // The pane shows a command line with the folder in quotes, while the terminal gets separate
    // words without any quotes, as the check of its arguments below shows.
    const QString command = "\"" + folder + "\"/0_compile_run.sh";
    EXPECT_EQ(f.window->messagePane()->toPlainText(), command);
    EXPECT_EQ(f.ide.read("my work/Hello.java"), kProgram);
    EXPECT_EQ(QDir::currentPath(), folder);
    const auto mode = QFileInfo(folder + "/0_compile_run.sh").permissions();
    // The owner must be able to execute the script, and neither the group nor others may change
    // it.
    EXPECT_TRUE(mode & QFile::ExeOwner);
    EXPECT_FALSE(mode & (QFile::WriteGroup | QFile::WriteOther));
    EXPECT_EQ(f.session.editing.ActiveFileName, "Hello.java");
    EXPECT_EQ(f.session.editing.ClassOutputOption, "");

    // Fetched before the arguments and the class file are checked, since both come from the
    // terminal's run.
    const QString output = terminal.output();
    // Plain words: the stand-in runs them without a shell, as rxvt and urxvt do.
    EXPECT_EQ(terminal.arguments(), QStringList({"-e", "/bin/bash", folder + "/0_compile_run.sh"}));
    EXPECT_TRUE(output.contains("Компиляция java программы")) << output.toStdString();
    EXPECT_TRUE(output.contains("Сумма: 42")) << output.toStdString();
    EXPECT_TRUE(QFile::exists(folder + "/Hello.class"));
}

TEST_F(ScriptCommandsTest, PackagedProgramCompilesIntoPackageFolders) {
    open("package a.b;\n" + kProgram);
    f.trigger("cmd.script_compile_run");
    const QString output = terminal.output();
    EXPECT_EQ(f.session.editing.PackageName, "a.b");
    // With a package, javac needs a target folder to create the package folders in: "-d ./" puts
    // the class of a.b into a/b below the source folder. Without a package the option stays empty.
    EXPECT_EQ(f.session.editing.ClassOutputOption, "-d ./");
    EXPECT_TRUE(QFile::exists(folder + "/a/b/Hello.class"));
    EXPECT_TRUE(output.contains("Сумма: 42")) << output.toStdString();
}

TEST_F(ScriptCommandsTest, RunOnlyNeverCompiles) {
    open(kProgram);
    f.trigger("cmd.script_compile_run");
    ASSERT_TRUE(terminal.output().contains("Сумма: 42"));
    terminal.forget();
    // Removed so that finding it again at the end of this step would reveal that the run-only
    // command had written the compile script.
    QFile::remove(folder + "/0_compile_run.sh");

    f.trigger("cmd.script_run");
    EXPECT_EQ(f.window->messagePane()->toPlainText(), "\"" + folder + "\"/0_file_run.sh");
    EXPECT_TRUE(terminal.output().contains("Сумма: 42"));
    EXPECT_FALSE(QFile::exists(folder + "/0_compile_run.sh"));

    // Without the class the run fails in the terminal: nothing compiled it again.
    terminal.forget();
    QFile::remove(folder + "/Hello.class");
    f.trigger("cmd.script_run");
    const QString output = terminal.output();
    EXPECT_FALSE(output.contains("Сумма: 42")) << output.toStdString();
    EXPECT_FALSE(QFile::exists(folder + "/Hello.class"));
}

QByteArray scriptFixture(const char* name) {
    QFile file(QStringLiteral(OMBREL_FIXTURES_DIR "/scripts/") + name);
    // A fixture that cannot be read yields a text no script consists of, so the comparison fails
    // instead of matching an empty script.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("missing fixture");
}

// The script runs its class whatever javac said; after a compile that fails, no class of the
// earlier program is left for it: the terminal shows javac's error and Java's "class not
// found", never the old sum, and the script itself is the same to the byte.
TEST_F(ScriptCommandsTest, AfterAFailedCompileNoEarlierClassRuns) {
    struct Case {
        const char* package;
        const char* classFolder;
        const char* script;
    };
    // The same steps without and with a package: the classes lie beside the source in the first
    // case and under a/b/ in the second.
    for (const Case& c : {Case{"", "", "compile_run_plain.sh"},
                          Case{"package a.b;\n", "a/b/", "compile_run_package.sh"}}) {
        SCOPED_TRACE(c.script);
        // One source that yields four class files: Hello, its record Pair, the anonymous Runnable
        // as Hello$1, and the separate top-level class Helper. Removing Hello.class alone would
        // leave three of them behind.
        const QByteArray working = QByteArray(c.package) +
                                   "import java.util.Scanner;\n"
                                   "public class Hello {\n"
                                   "    record Pair(int a, int b) {}\n"
                                   "    public static void main(String[] args) {\n"
                                   "        Scanner in = new Scanner(System.in);\n"
                                   "        Pair p = new Pair(in.nextInt(), in.nextInt());\n"
                                   "        Runnable r = new Runnable() {\n"
                                   "            public void run() {\n"
                                   "                System.out.println(\"Сумма: \" + "
                                   "Helper.sum(p.a(), p.b()));\n"
                                   "            }\n"
                                   "        };\n"
                                   "        r.run();\n"
                                   "    }\n"
                                   "}\n"
                                   "class Helper {\n"
                                   "    static int sum(int a, int b) { return a + b; }\n"
                                   "}\n";
        QByteArray broken = working;
        // The lost semicolon makes javac fail. The new label and operator tell the two programs
        // apart: the old one would print "Сумма: 42", while the new one would print 441 for the
        // same input.
        broken.replace("return a + b;", "return a * b").replace("Сумма", "Произведение");
        open(working);
        f.trigger("cmd.script_compile_run");
        ASSERT_TRUE(terminal.output().contains("Сумма: 42")) << terminal.output().toStdString();
        const QString classes = folder + "/" + c.classFolder;
        const QStringList written = {"Hello.class", "Hello$1.class", "Hello$Pair.class",
                                     "Helper.class"};
        // Makes sure that all four files were there, as their absence after the failed compile
        // would otherwise prove nothing.
        for (const QString& name : written)
            ASSERT_TRUE(QFile::exists(classes + name)) << name.toStdString();
        terminal.forget();

        f.window->editor()->setBytes(broken);
        f.trigger("cmd.script_compile_run");
        ASSERT_TRUE(f.dialogs.errors.isEmpty()) << f.dialogs.errors.join('\n').toStdString();
        const QString output = terminal.output();
        // Both messages are required: the first comes from javac, the second shows that the script
        // still went on to start Java and that no class was found.
        EXPECT_TRUE(output.contains("error: ';' expected")) << output.toStdString();
        EXPECT_TRUE(output.contains("Could not find or load main class")) << output.toStdString();
        EXPECT_FALSE(output.contains("Сумма")) << output.toStdString();
        EXPECT_FALSE(output.contains("441")) << output.toStdString();
        for (const QString& name : written)
            EXPECT_FALSE(QFile::exists(classes + name)) << name.toStdString();
        EXPECT_EQ(f.ide.read("my work/0_compile_run.sh"), scriptFixture(c.script));
        terminal.forget();
    }
}

TEST_F(ScriptCommandsTest, EmptyEditorDoesNothing) {
    open(kProgram);
    // Only the editor is emptied; the file on disk keeps its program. The command must stop before
    // the save, or the pupil's source would be overwritten with nothing.
    f.window->editor()->setBytes("");
    // A marker text: if the command got as far as showing what it runs, this would be replaced.
    f.window->messagePane()->setPlainText("earlier");
    f.trigger("cmd.script_compile_run");
    EXPECT_EQ(f.ide.read("my work/Hello.java"), kProgram);
    EXPECT_FALSE(QFile::exists(folder + "/0_compile_run.sh"));
    EXPECT_EQ(f.window->messagePane()->toPlainText(), "earlier");
    EXPECT_TRUE(f.dialogs.errors.isEmpty());
}

struct FolderCase {
    const char* name;
    const char* folder;
};

// Folder names that only careful quoting gets through: the terminal gets the script's path
// as one word and runs it without a shell.
class ScriptFolderNameTest : public ScriptCommandsTest,
                             public ::testing::WithParamInterface<FolderCase> {};

TEST_P(ScriptFolderNameTest, ScriptRunsFromTheFolder) {
    const QString name = QString::fromUtf8(GetParam().folder);
    // Takes the place of the folder made in SetUp. The file is written and the window started by
    // hand, because open always uses "my work".
    folder = f.ide.makeDir(name);
    f.start({f.ide.write(name + "/Hello.java", kProgram)});
    f.trigger("cmd.script_compile_run");
    ASSERT_TRUE(f.dialogs.errors.isEmpty()) << f.dialogs.errors.join('\n').toStdString();

    const QString output = terminal.output();
    // The path must arrive character for character, with no quotes or backslashes added: in the
    // Dollar case it still contains a literal $HOME.
    EXPECT_EQ(terminal.arguments(), QStringList({"-e", "/bin/bash", folder + "/0_compile_run.sh"}));
    EXPECT_TRUE(output.contains("Сумма: 42")) << output.toStdString();
    EXPECT_TRUE(QFile::exists(folder + "/Hello.class"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptFolderNameTest,
    ::testing::Values(FolderCase{"OddQuoteAndBlank", "a\"b c"},
                      FolderCase{"QuotesAroundABlank", "x\"y z\"w"},
                      FolderCase{"QuoteAtTheEnd", "a b\""}, FolderCase{"ThreeQuotes", "\"a\" \"b"},
                      FolderCase{"SingleQuote", "it's mine"}, FolderCase{"Dollar", "$HOME x"},
                      FolderCase{"Backquotes", "a`b` c"}, FolderCase{"Backslash", "back\\ slash"},
                      FolderCase{"Cyrillic", "Мои \"программы"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScriptCommandsTest, FailuresGoToTheErrorDialog) {
    f.start(); // no file: the save has no name
    f.window->editor()->setBytes(kProgram);
    f.trigger("cmd.script_compile_run");
    // Exactly one message: the command ends at the failed save and does not go on to report a
    // failed start as well.
    ASSERT_EQ(f.dialogs.errors.size(), 1);

    // A terminal setting naming a missing program: the script is written, the start fails.
    open(kProgram);
    // Replaces the recording terminal named in jdk.ini, after open has started the window with it.
    f.window->processes().terminal.setTerminalProgram("no-such-terminal-xyz");
    f.trigger("cmd.script_compile_run");
    // Looks at the newest message only, whatever the first half of the test left in the list.
    EXPECT_EQ(f.dialogs.errors.last(), "Не найдена программа \"no-such-terminal-xyz\"");
    EXPECT_TRUE(QFileInfo(folder + "/0_compile_run.sh").isExecutable());
}

} // namespace
