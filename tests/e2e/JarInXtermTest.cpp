#include "EnvironmentGuard.h"
#include "WindowFixture.h"
#include "XtermTest.h"
#include "app/Paths.h"
#include "editor/JavaEditor.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Errors are merged into the returned text, so a failed tool shows up as unexpected output; the
// exit code is not looked at.
QString runIn(const QString& folder, const QString& program, const QStringList& args) {
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, args);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAll());
}

// The jar tool runs in a real terminal window: class names with "$" reach it unchanged, and
// the jar it makes runs.
using JarInXtermTest = XtermTest;

TEST_F(JarInXtermTest, JarBuildPacksEveryClassInARealTerminal) {
    const QString javac = QFileInfo(QStandardPaths::findExecutable("javac")).canonicalFilePath();
    const QString jdk = Paths::folderOf(Paths::folderOf(javac));

    setDefaultTerminal(xterm); // jdk.ini names no terminal: the detected default runs jar
    WindowFixture f;
    f.ide.write("jdk.ini", (jdk + "\n\n").toUtf8());
    const QString folder = f.ide.makeDir("Мои программы");
    const QString source =
        f.ide.write("Мои программы/Main.java",
                    "public class Main {\n"
                    "    static class Inner { static String word() { return \"два\"; } }\n"
                    "    public static void main(String[] a) {\n"
                    "        Runnable one = new Runnable() { public void run() {\n"
                    "            System.out.print(\"один \"); } };\n"
                    "        Runnable two = new Runnable() { public void run() {\n"
                    "            System.out.print(Inner.word()); } };\n"
                    "        one.run(); two.run();\n"
                    "    }\n"
                    "}\n");
    ASSERT_EQ(runIn(folder, javac, {"Main.java"}), "");
    ASSERT_TRUE(QFileInfo::exists(folder + "/Main$Inner.class"));
    f.start({source});
    f.trigger("cmd.build_jar");
    EXPECT_TRUE(f.dialogs.errors.isEmpty()) << f.dialogs.errors.join('\n').toStdString();

    // The terminal closes when jar ends; until then the jar may be missing or incomplete.
    QString output;
    QElapsedTimer clock;
    clock.start();
    while (output != "один два" && clock.elapsed() < 60000) {
        QThread::msleep(200);
        output = runIn(folder, jdk + "/bin/java", {"-jar", "Main.jar"});
    }
    EXPECT_EQ(output, "один два");
    const QStringList listing = runIn(folder, jdk + "/bin/jar", {"tf", "Main.jar"}).split('\n');
    EXPECT_TRUE(listing.contains("Main.class")) << listing.join(' ').toStdString();
    EXPECT_TRUE(listing.contains("Main$1.class")) << listing.join(' ').toStdString();
    EXPECT_TRUE(listing.contains("Main$2.class")) << listing.join(' ').toStdString();
    // The run above needs it: a named nested class is a class file of its own.
    EXPECT_TRUE(listing.contains("Main$Inner.class")) << listing.join(' ').toStdString();
}

} // namespace
