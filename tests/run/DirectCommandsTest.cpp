#include "run/DirectCommands.h"
#include "EnvironmentGuard.h"
#include "RecordingTerminal.h"
#include "WaitUntil.h"
#include "WindowFixture.h"
#include "editor/JavaEditor.h"
#include "io/IoPanel.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <csignal>
#include <gtest/gtest.h>

namespace {

// Reads two numbers from input.txt and writes their sum to output.txt, both in the working
// folder, as the pupil's input/output programs do.
const QByteArray kSumProgram =
    "import java.util.*;\n"
    "import java.io.*;\n"
    "\n"
    "public class Main  {\n"
    "    public static void main(String[] args) throws Exception {\n"
    "        Scanner sc = new Scanner(new File(\"input.txt\"));\n"
    "        int c = sc.nextInt() + sc.nextInt();\n"
    "        PrintWriter pw = new PrintWriter(new File(\"output.txt\"));\n"
    "        pw.println(\"Сумма \" + c);\n"
    "        pw.close();\n"
    "    }\n"
    "}\n";

// The main window with the recording terminal as the one that detection finds. The pupil's
// terminal setting names another program: the direct commands never use it.
class DirectCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RecordingTerminal::installAsDetected(bin);
        folder = f.ide.makeDir("my work");
    }

    // jdkDir '' selects the system's /bin/javac and /bin/java.
    void open(const QByteArray& text, const QString& jdkDir = QString()) {
        f.ide.write("jdk.ini", (jdkDir + "\nno-such-terminal-xyz\n").toUtf8());
        source = f.ide.write("my work/Main.java", text);
        f.start({source});
    }
    QString pane() const { return f.window->messagePane()->toPlainText(); }
    // The compile goes on beside the window; this waits until its terminal has closed.
    void compile() {
        f.trigger("cmd.compile");
        EXPECT_TRUE(WaitUntil([] { return !DirectCommands::Compiling(); }, 60000));
    }
    QString errors() const { return f.dialogs.errors.join('\n'); }

    EnvironmentGuard guard;
    TempIdeFolder bin;
    WindowFixture f;
    RecordingTerminal terminal{f.ide};
    QString folder, source;
};

struct CompileCase {
    const char* name;
    const char* firstLine;
    bool fakeJdk;
    bool withOutputFolder; // "-d ./"
    const char* classFile; // where the real compiler puts it; nullptr with the fake JDK
};

class CompileTest : public DirectCommandsTest, public ::testing::WithParamInterface<CompileCase> {};

TEST_P(CompileTest, SavesAndCompilesInTheDetectedTerminal) {
    const CompileCase& c = GetParam();
    // A stand-in compiler in a JDK folder with a blank in its name.
    const QString jdk = f.ide.makeDir("my jdk");
    f.ide.makeDir("my jdk/bin");
    WriteScript(f.ide, "my jdk/bin/javac", "printf '%s\\n' \"$@\" > \"$0.args\"\n");
    open("class Old {}\n", c.fakeJdk ? jdk : QString());
    const QByteArray text = c.firstLine + kSumProgram;
    f.window->editor()->setBytes(text);
    f.window->setWindowTitle("demo.Main"); // as a direct run of a packaged class leaves it

    compile();
    ASSERT_TRUE(errors().isEmpty()) << errors().toStdString();

    const QString compiler = c.fakeJdk ? jdk + "/bin/javac" : QString("/bin/javac");
    QStringList arguments;
    if (c.withOutputFolder)
        arguments << "-d"
                  << "./";
    arguments << "-encoding"
              << "utf8" << source;
    EXPECT_EQ(terminal.arguments(), QStringList({"-e", compiler}) + arguments);
    EXPECT_EQ(pane(), (QStringList{compiler} + arguments).join(' '));
    EXPECT_EQ(f.ide.read("my work/Main.java"), text);
    EXPECT_EQ(f.window->windowTitle(), source);
    EXPECT_EQ(QDir::currentPath(), folder);
    EXPECT_EQ(f.session.editing.PackageName, c.withOutputFolder ? "demo" : "");
    EXPECT_TRUE(terminal.finished());
    if (c.classFile)
        EXPECT_TRUE(QFile::exists(folder + "/" + c.classFile)) << terminal.output().toStdString();
    else
        EXPECT_EQ(f.ide.read("my jdk/bin/javac.args"), (arguments.join('\n') + '\n').toUtf8());
}

