#include "EnvironmentGuard.h"
#include "WindowFixture.h"
#include "XtermTest.h"
#include "mainwindow/IoPanel.h"

#include <QFile>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace {

// The pupil's everyday path on a real X server: the compile button opens xterm, which
// compiles and runs the program. The window itself stays offscreen; xterm uses the display.
using ScriptInXtermTest = XtermTest;

TEST_F(ScriptInXtermTest, CompileRunButtonRunsTheProgramInXterm) {
    WindowFixture f;
    f.ide.write("jdk.ini", "\nxterm\n");
    const QString folder = f.ide.makeDir("Мои программы");
    const QString result = folder + "/result.txt";
    const QString source =
        f.ide.write("Мои программы/Writer.java",
                    "import java.nio.file.*;\n"
                    "public class Writer {\n"
                    "    public static void main(String[] a) throws Exception {\n"
                    "        Files.writeString(Path.of(\"result.txt\"), \"готово\");\n"
                    "    }\n"
                    "}\n");
    f.start({source});
    f.trigger("cmd.script_compile_run");
    EXPECT_TRUE(f.dialogs.errors.isEmpty()) << f.dialogs.errors.join('\n').toStdString();

    EXPECT_EQ(QString::fromUtf8(WaitForFileBytes(result, "готово", 60000)), "готово")
        << "the program never ran in xterm";
    // The xterm still waits for Enter; it ends with the X server.
}

// The input/output panel's way on a real X server: xterm is the terminal that detection finds;
// the compile waits for its window to close, the run does not.
TEST_F(ScriptInXtermTest, PanelCompilesAndRunsInTheDetectedXterm) {
    TempIdeFolder bin;
    QFile::link(xterm, bin.file("x-terminal-emulator"));
    qputenv("PATH", (bin.path() + ":" + qEnvironmentVariable("PATH")).toLocal8Bit());

    WindowFixture f;
    f.ide.makeDir("Мои программы");
    const QString source =
        f.ide.write("Мои программы/Main.java",
                    "import java.util.*;\n"
                    "import java.io.*;\n"
                    "public class Main {\n"
                    "    public static void main(String[] args) throws Exception {\n"
                    "        Scanner sc = new Scanner(new File(\"input.txt\"));\n"
                    "        PrintWriter pw = new PrintWriter(new File(\"output.txt\"));\n"
                    "        pw.println(\"Сумма \" + (sc.nextInt() + sc.nextInt()));\n"
                    "        pw.close();\n"
                    "    }\n"
                    "}\n");
    f.start({source});
    f.trigger("cmd.toggle_io");
    f.window->ioPanel()->input()->setPlainText("40 2");
    f.trigger("cmd.io_save");
    f.trigger("cmd.compile");
    ASSERT_TRUE(f.dialogs.errors.isEmpty()) << f.dialogs.errors.join('\n').toStdString();
    EXPECT_TRUE(QFile::exists(f.ide.file("Мои программы/Main.class")));

    f.trigger("cmd.io_run");
    ASSERT_EQ(WaitForFileBytes(f.ide.file("Мои программы/output.txt"), "Сумма 42\n", 60000),
              "Сумма 42\n")
        << "the program never ran in xterm";
    f.trigger("cmd.io_reload");
    EXPECT_EQ(f.window->ioPanel()->output()->toPlainText(), "Сумма 42");
}

} // namespace
