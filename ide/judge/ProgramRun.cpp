#include "judge/ProgramRun.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace {
// Enough of standard error for the whole stack trace of an uncaught exception.
constexpr qsizetype kStandardErrorKept = 1024 * 1024;

qint64 microseconds(const QElapsedTimer& clock) {
    return clock.nsecsElapsed() / 1000;
}
} // namespace

ProgramRun::ProgramRun(QObject* parent) : QObject(parent) {
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { endWithin(true, false); });
}

ProgramRun::~ProgramRun() {
    stop();
}

void ProgramRun::start(const QString& program, const QStringList& arguments,
                       const QString& inputFile, const Limits& limits) {
    stop();
    QElapsedTimer prepare;
    prepare.start();
    m_outcome = {};
    m_limits = limits;
    m_folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/ombrel-test-XXXXXX");
    m_process = std::make_unique<QProcess>();
    QProcess& process = *m_process;
    if (!m_folder->isValid() || !QFile::copy(inputFile, m_folder->filePath("input.txt"))) {
        QMetaObject::invokeMethod(this, &ProgramRun::finish, Qt::QueuedConnection);
        return;
    }
    process.setWorkingDirectory(m_folder->path());
    process.setStandardInputFile(inputFile);
    // Runs in the child between fork and exec: a session of its own makes it the leader of a
    // new process group that all its children join; the file size limit stops output.txt
    // from filling the disk before the time limit is reached.
    const rlim_t fileLimit = rlim_t(limits.outputBytes) + 1;
    process.setChildProcessModifier([fileLimit] {
        ::setsid();
        const rlimit size{fileLimit, fileLimit};
        ::setrlimit(RLIMIT_FSIZE, &size);
    });
    connect(&process, &QProcess::readyReadStandardOutput, this, &ProgramRun::readOutput);
    connect(&process, &QProcess::readyReadStandardError, this, &ProgramRun::readOutput);
    connect(&process, &QProcess::finished, this, &ProgramRun::finish);
    connect(&process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            m_outcome.started = false;
            finish();
        }
    });
    m_outcome.prepareUs = microseconds(prepare);
    m_clock.start();
    process.start(program, arguments);
    if (!m_process) // it could not start and has been finished already
        return;
    m_pid = process.processId();
    m_outcome.started = m_pid > 0;
    m_timer.start(limits.timeMs);
}

void ProgramRun::readOutput() {
    m_outcome.standardOutput += m_process->readAllStandardOutput();
    m_outcome.standardError += m_process->readAllStandardError();
    if (m_outcome.standardError.size() > 2 * kStandardErrorKept)
        m_outcome.standardError = m_outcome.standardError.right(kStandardErrorKept);
    if (m_outcome.standardOutput.size() + m_outcome.standardError.size() > m_limits.outputBytes)
        endWithin(false, true);
}

void ProgramRun::endWithin(bool timedOut, bool outputExceeded) {
    m_outcome.timedOut |= timedOut;
    m_outcome.outputExceeded |= outputExceeded;
    killGroup();
}

void ProgramRun::killGroup() {
    // The group's id is the program's pid; never 0 or 1, which would mean far more.
    if (m_pid > 1)
        ::kill(-pid_t(m_pid), SIGKILL);
}

void ProgramRun::finish() {
    if (!m_process)
        return;
    m_outcome.programUs = microseconds(m_clock);
    m_outcome.timeMs = m_outcome.programUs / 1000;
    m_timer.stop();
    QElapsedTimer cleanUp;
    cleanUp.start();
    // Whatever the program started and left behind goes with it.
    killGroup();
    m_pid = 0;
    QProcess* process = m_process.release();
    process->disconnect(this);
    if (process->state() == QProcess::NotRunning && m_outcome.started) {
        m_outcome.standardOutput += process->readAllStandardOutput();
        m_outcome.standardError += process->readAllStandardError();
        m_outcome.exitCode =
            process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
    }
    // Deleted later: this may run inside one of its own signals.
    process->deleteLater();
    if (m_outcome.standardOutput.size() > m_limits.outputBytes)
        m_outcome.outputExceeded = true;
    if (m_folder && m_folder->isValid()) {
        QFile output(m_folder->filePath("output.txt"));
        if (output.exists()) {
            m_outcome.wroteOutputFile = true;
            if (output.size() > m_limits.outputBytes)
                m_outcome.outputExceeded = true;
            else if (output.open(QIODevice::ReadOnly))
                m_outcome.outputFile = output.readAll();
        }
    }
    m_folder.reset();
    m_outcome.cleanUpUs = microseconds(cleanUp);
    emit done(m_outcome);
}

void ProgramRun::stop() {
    m_timer.stop();
    if (!m_process) {
        m_folder.reset();
        return;
    }
    killGroup();
    m_pid = 0;
    m_process->disconnect(this);
    if (m_process->state() != QProcess::NotRunning)
        m_process->waitForFinished(5000);
    m_process.reset();
    m_folder.reset();
}
