#pragma once

#include "EnvironmentGuard.h"
#include "XvfbServer.h"

#include <QStandardPaths>
#include <gtest/gtest.h>

// A test that needs a real terminal window: a private X server becomes DISPLAY, no desktop is
// named, and the test is skipped, saying why, where Xvfb or xterm is missing.
class XtermTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!x.running())
            GTEST_SKIP() << "Xvfb is not installed: no end-to-end run on a real X server";
        xterm = QStandardPaths::findExecutable("xterm");
        if (xterm.isEmpty())
            GTEST_SKIP() << "xterm is not installed";
        qputenv("DISPLAY", x.displayName().toLatin1());
        EnvironmentGuard::setSession(nullptr);
    }

    EnvironmentGuard guard; // declared first, so it restores DISPLAY after the server is gone
    XvfbServer x;
    QString xterm;
};
