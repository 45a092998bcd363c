#include "judge/ProgramRun.h"
#include "TempIdeFolder.h"
#include "app/ChildCpu.h"
#include "judge/RunMark.h"
#include "judge/Sandbox.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// This editor's processes carrying a run mark, as they stand.
QList<ProcessTree::Member> OwnMarked() {
    const QByteArray own = QByteArray::number(::getpid()) + '-';
    QList<ProcessTree::Member> members;
    for (const ProcessTree::Carrier& c : ProcessTree::Carrying(RunMark::kVariable))
        if (c.value.startsWith(own))
            members << c.member;
    return members;
}

bool Alive(const ProcessTree::Member& m) {
    return ProcessTree::StartTimeOf(m.pid) == m.startTime;
}

// A run made ready ahead (under the sandbox: bwrap made and waiting) runs the input start()
// names, its clocks start with start() and not with the preparing, and one dropped before it
// started leaves no process behind.
TEST(ProgramRunTest, APreparedRunStartsOnTheWord) {
    std::vector<Sandbox::Level> levels{Sandbox::Level::None};
    if (Sandbox::Works())
        levels.push_back(Sandbox::Level::Contain);
    else
        std::puts("bwrap cannot make its namespaces here: only the run without it");
    for (const Sandbox::Level level : levels) {
        SCOPED_TRACE(int(level));
        TempIdeFolder folder;
        const QString a = folder.write("a.txt", "A\n"), b = folder.write("b.txt", "B\n");
        const QString shell = QStringLiteral("/bin/sh");
        const QStringList cat{"-c", "cat"};
        ProgramRun run;
        run.setSandbox({level, {}});
        QList<RunOutcome> outcomes;
        QObject::connect(&run, &ProgramRun::done,
                         [&outcomes](const RunOutcome& o) { outcomes << o; });
        QSignalSpy done(&run, &ProgramRun::done);

        run.prepare(shell, cat, a, {});
        QTest::qWait(1000);
        EXPECT_EQ(done.size(), 0) << "a prepared run ended before its start";
        run.start(shell, cat, a, {});
        ASSERT_TRUE(done.wait(10000));
        EXPECT_EQ(outcomes[0].standardOutput, "A\n") << outcomes[0].standardError.constData();
        EXPECT_EQ(outcomes[0].sandboxed, level != Sandbox::Level::None);
        EXPECT_LT(outcomes[0].wallMs, 900) << "the wait before the start was counted";

        // Made ready for one input, started with another: the other is run.
        run.prepare(shell, cat, a, {});
        run.start(shell, cat, b, {});
        ASSERT_TRUE(done.wait(10000));
        EXPECT_EQ(outcomes[1].standardOutput, "B\n");

        // Dropped unstarted: what waited goes, and nothing was told.
        const QList<ProcessTree::Member> before = OwnMarked();
        run.prepare(shell, cat, a, {});
        QList<ProcessTree::Member> waiting;
        const bool appeared = QTest::qWaitFor(
            [&] {
                waiting.clear();
                for (const ProcessTree::Member& m : OwnMarked())
                    if (!before.contains(m))
                        waiting << m;
                return !waiting.isEmpty();
            },
            level == Sandbox::Level::None ? 500 : 10000);
        // Without the sandbox nothing is started ahead; with it, the waiting bwrap.
        EXPECT_EQ(appeared, level != Sandbox::Level::None);
        run.stop();
        for (const ProcessTree::Member& m : waiting)
            EXPECT_FALSE(Alive(m)) << "process " << m.pid << " outlived the dropped run";
        QTest::qWait(200);
        EXPECT_EQ(done.size(), 2);
    }
}

// Runs at the same time in one editor (the class check's workers) each count their own CPU time:
// a program that only sleeps is not charged with what another run, or another child of the
// editor, computed and ended with meanwhile.
TEST(ProgramRunTest, RunsAtOnceEachCountTheirOwnCpuTime) {
    TempIdeFolder folder;
    const QString input = folder.write("input.txt", "");
    ProgramRun busy, idle;
    QList<RunOutcome> busyDone, idleDone;
    QObject::connect(&busy, &ProgramRun::done, [&](const RunOutcome& o) { busyDone << o; });
    QObject::connect(&idle, &ProgramRun::done, [&](const RunOutcome& o) { idleDone << o; });
    ProgramRun::Limits limits;
    limits.timeMs = 60000;
    const QStringList loop{"-c", "i=0; while [ $i -lt 400000 ]; do i=$((i+1)); done"};
    idle.start("/bin/sh", {"-c", "sleep 3"}, input, limits);
    busy.start("/bin/sh", loop, input, limits);
    // And a child of the editor that is no run's, as the checker is: its owner gives its time
    // to no one when it ends.
    QProcess other;
    QObject::connect(&other, &QProcess::finished, [] { ChildCpu::Forget(); });
    other.start("/bin/sh", loop);
    ASSERT_TRUE(QTest::qWaitFor([&] { return other.state() == QProcess::NotRunning; }, 60000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !busyDone.isEmpty(); }, 60000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !idleDone.isEmpty(); }, 60000));
    EXPECT_GE(busyDone[0].timeMs, 200);
    EXPECT_LT(idleDone[0].timeMs, 100) << "the computing program's " << busyDone[0].timeMs
                                       << " ms were counted for the sleeping one";
}

} // namespace
