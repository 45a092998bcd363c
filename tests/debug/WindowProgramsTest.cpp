#include "EnvironmentGuard.h"
#include "SteppedRun.h"
#include "XvfbServer.h"
#include "templates/Skeletons.h"

#include <QDir>
#include <gtest/gtest.h>

// The window programs of "Файл" → "Создать" under the stepper, on a private X server managed by
// openbox: a stop in code the toolkit's event thread runs, and a run that lasts while the window
// does, long after main has returned (Swing) or until the last window closes (JavaFX).
namespace {

using Kind = StepperMessage::Kind;

QByteArray sourceOf(const QStringList& skeleton) {
    return skeleton.join('\n').toUtf8() + '\n';
}

class WindowProgramsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!m_x.xvfbInstalled())
            GTEST_SKIP() << "Xvfb is not installed; window programs need a display";
        ASSERT_TRUE(m_x.running()) << m_x.problem().toStdString();
        // The stepper and the program it starts take the display from the environment.
        qputenv("DISPLAY", m_x.displayName().toUtf8());
    }

    // The program's end once its window was closed as a close box does: exit code 0, and
    // nothing of the run left.
    void closeAndExpectTheEnd(SteppedRun& run, unsigned long window) {
        const qint64 group = run.client.processId();
        m_x.requestClose(window);
        EXPECT_EQ(run.waitFor(Kind::Exit, run.startId, 60000).exitCode, 0);
        EXPECT_TRUE(GroupGone(group));
        EXPECT_TRUE(run.failure.isEmpty()) << run.failure.toStdString();
    }

    EnvironmentGuard m_guard;
    XvfbServer m_x;
};

bool exited(const SteppedRun& run) {
    for (const StepperMessage& m : run.messages)
        if (m.kind == Kind::Exit)
            return true;
    return false;
}

TEST_F(WindowProgramsTest, SwingStopsInCodeOfTheEventThreadAndEndsWithItsWindow) {
    SteppedRun run(SteppedProgram{"HelloWorldGUI", sourceOf(Skeletons::SwingSkeleton()), {}});
    const int show = run.lineHolding("frame.setVisible(true);");
    const StepperMessage first = run.start({show});
    EXPECT_EQ(first.line, run.lineHolding("invokeLater"))
        << first.reason.toStdString() << ": " << Frames(first).join(" | ").toStdString();

    // main only hands createAndShowGUI to the event queue; the stop comes from the event thread.
    StepperMessage s = run.go("continue");
    EXPECT_EQ(s.reason, "break");
    EXPECT_EQ(s.line, show);
    EXPECT_EQ(Frames(s),
              (QStringList{FrameText({0, "createAndShowGUI()", show, {}}),
                           FrameText({1, "run()", run.lineHolding("createAndShowGUI();"), {}})}));
    const StepperRow* label = FindRow(s, "label0");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->value, "JLabel");
    // A step there works like anywhere else.
    EXPECT_EQ(run.go("over").line, show + 1);

    run.waitFor(Kind::Done, run.client.send("continue"));
    const unsigned long window = m_x.waitForWindow("HelloWorldGUI", 60000);
    ASSERT_NE(window, 0u);
    // main returned long ago; the program lives on with its window.
    QTest::qWait(500);
    EXPECT_FALSE(exited(run));
    EXPECT_TRUE(run.client.running());
    closeAndExpectTheEnd(run, window);
}

TEST_F(WindowProgramsTest, JavaFxStopsInStartOnItsApplicationThreadAndEndsWithItsWindow) {
    const QString jdk = QStringLiteral(OMBREL_JAVAFX_JDK);
    if (jdk.isEmpty())
        GTEST_SKIP()
            << "Debian's openjfx is not installed (scripts/setup installs it), so there is "
               "no Java with JavaFX to run the program on";
    SteppedRun run(
        SteppedProgram{"HelloWorldApplicationFX", sourceOf(Skeletons::FxSkeleton()), jdk + "/bin"});
    const int show = run.lineHolding("primaryStage.show();");
    const StepperMessage first = run.start({show});
    EXPECT_EQ(first.line, run.lineHolding("launch(args);"));

    StepperMessage s = run.go("continue");
    EXPECT_EQ(s.reason, "break");
    EXPECT_EQ(s.line, show);
    // The toolkit's own frames between launch and start are not the pupil's.
    ASSERT_EQ(s.frames.size(), 1) << Frames(s).join(" | ").toStdString();
    EXPECT_TRUE(s.frames[0].call.startsWith("start(primaryStage = "))
        << s.frames[0].call.toStdString();
    ASSERT_TRUE(FindRow(s, "label"));
    EXPECT_EQ(FindRow(s, "label")->value, "Label");
    EXPECT_TRUE(run.outputHolding("Inside init() method!").contains("Inside init() method!"));

    run.waitFor(Kind::Done, run.client.send("continue"));
    const unsigned long window = m_x.waitForWindow("Hello World Application", 60000);
    ASSERT_NE(window, 0u);
    QTest::qWait(500);
    EXPECT_FALSE(exited(run));
    closeAndExpectTheEnd(run, window);
    EXPECT_TRUE(run.outputHolding("Inside stop() method!").contains("Inside stop() method!"));
}

} // namespace
