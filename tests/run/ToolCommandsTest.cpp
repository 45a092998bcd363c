#include "EnvironmentGuard.h"
#include "RecordingTerminal.h"
#include "WindowFixture.h"
#include "editor/JavaEditor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace {

const QByteArray kHello = "public class Hello {\n"
                          "    public static void main(String[] args) {\n"
                          "        System.out.println(\"Привет\");\n"
                          "    }\n"
                          "}\n";

// A source in a folder with a blank in its name; the pupil's terminal setting is the
// recording terminal; a stand-in JDK whose tools record their arguments and working folder.
class ToolCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = f.ide.makeDir("my work");
        jdk = f.ide.makeDir("my jdk");
        f.ide.makeDir("my jdk/bin");
        for (const char* tool : {"java", "appletviewer", "jshell"})
            WriteScript(f.ide, QString("my jdk/bin/") + tool,
                        "{ printf '%s\\n' \"$@\"; pwd; } > \"$0.args.tmp\"\n"
                        "mv \"$0.args.tmp\" \"$0.args\"\n");
    }

    // jdkDir '' selects the system's tools under /bin.
    void open(const QByteArray& text, const QString& jdkDir) {
        f.ide.write("jdk.ini", (jdkDir + "\n" + RecordingTerminal::program() + "\n").toUtf8());
        source = f.ide.write("my work/Hello.java", text);
        f.start({source});
    }
    // What a stand-in tool was given, one argument a line, then its working folder.
    QStringList toolCall(const char* tool) {
        const QString path = jdk + "/bin/" + tool + ".args";
        // A tool may still be running when the trigger returns, so its record is waited for. The
        // placeholder entry makes the caller's comparison fail with a readable difference.
        if (!WaitForFile(path, 20000))
            return {"never started"};
        // Skipping empty parts drops the piece after the last line feed, but an empty argument
        // would vanish from the list as well.
        return QString::fromUtf8(f.ide.read("my jdk/bin/" + QString(tool) + ".args"))
            .split('\n', Qt::SkipEmptyParts);
    }
    QString pane() const { return f.window->messagePane()->toPlainText(); }
    QString errors() const { return f.dialogs.errors.join('\n'); }

    // Members are built in this order and destroyed in reverse: the guard outlives the window, and
    // the terminal needs the IDE folder inside f.
    EnvironmentGuard guard;
    WindowFixture f;
    RecordingTerminal terminal{f.ide};
    QString folder, jdk, source;
};

TEST_F(ToolCommandsTest, RunJarStartsTheJarBesideTheSourceWithoutATerminal) {
    open(kHello, jdk);
    // The editor now differs from the file, so the later comparison with kHello shows that running
    // the jar does not save the source.
    f.window->editor()->insertAt("// not saved\n", 0, 0);
    f.trigger("cmd.run_jar");
    ASSERT_TRUE(errors().isEmpty()) << errors().toStdString();
    const QString jar = folder + "/Hello.jar";
    EXPECT_EQ(toolCall("java"), QStringList({"-jar", jar, folder}));
    EXPECT_EQ(f.window->windowTitle(), "Hello.jar");
    // The pane joins the words with blanks and without quotes, although the folder names hold
    // blanks; the recorded arguments above show that the jar's path still arrived as one word.
    EXPECT_EQ(pane(), jdk + "/bin/java -jar " + jar);
    EXPECT_EQ(f.session.editing.ActiveFileName, "Hello.java");
    EXPECT_EQ(f.ide.read("my work/Hello.java"), kHello);
    EXPECT_FALSE(terminal.started());
}

