#include "EnvironmentGuard.h"
#include "TempIdeFolder.h"
#include "XvfbServer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QString kEditor = QStringLiteral(OMBREL_DIST_DIR "/Ombrel-mini");

// The pupil's keyboard and mouse on the private X server: xdotool types into whichever window
// openbox has made active, as real input does.
class Pupil {
public:
    explicit Pupil(const XvfbServer& x) : m_env(x.environment()) {}

    QString xdotool(const QStringList& arguments) const {
        QProcess process;
        process.setProcessEnvironment(m_env);
        process.start(QStandardPaths::findExecutable("xdotool"), arguments);
        process.waitForFinished(30000);
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }
    void keys(const QStringList& names) const {
        xdotool(QStringList{"key", "--delay", "150"} + names);
    }
    QString activeTitle() const { return xdotool({"getactivewindow", "getwindowname"}); }
    bool waitUntilActive(const std::function<bool(const QString&)>& wanted) const {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 15000) {
            if (wanted(activeTitle()))
                return true;
            QThread::msleep(100);
        }
        return false;
    }
    bool waitUntilActive(const QString& title) const {
        return waitUntilActive([&](const QString& active) { return active == title; });
    }
    // "Сборка" is the seventh menu, "Добавить в jar архив" its second entry.
    void openJarExtraFromTheMenu() const {
        keys({"alt", "Right", "Right", "Right", "Right", "Right", "Right", "Down", "Down",
              "Return"});
    }

private:
    QProcessEnvironment m_env;
};

// The real editor under a window manager: the activation that openbox gives back to Jar+ when
// its file dialog closes keeps the entry just chosen, while coming back from another window
// reloads the saved list. "Сохранить" shows the list in file_dir.ini at each step.
TEST(JarExtraOnDesktopTest, ChosenEntryStaysAndReturningFromElsewhereReloads) {
    XvfbServer x;
    if (!x.xvfbInstalled())
        GTEST_SKIP() << x.problem().toStdString();
    ASSERT_TRUE(x.running()) << x.problem().toStdString();
    for (const char* tool : {"xdotool", "xmessage"})
        ASSERT_FALSE(QStandardPaths::findExecutable(tool).isEmpty())
            << tool << " is not installed (scripts/setup installs it)";

    TempIdeFolder work;
    const QString source = work.write("Main.java", "public class Main {}\n");
    const QString list = work.write("file_dir.ini", "a.txt\n");
    work.write("b.txt", "");
    QProcess editor;
    editor.setProcessEnvironment(x.environment());
    editor.setWorkingDirectory(work.path());
    editor.start(kEditor, {source});
    ASSERT_TRUE(editor.waitForStarted(5000)) << kEditor.toStdString();
    ASSERT_NE(x.waitForWindow(source, 15000), 0UL)
        << "no editor window; it said: " << editor.readAllStandardError().toStdString();

    Pupil pupil(x);
    ASSERT_TRUE(pupil.waitUntilActive(source));
    pupil.openJarExtraFromTheMenu();
    ASSERT_TRUE(pupil.waitUntilActive("Jar+")) << pupil.activeTitle().toStdString();

    // "+ Файл" has the focus when the window opens; the file dialog starts in the program's
    // folder with its name field focused.
    pupil.keys({"space"});
    ASSERT_TRUE(pupil.waitUntilActive([](const QString& t) { return t != "Jar+"; }));
    pupil.xdotool({"type", "--delay", "50", "b.txt"});
    pupil.keys({"Return"});
    ASSERT_TRUE(pupil.waitUntilActive("Jar+"));
    pupil.keys({"Tab", "Tab", "Tab", "space"}); // "Сохранить"
    EXPECT_EQ(WaitForFileBytes(list, "a.txt\nb.txt\n", 5000), "a.txt\nb.txt\n")
        << "the entry chosen in the file dialog was lost";

    // To another program's window and back: the list comes from the file again.
    work.write("file_dir.ini", "c.txt\n");
    QProcess other;
    other.setProcessEnvironment(x.environment());
    other.start("xmessage", {"-title", "other", "другое окно"});
    pupil.xdotool({"search", "--sync", "--name", "^other$", "windowactivate", "--sync"});
    ASSERT_TRUE(pupil.waitUntilActive("other"));
    pupil.xdotool({"search", "--name", "^Jar\\+$", "windowactivate", "--sync"});
    ASSERT_TRUE(pupil.waitUntilActive("Jar+"));
    pupil.keys({"space"}); // "Сохранить" keeps the focus
    EXPECT_EQ(WaitForFileBytes(list, "c.txt\n", 5000), "c.txt\n")
        << "no reload after another window";

    // Jar+ holds the main window while it is open (openbox gives the main window's activation
    // to it), so the way to the main window is closing it; opening it again reloads.
    work.write("file_dir.ini", "d.txt\n");
    pupil.keys({"Escape"});
    ASSERT_TRUE(pupil.waitUntilActive(source));
    pupil.openJarExtraFromTheMenu();
    ASSERT_TRUE(pupil.waitUntilActive("Jar+"));
    pupil.keys({"space"});
    EXPECT_EQ(WaitForFileBytes(list, "d.txt\n", 5000), "d.txt\n")
        << "no reload after the main window";

    other.kill();
    other.waitForFinished(5000);
    editor.kill();
    editor.waitForFinished(5000);
}

} // namespace
