#include "run/TerminalLaunch.h"
#include "EnvironmentGuard.h"
#include "app/CommandError.h"

#include <QFile>
#include <QProcess>
#include <cctype>
#include <gtest/gtest.h>

namespace {

TEST(TerminalLaunchTest, TerminalThenDashEThenWords) {
    EXPECT_EQ(TerminalLaunch("xterm", {"sh", "-c", "a b"}),
              QStringList({"xterm", "-e", "sh", "-c", "a b"}));
    EXPECT_EQ(TerminalLaunch("konsole", {}), QStringList({"konsole", "-e"}));
}

const QStringList kWords = {"/opt/my jdk/bin/java", "-cp", "/home/u/it's", "Main"};
const QString kOneString = "'/opt/my jdk/bin/java' '-cp' '/home/u/it'\\''s' 'Main'";

struct FormCase {
    const char* name;
    const char* terminal; // as the setting names it, or "bin/..." for a path
    const char* real;     // the emulator's real program, in the folder "real"
    QStringList links;    // symbolic links from `terminal` on to the real program, in order
    bool oneString;
};

// The emulators live in a temporary folder on PATH: "bin" holds what the setting names,
// "alternatives" stands for /etc/alternatives, "real" holds the programs themselves.
class TerminalFormTest : public ::testing::TestWithParam<FormCase> {
protected:
    EnvironmentGuard env;
    TempIdeFolder root;
};

TEST_P(TerminalFormTest, WordsArriveAsTheRealEmulatorReadsThem) {
    const FormCase& c = GetParam();
    for (const char* folder : {"bin", "alternatives", "real"})
        root.makeDir(folder);
    QString target = WriteScript(root, QString("real/") + c.real);
    // Links are made from the real program backwards, each pointing at the next, some by a
    // relative path as Debian's alternatives do not, some by an absolute one.
    for (qsizetype i = c.links.size() - 1; i >= 0; --i) {
        const QString link = root.file(c.links[i]);
        ASSERT_TRUE(QFile::link(i % 2 ? target : "../" + target.mid(root.path().size() + 1), link))
            << link.toStdString();
        target = link;
    }
    qputenv("PATH", root.file("bin").toLocal8Bit());
    const QString terminal =
        QString(c.terminal).startsWith("bin/") ? root.file(c.terminal) : QString(c.terminal);

    EXPECT_EQ(TerminalCommandFormOf(terminal),
              c.oneString ? TerminalCommandForm::OneString : TerminalCommandForm::SeparateWords);
    EXPECT_EQ(TerminalLaunch(terminal, kWords), c.oneString
                                                    ? QStringList({terminal, "-e", kOneString})
                                                    : QStringList({terminal, "-e"}) + kWords);
    // A command line is the emulator's own to read, whichever kind it is.
    EXPECT_EQ(TerminalLaunchCommandLine(terminal, "\"/a\\\"b c\"/0_compile_run.sh"),
              QStringList({terminal, "-e", "\"/a\\\"b c\"/0_compile_run.sh"}));
}

FormCase direct(const char* name, bool oneString) {
    return {name, name, name, {QString("bin/") + name}, oneString};
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TerminalFormTest,
    ::testing::Values(
        direct("gnome-terminal", true), direct("xfce4-terminal", true),
        direct("mate-terminal", true), direct("lxterminal", true), direct("terminator", true),
        direct("xterm", false), direct("uxterm", false), direct("konsole", false),
        direct("aterm", false), direct("wterm", false), direct("rxvt", false),
        direct("urxvt", false), direct("xfce4-terminal.wrapper", false),
        direct("gnome-terminal.wrapper", false), direct("mate-terminal.wrapper", false),
        FormCase{"AlternativeToXfce",
                 "x-terminal-emulator",
                 "xfce4-terminal",
                 {"bin/x-terminal-emulator", "alternatives/x-terminal-emulator"},
                 true},
        FormCase{"AlternativeToTheWrapper",
                 "x-terminal-emulator",
                 "xfce4-terminal.wrapper",
                 {"bin/x-terminal-emulator", "alternatives/x-terminal-emulator"},
                 false},
        FormCase{"AlternativeToLxterminal",
                 "x-terminal-emulator",
                 "lxterminal",
                 {"bin/x-terminal-emulator", "alternatives/x-terminal-emulator"},
                 true},
        FormCase{
            "NameOfOneLeadingToXterm", "gnome-terminal", "xterm", {"bin/gnome-terminal"}, false},
        FormCase{"PathToALink", "bin/mate", "mate-terminal", {"bin/mate"}, true},
        FormCase{"NotInstalled", "terminator", "xterm", {}, false}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

// The quoted string is read back into the same words by a POSIX shell's parser, which the
// one-string emulators follow.
TEST(ShellQuotedTest, AShellParserGivesBackTheSameWords) {
    const QStringList words = {"plain",     "with blank", "it's",   "'",  "\"", "a\"b c",
                               "$HOME",     "`id`",       "back\\", "*",  "",   "Мои программы",
                               "tab\there", "line\nend",  "-e",     "!x", "~",  "a;b|c&"};
    QProcess shell;
    shell.start("bash", {"-c", "printf '%s\\0' " + ShellQuoted(words)});
    ASSERT_TRUE(shell.waitForFinished(10000));
    QStringList back = QString::fromUtf8(shell.readAllStandardOutput()).split(QChar(0));
    back.removeLast(); // after the last terminator
    EXPECT_EQ(back, words);
    EXPECT_EQ(ShellQuoted({"it's"}), "'it'\\''s'");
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