TEST_F(ToolCommandsTest, RunAppletHandsTheSourceToTheViewer) {
    open(kHello, jdk);
    f.trigger("cmd.run_applet");
    ASSERT_TRUE(errors().isEmpty()) << errors().toStdString();
    EXPECT_EQ(toolCall("appletviewer"), QStringList({"Hello.java", folder}));
    EXPECT_EQ(pane(), jdk + "/bin/appletviewer Hello.java");
    EXPECT_EQ(f.window->windowTitle(), source);

    // A file name with a blank reaches the viewer as one argument.
    QFile::remove(jdk + "/bin/appletviewer.args");
    // The first record is deleted beforehand, since toolCall would otherwise find it at once and
    // return the earlier arguments.
    f.session.editing.ActiveFile = f.ide.write("my work/My Applet.java", kHello);
    f.trigger("cmd.run_applet");
    EXPECT_EQ(toolCall("appletviewer"), QStringList({"My Applet.java", folder}));
    EXPECT_EQ(pane(), jdk + "/bin/appletviewer My Applet.java");
}

TEST_F(ToolCommandsTest, SystemToolsWhenNoJdkFolderIsSet) {
    open(kHello, "");
    f.trigger("cmd.run_jar"); // the system's java exists; the missing jar is its own business
    EXPECT_TRUE(errors().isEmpty()) << errors().toStdString();
    EXPECT_EQ(pane(), "/bin/java -jar " + folder + "/Hello.jar");

    // Newer JDKs have no applet viewer: the start fails before the pane is touched.
    f.trigger("cmd.run_applet");
    EXPECT_EQ(f.dialogs.errors.value(0), "Не найдена программа \"/bin/appletviewer\"");
    EXPECT_EQ(pane(), "/bin/java -jar " + folder + "/Hello.jar");
}

// The script writes eight million bytes to each stream, far more than a pipe holds. If the output
// went to a pipe that nobody reads, head would block and java.done would never appear.
TEST_F(ToolCommandsTest, QuietChildrenNeverBlockOnTheirOutput) {
    WriteScript(f.ide, "my jdk/bin/java",
                "head -c 8000000 /dev/zero\n"
                "head -c 8000000 /dev/zero >&2\n"
                "touch \"$0.done\"\n");
    open(kHello, jdk);
    f.trigger("cmd.run_jar");
    EXPECT_TRUE(WaitForFile(jdk + "/bin/java.done", 20000));
}

TEST_F(ToolCommandsTest, EmptyEditorStartsNothing) {
    open("", jdk);
    f.window->messagePane()->setPlainText("earlier");
    for (const char* id : {"cmd.run_jar", "cmd.run_applet", "cmd.jdeps"})
        f.trigger(id);
    EXPECT_EQ(pane(), "earlier");
    EXPECT_FALSE(QFile::exists(jdk + "/bin/java.args"));
    EXPECT_FALSE(QFile::exists(jdk + "/bin/appletviewer.args"));
    EXPECT_FALSE(QFile::exists(folder + "/0_jdeps.sh"));
    EXPECT_TRUE(errors().isEmpty());
}

TEST_F(ToolCommandsTest, JShellOpensInTheTerminal) {
    open(kHello, jdk);
    QDir::setCurrent(f.ide.path());
    f.trigger("cmd.jshell");
    ASSERT_TRUE(errors().isEmpty()) << errors().toStdString();
    EXPECT_EQ(f.window->windowTitle(), jdk + "/bin/./jshell");
    terminal.output();
    // The JDK folder's blank stays inside the one word.
    EXPECT_EQ(terminal.arguments(), QStringList({"-e", jdk + "/bin/./jshell"}));

    // The system's JShell: one word, started where the editor is.
    terminal.forget();
    // The folder is cleared in the running session, not in jdk.ini, so the command has to build
    // the tool's path anew on this call.
    f.session.env.JdkDir.clear();
    f.trigger("cmd.jshell");
    EXPECT_EQ(f.window->windowTitle(), "/bin/./jshell");
    const QString output = terminal.output();
    EXPECT_EQ(terminal.arguments(), QStringList({"-e", "/bin/./jshell"}));
    EXPECT_EQ(QString::fromUtf8(f.ide.read("terminal.done")).trimmed(), f.ide.path());
    EXPECT_EQ(pane(), "");
}

