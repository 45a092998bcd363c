#include "run/TerminalLaunch.h"
#include "EnvironmentGuard.h"
#include "app/CommandError.h"

#include <gtest/gtest.h>

namespace {

TEST(TerminalLaunchTest, TerminalThenDashEThenWords) {
    EXPECT_EQ(TerminalLaunch("xterm", {"sh", "-c", "a b"}),
              QStringList({"xterm", "-e", "sh", "-c", "a b"}));
    EXPECT_EQ(TerminalLaunch("konsole", {}), QStringList({"konsole", "-e"}));
}

struct DetectCase {
    const char* name;
    const char* session; // nullptr: not set
    QStringList onPath;
    const char* expected;
    const char* notExecutable = nullptr; // a file of that name without execute permission
};

class TerminalDetectorTest : public ::testing::TestWithParam<DetectCase> {
protected:
    EnvironmentGuard env;
    TempIdeFolder bin;
};

TEST_P(TerminalDetectorTest, PrefersTheDesktopsTerminalThenFallbacks) {
    const DetectCase& c = GetParam();
    for (const QString& name : c.onPath)
        WriteScript(bin, name);
    if (c.notExecutable)
        WriteScript(bin, c.notExecutable, "exit 0\n", false);
    qputenv("PATH", bin.path().toLocal8Bit());
    EnvironmentGuard::setSession(c.session);

    TerminalDetector detector;
    EXPECT_EQ(detector.terminal(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TerminalDetectorTest,
    ::testing::Values(
        DetectCase{"Kde", "KDE", {"konsole", "x-terminal-emulator"}, "konsole"},
        DetectCase{"PlasmaKde", "kde-plasma", {"konsole", "xterm"}, "konsole"},
        DetectCase{"KdeWithoutKonsole", "kde", {"xterm", "gnome-terminal"}, "xterm"},
        DetectCase{"Gnome", "gnome", {"gnome-terminal", "x-terminal-emulator"}, "gnome-terminal"},
        DetectCase{"GnomeMustMatchWhole", "gnome-classic", {"gnome-terminal", "xterm"}, "xterm"},
        DetectCase{"WindowMakerAterm", "WindowMaker", {"wterm", "aterm", "xterm"}, "aterm"},
        DetectCase{"WindowMakerWterm", "windowmaker", {"wterm", "xterm"}, "wterm"},
        DetectCase{"Xfce", "xfce", {"xfce4-terminal", "x-terminal-emulator"}, "xfce4-terminal"},
        DetectCase{
            "UnsetFirstFallback", nullptr, {"xterm", "x-terminal-emulator"}, "x-terminal-emulator"},
        DetectCase{"UnsetFallbackOrder", nullptr, {"rxvt", "xterm"}, "xterm"},
        DetectCase{"OtherSessionFallbackOrder", "lxde", {"xfce4-terminal", "rxvt"}, "rxvt"},
        DetectCase{"LastFallback", "", {"xfce4-terminal", "konsole"}, "xfce4-terminal"},
        DetectCase{"NotExecutableSkipped", nullptr, {"rxvt"}, "rxvt", "xterm"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TerminalDetectorRunTest, FirstFoundIsRememberedForTheDetectorsLife) {
    EnvironmentGuard env;
    TempIdeFolder first;
    TempIdeFolder second;
    const QString xterm = WriteScript(first, "xterm");
    WriteScript(second, "konsole");
    EnvironmentGuard::setSession(nullptr);
    qputenv("PATH", first.path().toLocal8Bit());

    TerminalDetector detector;
    ASSERT_EQ(detector.terminal(), "xterm");

    QFile::remove(xterm);
    qputenv("PATH", second.path().toLocal8Bit());
    EnvironmentGuard::setSession("kde");
    EXPECT_EQ(detector.terminal(), "xterm");
    EXPECT_EQ(TerminalDetector().terminal(), "konsole");
}

TEST(TerminalDetectorRunTest, NoTerminalOnPathIsAnError) {
    EnvironmentGuard env;
    EnvironmentGuard::setSession("kde");
    qputenv("PATH", "");
    TerminalDetector detector;
    try {
        detector.terminal();
        FAIL() << "no error";
    } catch (const CommandError& e) {
        EXPECT_EQ(e.text(), "Could not detect X-Terminal program");
    }
}

} // namespace
