#include "OwnSleeps.h"
#include "SteppedRun.h"
#include "judge/ProgramRun.h"

#include <QCoreApplication>
#include <csignal>
#include <gtest/gtest.h>

// The processes the pupil's program starts in a step-by-step run, a setsid one among them, go
// with the run: after "Остановить", at the program's end, and, after the editor was killed
// outright, at the next editor's start.
namespace {

using Kind = StepperMessage::Kind;

// A run of Spawns whose sleeps are under way.
struct SpawningRun {
    SpawningRun(const QByteArray& seconds, const char* then) : run("Spawns") {
        run.folder().write("sleep.txt", seconds + ' ' + then);
        run.start();
        run.waitFor(Kind::Done, run.client.send("continue"));
        EXPECT_EQ(run.outputHolding("started"), "started\n");
        started = WaitUntil([&] { return SleepsOf(seconds).size() == 2; }, 10000);
    }
    SteppedRun run;
    bool started = false;
};

TEST(StepperLeftoversTest, TheProgramsChildrenGoAfterStopAndAtItsEnd) {
    {
        const QByteArray seconds = OwnSleepSeconds(1);
        SpawningRun spawning(seconds, "loop");
        ASSERT_TRUE(spawning.started);
        spawning.run.client.stop();
        EXPECT_TRUE(SleepsGone(seconds)) << "after Остановить";
        KillSleeps(seconds);
    }
    {
        const QByteArray seconds = OwnSleepSeconds(2);
        SpawningRun spawning(seconds, "end");
        ASSERT_TRUE(spawning.started);
        spawning.run.waitFor(Kind::Exit, spawning.run.startId);
        EXPECT_TRUE(SleepsGone(seconds)) << "after the program's end";
        KillSleeps(seconds);
    }
}

// Stands for an editor holding a step-by-step run, started by the test below as a process of
// its own and killed there; never run alone.
TEST(StepperLeftoversTest, DISABLED_EditorHoldingARun) {
    SpawningRun spawning(qgetenv("OMBREL_TEST_SLEEP_SECONDS"), "loop");
    ASSERT_TRUE(spawning.started);
    QTest::qWait(600000);
}

TEST(StepperLeftoversTest, WhatAKilledEditorsRunLeftGoesAtTheNextStart) {
    const QByteArray seconds = OwnSleepSeconds(3);
    QProcess editor;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("OMBREL_TEST_SLEEP_SECONDS", QString::fromLatin1(seconds));
    editor.setProcessEnvironment(environment);
    editor.start(QCoreApplication::applicationFilePath(),
                 {"--gtest_filter=StepperLeftoversTest.DISABLED_EditorHoldingARun",
                  "--gtest_also_run_disabled_tests"});
    ASSERT_TRUE(editor.waitForStarted());
    ASSERT_TRUE(WaitUntil([&] { return SleepsOf(seconds).size() == 2; }, 90000))
        << editor.readAll().toStdString();
    ::kill(pid_t(editor.processId()), SIGKILL);
    ASSERT_TRUE(editor.waitForFinished());
    // Nothing takes the sleeps down with the editor: that is left to the next start.
    QTest::qWait(500);
    EXPECT_EQ(SleepsOf(seconds).size(), 2);
    ProgramRun::KillLeftByStoppedEditors();
    EXPECT_TRUE(SleepsGone(seconds)) << "at the next start";
    KillSleeps(seconds);
}

} // namespace
