#include "run/TerminalLaunch.h"
#include "EnvironmentGuard.h"
#include "app/CommandError.h"
#include "run/ProcessObject.h"

#include <QFile>
#include <QProcess>
#include <cctype>
#include <gtest/gtest.h>

namespace {

// A name found nowhere is started as it is, in xterm's form, whatever emulators the machine
// has installed.
TEST(TerminalLaunchTest, TerminalThenDashEThenWords) {
    EnvironmentGuard env;
    TempIdeFolder empty;
    qputenv("PATH", empty.path().toLocal8Bit());
    EXPECT_EQ(TerminalLaunch("xterm", {"sh", "-c", "a b"}),
              QStringList({"xterm", "-e", "sh", "-c", "a b"}));
    EXPECT_EQ(TerminalLaunch("konsole", {}), QStringList({"konsole", "-e"}));
}

// The emulators live in a temporary folder: "real" holds copies of the stand-in under the
// emulators' names, "alternatives" stands for /etc/alternatives, and "bin", first on PATH,
// holds what the setting names and x-terminal-emulator.
class EmulatorFolder {
public:
    EmulatorFolder() {
        for (const char* folder : {"bin", "alternatives", "real"})
            root.makeDir(folder);
        qputenv("PATH", (root.file("bin") + ":" + qEnvironmentVariable("PATH")).toLocal8Bit());
        EnvironmentGuard::setSession(nullptr);
    }

