// Checking on tests as the pupil does it: the real main window on a real X server with a real
// window manager, F5 pressed on the keyboard through the X server. It has its own main(): the
// application has to be created on that X server, which must therefore run first.

#include "../judge/JudgeFixture.h"
#include "WindowFixture.h"
#include "check/CheckerClient.h"
#include "check/ErrorCheck.h"
#include "judge/TestsWindow.h"

#include <QApplication>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QTreeWidget>
#include <csignal>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

bool g_display = false; // a private X server with a window manager runs

pid_t spawn(const std::vector<std::string>& words, int outFd = -1) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (outFd >= 0)
            dup2(outFd, 1);
        std::vector<char*> argv;
        for (const std::string& w : words)
            argv.push_back(const_cast<char*>(w.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

// Xvfb picks a free display itself and writes its number to the pipe.
pid_t startXvfb(std::string& display) {
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    const pid_t pid = spawn(
        {"Xvfb", "-displayfd", "1", "-screen", "0", "1280x800x24", "-nolisten", "tcp"}, fds[1]);
    close(fds[1]);
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(fds[0]);
    display = ":" + number;
    return number.empty() ? -1 : pid;
}

TEST(JudgeOnDisplayTest, F5ChecksTheProgramOnItsThreeTests) {
    if (!g_display)
        GTEST_SKIP() << "Xvfb, openbox or xdotool is not installed: no run on a real X server";
    PupilFolder pupil("sum/Main.java");
    pupil.addTest("01", "2 3\n", "5\n");
    pupil.addTest("02", "1 1\n", "3\n");
    pupil.addTest("03", "40 2\n", "42\n");
    WindowFixture f;
    // The compile checker beside the editor, as in the portable folder.
    QFile::copy(QStringLiteral(OMBREL_CHECKER_JAR), f.ide.file("ombrel-checker.jar"));
    f.start({pupil.sourceFile});
    f.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.window.get(), 10000));

    // The key goes to the focused window through the X server, as the pupil's keyboard would.
    TestsWindow* tests = nullptr;
    for (int attempt = 0; attempt < 5; ++attempt) {
        ASSERT_EQ(QProcess::execute("xdotool", {"key", "F5"}), 0);
        if (QTest::qWaitFor(
                [&] { return (tests = f.window->findChild<TestsWindow*>()) != nullptr; }, 2000))
            break;
    }
    ASSERT_TRUE(tests) << "F5 did not open the tests window";
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return tests->summary()->text().startsWith("Пройдено"); }, 120000))
        << tests->summary()->text().toStdString();
    EXPECT_TRUE(tests->summary()->text().startsWith("Пройдено 2 из 3"))
        << tests->summary()->text().toStdString();
    EXPECT_TRUE(tests->isVisible());
    EXPECT_EQ(tests->list()->topLevelItem(1)->text(1), "Неправильный ответ");
    EXPECT_TRUE(f.dialogs.errors.isEmpty()) << f.dialogs.errors.join('\n').toStdString();
    // The error list's checker compiled the program: one checker JVM for the editor.
    EXPECT_EQ(&tests->runner().compiler().checker(), &f.window->errorCheck().client());
    EXPECT_EQ(f.window->errorCheck().client().starts(), 1);
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const bool listing = ::testing::GTEST_FLAG(list_tests);
    pid_t xvfb = -1, wm = -1;
    std::string display;
    if (!listing && !QStandardPaths::findExecutable("Xvfb").isEmpty() &&
        !QStandardPaths::findExecutable("openbox").isEmpty() &&
        !QStandardPaths::findExecutable("xdotool").isEmpty()) {
        xvfb = startXvfb(display);
        if (xvfb > 0) {
            setenv("DISPLAY", display.c_str(), 1);
            wm = spawn({"openbox"});
            usleep(500 * 1000); // the window manager takes over the screen
            g_display = true;
        }
    }
    setenv("QT_QPA_PLATFORM", g_display ? "xcb" : "offscreen", 1);
    int result = 0;
    {
        QApplication app(argc, argv);
        result = RUN_ALL_TESTS();
    }
    for (const pid_t pid : {wm, xvfb}) {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
    return result;
}
