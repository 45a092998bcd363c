#include "TerminalRuns.h"
#include "XtermTest.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// xfce4-terminal reads the one string after "-e" itself and rejects words after it. It runs
// on the private X server alone: without a session bus it neither hands the window to a
// terminal already running elsewhere nor returns before its command has ended.
class XfceTerminalTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        terminal = QStandardPaths::findExecutable("xfce4-terminal");
        ASSERT_FALSE(terminal.isEmpty()) << "xfce4-terminal is not installed (scripts/setup)";
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    void TearDown() override {
        if (!m_bus.isNull())
            qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus);
    }

    QString terminal;

private:
    QByteArray m_bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
};

// A folder whose name needs quoting: single quotes, blanks, and a blank after an odd double quote.
const QString kAwkwardFolder = "Мои 'программы' a\"b c";

TEST_F(XfceTerminalTest, CompileRunButtonRunsTheScriptFromAFolderWithQuotes) {
    ExpectScriptRunsInTheTerminal("xfce4-terminal", kAwkwardFolder);
}

TEST_F(XfceTerminalTest, PanelCompilesAndRunsInTheXfceDesktopsTerminal) {
    EnvironmentGuard::setSession("xfce");
    ExpectPanelCompilesAndRuns(kAwkwardFolder);
}

// Debian's x-terminal-emulator leads to a wrapper script, which would drop the option that
// keeps xfce4-terminal in the foreground: the emulator beside it is started instead.
TEST_F(XfceTerminalTest, PanelCompilesAndRunsThroughDebiansWrapper) {
    const QString wrapper = terminal + ".wrapper";
    if (!QFileInfo(wrapper).isExecutable())
        GTEST_SKIP() << wrapper.toStdString() << " is Debian's; not on this system";
    setDefaultTerminal(wrapper);
    ExpectPanelCompilesAndRuns(kAwkwardFolder);
}

} // namespace
