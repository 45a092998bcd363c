#include "TempIdeFolder.h"
#include "XvfbServer.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>

namespace {

const QString kEditor = QStringLiteral(OMBREL_DIST_DIR "/Ombrel-mini");

bool run(const XvfbServer& x, const QString& program, const QStringList& arguments,
         QByteArray* output = nullptr) {
    QProcess tool;
    tool.setProcessEnvironment(x.environment());
    tool.start(program, arguments);
    const bool ok = tool.waitForFinished(10000) && tool.exitCode() == 0;
    if (output)
        *output = tool.readAllStandardOutput();
    return ok;
}

// The pupil's keyboard is switched to Russian: each key is pressed by the symbol it gives in
// that layout, so xdotool presses the very key a pupil would (Ctrl+S is Ctrl+"ы").
TEST(KeysInRussianLayoutTest, SaveFindEscapeAndCommentWorkWithTheRussianLayoutActive) {
    XvfbServer x;
    if (!x.running())
        GTEST_SKIP() << "Xvfb is not installed: no end-to-end run on a real X server";
    for (const char* tool : {"xdotool", "setxkbmap"})
        if (QStandardPaths::findExecutable(tool).isEmpty())
            GTEST_SKIP() << tool << " is not installed (scripts/setup installs it)";
    ASSERT_TRUE(run(x, "setxkbmap", {"-layout", "ru,us"}));
    QByteArray layout;
    ASSERT_TRUE(run(x, "setxkbmap", {"-query"}, &layout));
    ASSERT_TRUE(layout.contains("ru,us")) << layout.toStdString();

    TempIdeFolder work;
    work.write("Ru.java", "public class Ru {\n"
                          "    int a;\n"
                          "    String s = \"сумма\";\n"
                          "}\n");
    QProcess editor;
    editor.setProcessEnvironment(x.environment());
    editor.setWorkingDirectory(work.path());
    editor.start(kEditor, {"Ru.java"});
    ASSERT_TRUE(editor.waitForStarted(5000));
    const unsigned long window = x.waitForWindow(work.path() + "/Ru.java", 15000);
    ASSERT_NE(window, 0UL) << editor.readAllStandardError().toStdString();
    QThread::msleep(500);

    const QString id = QString::number(window);
    auto keys = [&x](const QStringList& names) {
        return run(x, "xdotool", QStringList{"key", "--delay", "80"} + names);
    };
    ASSERT_TRUE(run(x, "xdotool", {"mousemove", "--window", id, "400", "200", "click", "1"}));
    ASSERT_TRUE(keys({"ctrl+Home"}));
    // Ctrl+F opens the bar; typing finds; Escape gives the keyboard back at the place found,
    // so what is typed next replaces the word found.
    ASSERT_TRUE(keys({"ctrl+Cyrillic_a"}));
    QThread::msleep(300);
    ASSERT_TRUE(run(x, "xdotool", {"type", "--delay", "80", "сумма"}));
    ASSERT_TRUE(keys({"Escape"}));
    ASSERT_TRUE(run(x, "xdotool", {"type", "--delay", "80", "итог"}));
    // Ctrl+/ on the key of "/" (AB10, keycode 61 in the server's evdev codes), which gives "."
    // in this layout: named by its code, as xdotool would press "period" on another key.
    ASSERT_TRUE(run(x, "xdotool", {"keydown", "Control_L", "key", "61", "keyup", "Control_L"}));
    // Ctrl+S on the key of "S".
    ASSERT_TRUE(keys({"ctrl+Cyrillic_yeru"}));

    const QByteArray expected = "public class Ru {\n"
                                "    int a;\n"
                                "    // String s = \"итог\";\n"
                                "}\n";
    QElapsedTimer clock;
    clock.start();
    while (work.read("Ru.java") != expected && clock.elapsed() < 10000)
        QThread::msleep(100);
    EXPECT_EQ(QString::fromUtf8(work.read("Ru.java")), QString::fromUtf8(expected));

    editor.kill();
    ASSERT_TRUE(editor.waitForFinished(10000));
}

} // namespace