TEST_F(ToolCommandsTest, JdepsShowsTheModulesOfTheCompiledClass) {
    open("package a.b;\n" + kHello, "");
    f.trigger("cmd.script_compile_run"); // compiles into a/b below the source folder
    terminal.output();
    terminal.forget();

    f.trigger("cmd.jdeps");
    ASSERT_TRUE(errors().isEmpty()) << errors().toStdString();
    const QString script = folder + "/0_jdeps.sh";
    EXPECT_EQ(pane(), "\"" + folder + "\"/0_jdeps.sh");
    EXPECT_TRUE(QFileInfo(script).isExecutable());
    EXPECT_FALSE(QFileInfo(script).permissions() & (QFile::WriteGroup | QFile::WriteOther));
    EXPECT_TRUE(f.ide.read("my work/0_jdeps.sh").contains("/bin/jdeps a/b/Hello.class\n"));
    const QString output = terminal.output();
    EXPECT_EQ(terminal.arguments(), QStringList({"-e", "/bin/bash", script}));
    EXPECT_TRUE(output.contains("java.base")) << output.toStdString();

    // Again: the script is replaced and another terminal opens.
    terminal.forget();
    f.window->editor()->setBytes(kHello);
    f.trigger("cmd.jdeps");
    EXPECT_TRUE(f.ide.read("my work/0_jdeps.sh").contains("/bin/jdeps Hello.class\n"));
    EXPECT_TRUE(terminal.output().contains("Hello.class"));
}

TEST_F(ToolCommandsTest, JdepsInAMissingFolderWritesNothing) {
    open(kHello, "");
    QDir(folder).removeRecursively();
    f.trigger("cmd.jdeps");
    EXPECT_EQ(f.dialogs.errors.size(), 1);
    EXPECT_FALSE(terminal.started());
}

QStringList numbered(int count) {
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QString("line %1").arg(i);
    return lines;
}

// A text that ends in a line feed gives an empty last entry, which is why some expected lists end
// in "".
QStringList editorLines(const JavaEditor& editor) {
    return QString::fromUtf8(editor.bytes()).split('\n');
}

const QStringList kStopBody = {"    //остановка закрытия окна",
                               "    Scanner s = new Scanner(System.in);", "    s.nextLine();"};
const QString kImport = "import java.util.Scanner;";

TEST_F(ToolCommandsTest, StopGoesBelowTheCaretLine) {
    open("", "");
    JavaEditor& editor = *f.window->editor();
    editor.setBytes(numbered(10).join('\n').toUtf8());
    editor.setCursorPosition(4, 3); // line 5
    f.trigger("cmd.insert_stop");
    const QStringList expected =
        QStringList{kImport} + numbered(5) + kStopBody + numbered(10).mid(5) + QStringList{""};
    EXPECT_EQ(editorLines(editor), expected);
    int line = -1, index = -1;
    editor.getCursorPosition(&line, &index);
    EXPECT_EQ(line, 4);

    // Twice: a second import and a second group, below the caret's line again.
    f.trigger("cmd.insert_stop");
    const QStringList twice = QStringList{kImport, kImport} + numbered(4) + kStopBody +
                              QStringList{"line 5"} + kStopBody + numbered(10).mid(5) +
                              QStringList{"", ""};
    EXPECT_EQ(editorLines(editor), twice);

    // One undo takes back one insertion.
    editor.undo();
    EXPECT_EQ(editorLines(editor), expected);
}

TEST_F(ToolCommandsTest, StopInAnEmptyEditor) {
    open("", "");
    f.trigger("cmd.insert_stop");
    // The import pushes the one empty line down and the group follows it; here no line feed comes
    // after the group's last line.
    EXPECT_EQ(editorLines(*f.window->editor()), (QStringList{kImport, ""} + kStopBody));
}

} // namespace
