#include "EnvironmentGuard.h"
#include "WindowFixture.h"
#include "XvfbServer.h"

#include <QFile>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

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

    WaitForFile(result, 60000);
    QFile file(result);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "the program never ran in xterm";
    EXPECT_EQ(QString::fromUtf8(file.readAll()), "готово");
    // The xterm still waits for Enter; it ends with the X server.
}

} // namespace
