#include "judge/ProcessTree.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>
#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QList<qint64> PidsOf(const QList<ProcessTree::Member>& members) {
    QList<qint64> pids;
    for (const ProcessTree::Member& m : members)
        pids << m.pid;
    std::sort(pids.begin(), pids.end());
    return pids;
}

// A window opened at a process's start reads what it started, even what left its group and
// session, and none of what ran before it; the looks through it find what the looks at every
// process find.
TEST(ProcessTreeTest, AWindowFromAProgramsStartHoldsAllItStarted) {
    QProcess shell;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("OMBREL_TREE_TEST", "mark");
    shell.setProcessEnvironment(environment);
    // A child in the group, and one that leaves the group and session at once.
    shell.start("sh", {"-c", "sleep 30 & setsid sleep 30 </dev/null >/dev/null 2>&1 & "
                             "echo $!; wait"});
    ASSERT_TRUE(shell.waitForStarted());
    ASSERT_TRUE(shell.waitForReadyRead(5000));
    const qint64 escaped = shell.readAllStandardOutput().trimmed().toLongLong();
    ASSERT_GT(escaped, 1);
    QTest::qWait(200); // the sleeps have their environment once they exec
    const qint64 root = shell.processId();

    ProcessTree::PidWindow window(root);
    EXPECT_FALSE(window.holdsAll());
    EXPECT_TRUE(window.holds(root));
    EXPECT_TRUE(window.holds(escaped));
    EXPECT_FALSE(window.holds(::getpid())) << "this process started before the window";

    const ProcessTree::Usage all = ProcessTree::Measure(root);
    const ProcessTree::Usage windowed = ProcessTree::Measure(root, &window);
    EXPECT_TRUE(windowed.found);
    EXPECT_EQ(PidsOf(windowed.members), PidsOf(all.members));
    EXPECT_GE(windowed.members.size(), 2) << "the shell and its sleep in the group";

    const qint64 start = ProcessTree::StartTimeOf(root);
    const QList<qint64> marked =
        PidsOf(ProcessTree::Marked("OMBREL_TREE_TEST", "mark", start, &window));
    EXPECT_TRUE(marked.contains(escaped)) << "the process that left the session was not found";
    EXPECT_EQ(marked, PidsOf(ProcessTree::Marked("OMBREL_TREE_TEST", "mark", start)));

    ::kill(pid_t(escaped), SIGKILL);
    ProcessTree::Kill(all.members);
    shell.waitForFinished();
}

// A process that has ended but is not yet waited for is still listed with its start time, and
// no longer runs: a stop need not wait for its parent to reap it.
TEST(ProcessTreeTest, AnEndedProcessNotYetWaitedForNoLongerRuns) {
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ASSERT_GT(child, 0);
    const ProcessTree::Member member{child, ProcessTree::StartTimeOf(child)};
    ASSERT_GT(member.startTime, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !ProcessTree::Runs(member); }, 5000));
    EXPECT_EQ(ProcessTree::StartTimeOf(child), member.startTime) << "it was waited for already";
    ::waitpid(child, nullptr, 0);
    EXPECT_FALSE(ProcessTree::Runs(member));
}

} // namespace
