#include "EnvironmentGuard.h"
#include "WindowFixture.h"
#include "XvfbServer.h"

#include "IoPanel.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// What a file holds once it holds the expected text, or what it held when the time ran out. The
// file appears as soon as the program creates it, before the text is in it.
QString WaitForText(const QString& path, const QString& expected, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    QString text;
    do {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            text = QString::fromUtf8(file.readAll());
        else
            text = "<the program never ran in xterm>";
        if (text == expected)
            break;
        QThread::msleep(100);
    } while (clock.elapsed() < timeoutMs);
    return text;
}

// The pupil's everyday path on a real X server: the compile button opens xterm, which
// compiles and runs the program. The window itself stays offscreen; xterm uses the display.
TEST(ScriptInXtermTest, CompileRunButtonRunsTheProgramInXterm) {
    XvfbServer x;
    if (!x.running())
        GTEST_SKIP() << "Xvfb is not installed: no end-to-end run on a real X server";
    if (QStandardPaths::findExecutable("xterm").isEmpty())
        GTEST_SKIP() << "xterm is not installed";

    EnvironmentGuard guard;
    qputenv("DISPLAY", x.displayName().toLatin1());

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

    EXPECT_EQ(WaitForText(result, "готово", 60000), "готово");
    // The xterm still waits for Enter; it ends with the X server.
}

// The input/output panel's way on a real X server: xterm is the terminal that detection finds;
// the compile waits for its window to close, the run does not.
TEST(ScriptInXtermTest, PanelCompilesAndRunsInTheDetectedXterm) {
    XvfbServer x;
    if (!x.running())
        GTEST_SKIP() << "Xvfb is not installed: no end-to-end run on a real X server";
    const QString xterm = QStandardPaths::findExecutable("xterm");
    if (xterm.isEmpty())
        GTEST_SKIP() << "xterm is not installed";

    EnvironmentGuard guard;
    qputenv("DISPLAY", x.displayName().toLatin1());
    EnvironmentGuard::setSession(nullptr);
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
    ASSERT_EQ(WaitForText(f.ide.file("Мои программы/output.txt"), "Сумма 42\n", 60000),
              "Сумма 42\n");
    f.trigger("cmd.io_reload");
    EXPECT_EQ(f.window->ioPanel()->output()->toPlainText(), "Сумма 42");
}

} // namespace
