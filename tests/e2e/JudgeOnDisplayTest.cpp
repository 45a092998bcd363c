// Checking on tests as the pupil does it: the real main window on a real X server with a real
// window manager, F5 pressed on the keyboard through the X server. It has its own main(): the
// application has to be created on that X server, which must therefore run first.

#include "../judge/JudgeFixture.h"
#include "../task/TaskFixture.h"
#include "WindowFixture.h"
#include "check/CheckerClient.h"
#include "check/ErrorCheck.h"
#include "editor/JavaEditor.h"
#include "judge/TestsWindow.h"
#include "task/StatementPanel.h"
#include "task/StatementView.h"

#include <QApplication>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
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

// Presses F5 through the X server, as the pupil's keyboard would, until the tests window
// opens: a window that has only just been shown or whose focus moved may miss the key, so
// the main window is activated before each press. nullptr when it never opened.
TestsWindow* pressF5UntilTestsWindow(WindowFixture& f) {
    TestsWindow* tests = nullptr;
    for (int attempt = 0; attempt < 5 && !tests; ++attempt) {
        f.window->activateWindow();
        (void)QTest::qWaitForWindowActive(f.window.get(), 2000);
        if (QProcess::execute("xdotool", {"key", "F5"}) != 0)
            return nullptr;
        (void)QTest::qWaitFor(
            [&] { return (tests = f.window->findChild<TestsWindow*>()) != nullptr; }, 2000);
    }
    return tests;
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

    TestsWindow* tests = pressF5UntilTestsWindow(f);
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

// A task from the teacher as a pupil meets it: opened from the menu, the statement beside the
// code, F5 on the keyboard, and the report handed in.
TEST(JudgeOnDisplayTest, ATaskIsOpenedCheckedWithF5AndItsReportWritten) {
    if (!g_display)
        GTEST_SKIP() << "Xvfb, openbox or xdotool is not installed: no run on a real X server";
    TaskCopy task("sum");
    WindowFixture f;
    QFile::copy(QStringLiteral(OMBREL_CHECKER_JAR), f.ide.file("ombrel-checker.jar"));
    f.start();
    f.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.window.get(), 10000));
    f.dialogs.folderToChoose = task.folder;
    f.trigger("cmd.open_task");
    StatementPanel* panel = f.window->statementPanel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->isVisible(); }, 5000));
    EXPECT_EQ(panel->accessibleName(), "Условие");
    // Shown after the window appeared, the panel still gets room to read in.
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel->width() > 300; }, 2000)) << panel->width();
    f.trigger("cmd.toggle_statement");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !panel->isVisible(); }, 2000));
    f.trigger("cmd.toggle_statement");
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel->width() > 300; }, 2000)) << panel->width();
    EXPECT_TRUE(panel->view()->toPlainText().contains("Выведите их сумму."));
    // The pupil's solution: right for two tests of three.
    f.window->editor()->setBytes("import java.util.Scanner;\n"
                                 "public class Sum {\n"
                                 "    public static void main(String[] args) {\n"
                                 "        Scanner in = new Scanner(System.in);\n"
                                 "        int s = in.nextInt() + in.nextInt();\n"
                                 "        System.out.println(s == 14 ? 15 : s);\n"
                                 "    }\n"
                                 "}\n");
    QApplication::processEvents();
    TestsWindow* tests = pressF5UntilTestsWindow(f);
    ASSERT_TRUE(tests) << "F5 did not open the tests window";
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return tests->summary()->text().startsWith("Пройдено"); }, 120000))
        << tests->summary()->text().toStdString();
    EXPECT_TRUE(tests->summary()->text().startsWith("Пройдено 2 из 3"))
        << tests->summary()->text().toStdString();
    EXPECT_EQ(tests->runner().job().limits.timeMs, 7500);
    ASSERT_TRUE(tests->reportButton()->isVisible());
    ASSERT_TRUE(tests->reportButton()->isEnabled());
    QTest::mouseClick(tests->reportButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(task.file("отчёт.html")); }, 5000));
    EXPECT_TRUE(task.read("отчёт.html").contains("Пройдено 2 из 3"));
    EXPECT_TRUE(f.dialogs.errors.isEmpty()) << f.dialogs.errors.join('\n').toStdString();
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
