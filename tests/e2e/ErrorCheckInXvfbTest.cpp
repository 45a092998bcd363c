#include "TempIdeFolder.h"
#include "XvfbServer.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>

namespace {

const QString kEditor = QStringLiteral(OMBREL_DIST_DIR "/Ombrel-mini");
// The red of an error's squiggle and margin mark; nothing else in the window is drawn in it.
constexpr unsigned kErrorRed = 0xdc0000;

bool xdotool(const XvfbServer& x, const QStringList& arguments) {
    QProcess tool;
    tool.setProcessEnvironment(x.environment());
    tool.start("xdotool", arguments);
    return tool.waitForFinished(10000) && tool.exitCode() == 0;
}

TEST(ErrorCheckInXvfbTest, ALineTypedWithoutSemicolonIsMarkedWithoutPressingAnything) {
    XvfbServer x;
    if (!x.running())
        GTEST_SKIP() << "Xvfb is not installed: no end-to-end run on a real X server";
    if (QStandardPaths::findExecutable("xdotool").isEmpty())
        GTEST_SKIP() << "xdotool is not installed (scripts/setup installs it)";

    TempIdeFolder work;
    work.write("Semi.java", "public class Semi {\n"
                            "    public static void main(String[] args) {\n"
                            "        int x = 1;\n"
                            "    }\n"
                            "}\n");
    QProcess editor;
    editor.setProcessEnvironment(x.environment());
    editor.setWorkingDirectory(work.path());
    editor.start(kEditor, {"Semi.java"});
    ASSERT_TRUE(editor.waitForStarted(5000));
    const unsigned long window = x.waitForWindow(work.path() + "/Semi.java", 15000);
    ASSERT_NE(window, 0UL) << editor.readAllStandardError().toStdString();

    // The program compiles: after the check on opening nothing is red.
    QThread::msleep(3000);
    EXPECT_EQ(x.countPixels(window, kErrorRed), 0);

    // Into the text, to the end of line 3, a new line without its ";".
    const QString id = QString::number(window);
    ASSERT_TRUE(xdotool(x, {"mousemove", "--window", id, "400", "200", "click", "1"}));
    ASSERT_TRUE(xdotool(x, {"key", "--delay", "50", "ctrl+Home", "Down", "Down", "End", "Return"}));
    ASSERT_TRUE(xdotool(x, {"type", "--delay", "30", "int y = 2"}));

    QElapsedTimer clock;
    clock.start();
    int red = 0;
    while ((red = x.countPixels(window, kErrorRed)) == 0 && clock.elapsed() < 20000)
        QThread::msleep(100);
    EXPECT_GT(red, 0) << "no error mark appeared";

    // The text is modified now and closing would ask about it; the check itself must not have
    // written the pupil's file, so the editor is simply ended.
    editor.kill();
    ASSERT_TRUE(editor.waitForFinished(10000));
    EXPECT_EQ(work.read("Semi.java").contains("int y"), false) << "nothing was saved";
}

} // namespace
