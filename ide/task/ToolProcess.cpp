/*
 * Runs outside programs so that they do not outlive the editor and can be cut short. Run sets up a
 * process, passes it through Prepare before the start, waits in Finish and turns the outcome into
 * a text. Stopped is the shared test for an interruption request, polled by Finish and checked
 * again by Run.
 */
#include "task/ToolProcess.h"

#include "app/CommandError.h"
#include "task/TaskTexts.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace ToolProcess {

void Prepare(QProcess& process) {
    // Taken before the fork, so the child can tell whether its parent is still this process.
    const pid_t editor = ::getpid();
    process.setChildProcessModifier([editor] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The editor may have died between fork and prctl: then the signal never comes.
        if (::getppid() != editor)
            ::_exit(127);
    });
}

bool Finish(QProcess& process, int ms) {
    const QDeadlineTimer deadline(ms);
    // Looked at often enough that a stop asked for is a short wait for whoever asked.
    constexpr int kPollMs = 50;
    while (!process.waitForFinished(kPollMs)) {
        // waitForFinished also returns false for a process that is not running, so without this
        // check the loop would spin until the deadline.
        if (process.state() == QProcess::NotRunning)
            break; // it did not start
        if (Stopped() || deadline.hasExpired()) {
            process.kill();
            process.waitForFinished(1000);
            return false;
        }
    }
    return process.state() == QProcess::NotRunning && process.error() != QProcess::FailedToStart;
}

bool Stopped() {
    return QThread::currentThread()->isInterruptionRequested();
}

QString Run(const QString& program, const QStringList& arguments, const QString& folder, int okExit,
            int saidChars) {
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    Prepare(process);
    process.start(program, arguments);
    const bool ended = Finish(process, 120000);
    // Checked before the result, so a stop wins even over a tool that ended well.
    if (Stopped())
        throw CommandError(QString::fromUtf8(TaskTexts::kPackageOpeningStopped));
    if (ended && process.exitStatus() == QProcess::NormalExit && process.exitCode() <= okExit)
        return {};
    if (process.error() == QProcess::FailedToStart)
        return QString::fromUtf8(TaskTexts::kToolMissing).arg(program);
    return QString::fromLocal8Bit(process.readAll()).trimmed().left(saidChars);
}

} // namespace ToolProcess
