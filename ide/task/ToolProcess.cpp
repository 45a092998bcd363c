#include "task/ToolProcess.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace ToolProcess {

void Prepare(QProcess& process) {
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

} // namespace ToolProcess
