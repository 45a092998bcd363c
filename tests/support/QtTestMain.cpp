#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Every test program runs inside a QApplication: the windows need one, and the rules that
// need none do not mind. Windows are drawn offscreen unless a test asks for a display.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Every editor a test makes keeps recovery copies here, never in the user's own state
    // folder; editors that tests start as programs inherit it. Settings the pupil chooses
    // (closing brackets, recent files) too. A test program started as a pupil in a home of
    // its own (OMBREL_TEST_OWN_HOME) is there to show where those files really go.
    QTemporaryDir state, config;
    if (!state.isValid() || !config.isValid())
        return 2;
    if (qEnvironmentVariableIsEmpty("OMBREL_TEST_OWN_HOME")) {
        qputenv("XDG_STATE_HOME", state.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
