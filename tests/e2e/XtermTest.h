#pragma once

#include "EnvironmentGuard.h"
#include "XvfbServer.h"

#include <QFile>
#include <QStandardPaths>
#include <gtest/gtest.h>

// A test that needs real windows: a private X server under openbox becomes DISPLAY and no
// desktop is named. Skipped, saying why, only where Xvfb is missing.
class DesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!x.xvfbInstalled())
            GTEST_SKIP() << x.problem().toStdString();
        ASSERT_TRUE(x.running()) << x.problem().toStdString();
        qputenv("DISPLAY", x.displayName().toLatin1());
        EnvironmentGuard::setSession(nullptr);
    }

    // Makes `program` the desktop's default terminal for this test alone: a link named
    // x-terminal-emulator leads the PATH, so the machine's own alternative, which installing
    // another emulator moves, plays no part.
    void setDefaultTerminal(const QString& program) {
        const QString link = m_bin.file("x-terminal-emulator");
        QFile::remove(link);
        ASSERT_TRUE(QFile::link(program, link)) << program.toStdString();
        qputenv("PATH", (m_bin.path() + ":" + qEnvironmentVariable("PATH")).toLocal8Bit());
    }

    EnvironmentGuard guard; // declared first, so it restores DISPLAY after the server is gone
    XvfbServer x;

private:
    TempIdeFolder m_bin;
};

// A test that needs a real terminal window in xterm; skipped, saying why, where xterm is missing.
class XtermTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        xterm = QStandardPaths::findExecutable("xterm");
        if (xterm.isEmpty())
            GTEST_SKIP() << "xterm is not installed";
    }

    QString xterm;
};