INSTANTIATE_TEST_SUITE_P(
    Direct, CompileTest,
    ::testing::Values(CompileCase{"Plain", "", false, false, "Main.class"},
                      CompileCase{"Package", "package demo;\n", false, true, "demo/Main.class"},
                      CompileCase{"CommentedPackage", "package demo; // demo\n", false, false,
                                  "Main.class"},
                      CompileCase{"JdkFolder", "package demo;\n", true, true, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// Started from a terminal with a name relative to its folder: after the first compile has
// entered the source folder, the name must still reach the same file, and the data files
// lie beside it.
class RelativeNameTest : public DirectCommandsTest,
                         public ::testing::WithParamInterface<const char*> {};

TEST_P(RelativeNameTest, EveryLaterCommandReachesTheSameFile) {
    const QString jdk = f.ide.makeDir("jdk");
    WriteScript(f.ide, "jdk/bin/javac");
    f.ide.write("jdk.ini", (jdk + "\nno-such-terminal-xyz\n").toUtf8());
    source = f.ide.write("my work/sub/Hello.java", "class Hello {}\n");
    // The name as typed, from the folder the pupil's terminal is in.
    const QString typed = GetParam();
    QDir::setCurrent(typed.contains('/') ? folder : folder + "/sub");
    f.start({typed});
    EXPECT_EQ(f.session.editing.ActiveFile, source);
    EXPECT_EQ(f.session.editing.ActiveDir, folder + "/sub/");
    EXPECT_EQ(f.window->windowTitle(), source);

    for (const QByteArray text : {"class Hello { int a; }\n", "class Hello { int b; }\n"}) {
        f.window->editor()->setBytes(text);
        compile();
        ASSERT_TRUE(errors().isEmpty()) << errors().toStdString();
        EXPECT_EQ(f.ide.read("my work/sub/Hello.java"), text);
        EXPECT_EQ(QDir::currentPath(), folder + "/sub");
    }
    f.window->ioPanel()->input()->insertPlainText("1 2"); // typed: a changed page is written
    f.trigger("cmd.io_save");
    ASSERT_TRUE(errors().isEmpty()) << errors().toStdString();
    EXPECT_EQ(f.ide.read("my work/sub/input.txt"), "1 2\n");
    EXPECT_FALSE(QFile::exists(f.ide.file("my work/sub/output.txt"))); // untouched: not written
}

INSTANTIATE_TEST_SUITE_P(Typed, RelativeNameTest, ::testing::Values("Hello.java", "sub/Hello.java"),
                         [](const auto& info) {
                             return QString(info.param).contains('/') ? std::string("InSubfolder")
                                                                      : std::string("Bare");
                         });

TEST_F(DirectCommandsTest, RunStartsTheLastCompiledClassWithoutSaving) {
    open(kSumProgram);
    f.ide.write("my work/input.txt", "20 22\n");
    compile();
    terminal.forget();
    f.window->editor()->insertAt("// not saved\n", 0, 0);

    f.trigger("cmd.io_run");
    ASSERT_TRUE(errors().isEmpty()) << errors().toStdString();
    EXPECT_EQ(pane(), "/bin/java -cp " + folder + " Main");
    EXPECT_EQ(f.window->windowTitle(), source); // no package: the caption stays
    EXPECT_EQ(f.session.editing.ActiveFileName, "Main.java");
    EXPECT_EQ(f.ide.read("my work/Main.java"), kSumProgram);
    // The run is not waited for: the reload right after it found no output yet.
    EXPECT_EQ(f.window->ioPanel()->input()->toPlainText(), "20 22");
    EXPECT_EQ(f.window->ioPanel()->output()->toPlainText(), "");

    terminal.output();
    EXPECT_EQ(terminal.arguments(), QStringList({"-e", "/bin/java", "-cp", folder, "Main"}));
    f.trigger("cmd.io_reload");
    EXPECT_EQ(f.window->ioPanel()->output()->toPlainText(), "Сумма 42");
}

TEST_F(DirectCommandsTest, PackagedClassRunsByItsFullName) {
    open("package demo;\n" + kSumProgram);
    f.ide.write("my work/input.txt", "1 2\n");
    compile();
    terminal.forget();

    f.trigger("cmd.io_run");
    EXPECT_EQ(f.window->windowTitle(), "demo.Main");
    EXPECT_EQ(pane(), "/bin/java -cp " + folder + " demo.Main");
    terminal.output();
    EXPECT_EQ(terminal.arguments(), QStringList({"-e", "/bin/java", "-cp", folder, "demo.Main"}));
    EXPECT_EQ(f.ide.read("my work/output.txt"), "Сумма 3\n");

    compile(); // the caption names the file again
    EXPECT_EQ(f.window->windowTitle(), source);
}

// The compile removes the program's classes first: after one that fails there is nothing of
// the earlier program to run, and the pane says why instead of starting Java.
TEST_F(DirectCommandsTest, AfterAFailedCompileTheRunStartsNothingAndSaysWhy) {
    struct Case {
        const char* package;
        const char* classFile;
    };
    for (const Case& c : {Case{"", "Main.class"}, Case{"package demo;\n", "demo/Main.class"}}) {
        SCOPED_TRACE(c.classFile);
        open(c.package + kSumProgram);
        f.ide.write("my work/input.txt", "20 22\n");
        QFile::remove(folder + "/output.txt");
        f.trigger("cmd.compile");
        ASSERT_TRUE(WaitUntil([] { return !DirectCommands::Compiling(); }, 60000));
        ASSERT_TRUE(QFile::exists(folder + "/" + c.classFile)) << terminal.output().toStdString();
        terminal.forget();

        f.window->editor()->setBytes(c.package +
                                     QByteArray(kSumProgram).replace("pw.close();", "pw.close()"));
        f.trigger("cmd.compile");
        ASSERT_TRUE(WaitUntil([] { return !DirectCommands::Compiling(); }, 60000));
        EXPECT_TRUE(terminal.output().contains("error: ';' expected"))
            << terminal.output().toStdString();
        EXPECT_FALSE(QFile::exists(folder + "/" + c.classFile));
        terminal.forget();

        f.trigger("cmd.io_run");
        ASSERT_TRUE(errors().isEmpty()) << errors().toStdString();
        EXPECT_EQ(pane(), QString::fromUtf8("Программа не запущена: файла %1 нет — компиляция не "
                                            "удалась или ещё не запускалась. Исправьте ошибки, "
                                            "которые показал javac, и нажмите «Компилировать».")
                              .arg(c.classFile));
        QTest::qWait(300);
        EXPECT_FALSE(terminal.started());
        EXPECT_FALSE(QFile::exists(folder + "/output.txt"));
    }
}

// A compiler that never ends: the window goes on answering, the panel's button turns into
// "Остановить", and pressing it ends the terminal and the compiler in it.
TEST_F(DirectCommandsTest, ASlowCompileLeavesTheWindowAnsweringAndStops) {
    const QString jdk = f.ide.makeDir("jdk");
    f.ide.makeDir("jdk/bin");
    WriteScript(f.ide, "jdk/bin/javac", "echo $$ > \"$0.pid\"\nexec sleep 600\n");
    open(kSumProgram, jdk);
    f.window->ioPanel()->setVisible(true);
    auto* button = f.window->ioPanel()->findChild<QToolButton*>("cmd.compile");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->accessibleName(), "Компилировать");
    QElapsedTimer clock;
    clock.start();
    f.trigger("cmd.compile");
    EXPECT_LT(clock.elapsed(), 2000) << "the command waited for the compiler";
    ASSERT_TRUE(WaitForFile(f.ide.file("jdk/bin/javac.pid"), 20000));
    const pid_t compiler = f.ide.read("jdk/bin/javac.pid").trimmed().toInt();
    // The window's own events go on while the compiler runs.
    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    tick.start(20);
    QTest::qWait(500);
    EXPECT_GE(ticks, 10);
    EXPECT_TRUE(DirectCommands::Compiling());
    EXPECT_EQ(button->accessibleName(), "Остановить");
    button->click();
    EXPECT_TRUE(WaitUntil([] { return !DirectCommands::Compiling(); }, 5000));
    EXPECT_TRUE(WaitUntil([&] { return ::kill(compiler, 0) != 0; }, 5000))
        << "the compiler outlived the stop";
    EXPECT_EQ(button->accessibleName(), "Компилировать");
    EXPECT_TRUE(errors().isEmpty()) << errors().toStdString();
}

TEST_F(DirectCommandsTest, EmptyEditorDoesNothing) {
    open(kSumProgram);
    f.window->editor()->setBytes("");
    f.window->messagePane()->setPlainText("earlier");
    for (const char* id : {"cmd.compile", "cmd.io_run"})
        f.trigger(id);
    EXPECT_FALSE(terminal.started());
    EXPECT_EQ(pane(), "earlier");
    EXPECT_EQ(f.ide.read("my work/Main.java"), kSumProgram);
    EXPECT_TRUE(errors().isEmpty());
}

TEST_F(DirectCommandsTest, FailuresGoToTheErrorDialog) {
    f.start(); // no file: the save has no name, nothing is compiled
    f.window->editor()->setBytes(kSumProgram);
    f.trigger("cmd.compile");
    ASSERT_EQ(f.dialogs.errors.size(), 1);
    EXPECT_FALSE(terminal.started());

    // No terminal at all: the pane already shows what would have run.
    open(kSumProgram);
    qputenv("PATH", bin.file("nothing-here").toLocal8Bit());
    f.trigger("cmd.compile");
    EXPECT_EQ(f.dialogs.errors.last(),
              "Не найдена программа терминала: укажите её в окне «Параметры».");
    EXPECT_EQ(pane(), "/bin/javac -encoding utf8 " + source);
}

} // namespace
