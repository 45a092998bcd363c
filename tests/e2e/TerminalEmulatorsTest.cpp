#include "WaitUntil.h"
#include "WindowFixture.h"
#include "XtermTest.h"
#include "editor/JavaEditor.h"
#include "run/DirectCommands.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>
#include <optional>

namespace {

// The emulators that scripts/setup installs; scripts/test-terminals names the large ones in
// OMBREL_TEST_TERMINALS instead.
std::vector<std::string> emulatorsToTest() {
    const QString named = qEnvironmentVariable("OMBREL_TEST_TERMINALS");
    const QStringList names = named.isEmpty()
                                  ? QStringList{"xterm",         "uxterm",     "xfce4-terminal",
                                                "mate-terminal", "lxterminal", "urxvt"}
                                  : named.split(',', Qt::SkipEmptyParts);
    std::vector<std::string> result;
    for (const QString& name : names)
        result.push_back(name.trimmed().toStdString());
    return result;
}

// A session bus of the test's own, as every desktop has one: through it a server-mode
// emulator finds the window already open and hands new commands over to it. A server the bus
// starts on demand (gnome-terminal-server) gets the bus's environment, so the bus is started
// once DISPLAY names the test's X server.
class SessionBus {
public:
    SessionBus() : m_saved(qgetenv("DBUS_SESSION_BUS_ADDRESS")) {
        m_daemon.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
        QByteArray address;
        if (m_daemon.waitForStarted(5000))
            while (!address.contains('\n') && m_daemon.waitForReadyRead(10000))
                address += m_daemon.readAllStandardOutput();
        if (address.contains('\n'))
            qputenv("DBUS_SESSION_BUS_ADDRESS", address.trimmed());
        else
            m_problem = "dbus-daemon gave no address: " + m_daemon.errorString();
    }
    ~SessionBus() {
        m_daemon.terminate();
        m_daemon.waitForFinished(5000);
        if (m_saved.isNull())
            qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        else
            qputenv("DBUS_SESSION_BUS_ADDRESS", m_saved);
    }
    QString problem() const { return m_problem; }

private:
    QByteArray m_saved;
    QProcess m_daemon;
    QString m_problem;
};

QByteArray program(const char* word) {
    return QByteArray("import java.nio.file.*;\n"
                      "public class Main {\n"
                      "    public static void main(String[] a) throws Exception {\n"
                      "        Files.writeString(Path.of(\"result.txt\"), \"") +
           word +
           "\");\n"
           "    }\n"
           "}\n";
}

// Each emulator as a pupil's desktop has it: the default terminal (x-terminal-emulator, led
// where Debian's alternative leads, which the panel's commands use) and the terminal in
// jdk.ini (which the scripts use), with one window of it already open.
class TerminalEmulatorTest : public DesktopTest, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        name = QString::fromStdString(GetParam());
        const QString path = QStandardPaths::findExecutable(name);
        ASSERT_FALSE(path.isEmpty())
            << name.toStdString() << " is not installed (scripts/setup, scripts/test-terminals)";
        bus.emplace();
        ASSERT_TRUE(bus->problem().isEmpty()) << bus->problem().toStdString();
        // The tests' own offscreen platform would keep konsole, a Qt program, off the display.
        qunsetenv("QT_QPA_PLATFORM");
        // konsole hands a command to the window already open only when its settings keep every
        // window in one process, as a pupil's may.
        config.write("konsolerc", "[KonsoleWindow]\nUseSingleInstance=true\n");
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        const QString wrapper = path + ".wrapper";
        setDefaultTerminal(QFileInfo(wrapper).isExecutable() ? wrapper : path);
        ASSERT_FALSE(HasFatalFailure());

        const int before = x.shownTopLevelWindows();
        firstWindow.setStandardOutputFile(QProcess::nullDevice());
        firstWindow.setStandardErrorFile(QProcess::nullDevice());
        firstWindow.start(path, {});
        QElapsedTimer clock;
        clock.start();
        while (x.shownTopLevelWindows() <= before && clock.elapsed() < 30000)
            QThread::msleep(100);
        ASSERT_GT(x.shownTopLevelWindows(), before) << "no window of " << name.toStdString();
    }
    void TearDown() override {
        firstWindow.kill();
        firstWindow.waitForFinished(5000);
    }

    VariableGuard platform{"QT_QPA_PLATFORM"};
    VariableGuard configHome{"XDG_CONFIG_HOME"};
    TempIdeFolder config;
    QString name;
    std::optional<SessionBus> bus;
    QProcess firstWindow;
};

// The compile goes on beside the window; a run pressed at once waits for it, so it runs the
// class just compiled, not the one before; then the compile-and-run script runs from the
// same folder, whose name has blanks and quotes in it.
TEST_P(TerminalEmulatorTest, TheNewProgramRuns) {
    WindowFixture f;
    f.ide.write("jdk.ini", ("\n" + name + "\n").toUtf8());
    const QString folderName = "Мои 'программы' a\"b c";
    const QString folder = f.ide.makeDir(folderName);
    f.start({f.ide.write(folderName + "/Main.java", program("первая"))});
    f.trigger("cmd.toggle_io");
    f.trigger("cmd.compile");
    ASSERT_TRUE(f.dialogs.errors.isEmpty()) << f.dialogs.errors.join('\n').toStdString();
    ASSERT_TRUE(WaitUntil([] { return !DirectCommands::Compiling(); }, 60000));
    ASSERT_TRUE(QFile::exists(folder + "/Main.class")) << "javac never ran";

    f.window->editor()->setBytes(program("вторая"));
    f.trigger("cmd.compile");
    f.trigger("cmd.io_run");
    ASSERT_TRUE(f.dialogs.errors.isEmpty()) << f.dialogs.errors.join('\n').toStdString();
    // The run waits for the compile's end, which the window's events bring.
    ASSERT_TRUE(WaitUntil([] { return !DirectCommands::Compiling(); }, 60000));
    const QString result = folder + "/result.txt";
    EXPECT_EQ(QString::fromUtf8(WaitForFileBytes(result, "вторая", 60000)), "вторая")
        << "the direct compile and run in " << name.toStdString();

    QFile::remove(result);
    f.window->editor()->setBytes(program("третья"));
    f.trigger("cmd.script_compile_run");
    ASSERT_TRUE(f.dialogs.errors.isEmpty()) << f.dialogs.errors.join('\n').toStdString();
    EXPECT_EQ(QString::fromUtf8(WaitForFileBytes(result, "третья", 60000)), "третья")
        << "the script in " << name.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Emulators, TerminalEmulatorTest, ::testing::ValuesIn(emulatorsToTest()),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& ch : name)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

} // namespace
