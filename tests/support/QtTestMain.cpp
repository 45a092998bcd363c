#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Every test program runs inside a QApplication: the windows need one, and the rules that
// need none do not mind. Windows are drawn offscreen unless a test asks for a display.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Every editor a test makes keeps recovery copies here, never in the user's own state
    // folder; editors that tests start as programs inherit it.
    QTemporaryDir state;
    if (!state.isValid())
        return 2;
    qputenv("XDG_STATE_HOME", state.path().toLocal8Bit());
    // Likewise the per-user settings (the recent files).
    qputenv("XDG_CONFIG_HOME", (state.path() + "/config").toLocal8Bit());
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