    // Installs the stand-in as the emulator `real`, under its name on PATH and as the
    // desktop's default through the alternatives link; returns its path.
    QString install(const QString& real) {
        const QString path = root.file("real/" + real);
        QFile::copy(QStringLiteral(OMBREL_FIXTURES_DIR "/stand-in-emulator"), path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::link("../real/" + real, root.file("bin/" + real));
        QFile::link(path, root.file("alternatives/x-terminal-emulator"));
        QFile::link("../alternatives/x-terminal-emulator", root.file("bin/x-terminal-emulator"));
        return path;
    }

    TempIdeFolder root;
};

// The emulator's real program, and whether it is detected as x-terminal-emulator rather than
// named by the terminal setting.
using EmulatorCase = std::tuple<const char*, bool>;

class TerminalEmulatorTest : public ::testing::TestWithParam<EmulatorCase> {
protected:
    EnvironmentGuard env;
    EmulatorFolder emulators;
    TempIdeFolder work;
};

// What the pupil's commands rely on, against a stand-in that runs its command as that
// emulator does: the direct compile is waited for until its command has ended, also with a
// window of a server-mode emulator open, and a script runs from a folder with a blank and
// quotes in its name without the right to execute it.
TEST_P(TerminalEmulatorTest, WaitsForTheCommandAndRunsTheScript) {
    const auto [real, asTheDefault] = GetParam();
    emulators.install(real);
    const QString folder = work.makeDir("my 'dir' a\"b c");
    TerminalDetector detector;
    ProcessObject process(ProcessOption::NewConsole, detector);
    process.setTerminalProgram(asTheDefault ? QString() : QString(real));

    const QString waited = folder + "/waited";
    process.setProgram("/bin/sh", {"-c", "sleep 0.3; echo waited > \"$0\"", waited});
    process.startAndWait();
    EXPECT_EQ(work.read("my 'dir' a\"b c/waited"), "waited\n")
        << "the start returned before its command ended: "
        << process.argumentVector().join(' ').toStdString();

    const QString script =
        work.write("my 'dir' a\"b c/0_compile_run.sh", "#!/bin/bash\necho ran > \"${0%/*}/ran\"\n");
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner);
    process.setProgram("/bin/bash", {script});
    process.startAndWait();
    EXPECT_EQ(work.read("my 'dir' a\"b c/ran"), "ran\n")
        << process.argumentVector().join(' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TerminalEmulatorTest,
    ::testing::Combine(::testing::Values("gnome-terminal", "xfce4-terminal", "mate-terminal",
                                         "lxterminal", "terminator", "konsole", "xterm", "uxterm",
                                         "rxvt", "urxvt", "aterm", "wterm", "new-term"),
                       ::testing::Bool()),
    [](const auto& info) {
        std::string name = std::get<0>(info.param);
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name + (std::get<1>(info.param) ? "_AsTheDefault" : "_InTheSetting");
    });

// Debian leads x-terminal-emulator to a wrapper that drops the foreground options, so the
// emulator beside it is started; a wrapper without its emulator is taken as it is.
TEST(TerminalStartTest, EmulatorBehindAWrapper) {
    EnvironmentGuard env;
    EmulatorFolder emulators;
    const QString real = emulators.install("xfce4-terminal");
    QFile::remove(emulators.root.file("alternatives/x-terminal-emulator"));
    QFile::link(WriteScript(emulators.root, "real/xfce4-terminal.wrapper"),
                emulators.root.file("alternatives/x-terminal-emulator"));
    const TerminalStart start = TerminalStartOf("x-terminal-emulator");
    EXPECT_EQ(start.program, real);
    EXPECT_EQ(start.foreground, QStringList{"--disable-server"});
    EXPECT_EQ(start.form, TerminalCommandForm::OneString);

    QFile::remove(real);
    const TerminalStart alone = TerminalStartOf("x-terminal-emulator");
    EXPECT_EQ(alone.program, "x-terminal-emulator");
    EXPECT_TRUE(alone.foreground.isEmpty());
    EXPECT_EQ(alone.form, TerminalCommandForm::SeparateWords);
}

// terminator reads "-e" by the name it was started under; a link under another name, or a
// path to x-terminal-emulator, counts by its own file name.
TEST(TerminalStartTest, TerminatorByTheNameItIsStartedUnder) {
    EnvironmentGuard env;
    EmulatorFolder emulators;
    emulators.install("terminator");
    QFile::link(emulators.root.file("real/terminator"), emulators.root.file("bin/term"));
    const QStringList words = {"/bin/bash", "/home/u/it's/0_compile_run.sh"};
    EXPECT_EQ(TerminalLaunch("terminator", words),
              QStringList({"terminator", "-u", "-e", ShellQuoted(words)}));
    EXPECT_EQ(TerminalLaunch("term", words), QStringList({"term", "-u", "-e", ShellQuoted(words)}));
    const QString asDefault = emulators.root.file("bin/x-terminal-emulator");
    EXPECT_EQ(TerminalLaunch(asDefault, words), QStringList({asDefault, "-u", "-e"}) + words);
}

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
        EXPECT_EQ(e.text(), "Не найдена программа терминала: укажите её в окне «Параметры».");
    }
}

} // namespace

// xterm's default bitmap font is missing on many machines and then shows no Cyrillic letter:
// xterm and the scripts that start it get an outline font, no other emulator does.
TEST(TerminalStartTest, XtermGetsAnOutlineFontWithCyrillicLetters) {
    EnvironmentGuard env;
    EmulatorFolder emulators;
    const QStringList font = {"-fa", "Liberation Mono", "-fs", "12"};
    for (const char* xterm : {"xterm", "uxterm", "lxterm", "koi8rxterm"}) {
        emulators.install(xterm);
        const QStringList expected =
            QStringList{xterm} + font + QStringList({"-e", "sh", "-c", "a b"});
        EXPECT_EQ(TerminalLaunch(xterm, {"sh", "-c", "a b"}), expected) << xterm;
    }
    emulators.install("konsole");
    EXPECT_EQ(TerminalLaunch("konsole", {"sh"}), QStringList({"konsole", "--nofork", "-e", "sh"}));
    // x-terminal-emulator leading to xterm counts as xterm.
    QFile::remove(emulators.root.file("alternatives/x-terminal-emulator"));
    QFile::link(emulators.root.file("real/xterm"),
                emulators.root.file("alternatives/x-terminal-emulator"));
    EXPECT_EQ(TerminalStartOf("x-terminal-emulator").font, font);
}
