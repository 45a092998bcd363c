#include "judge/ProgramRun.h"

#include "app/ChildCpu.h"
#include "app/JvmLaunch.h"
#include "app/RecoveryCopy.h"
#include "app/TempFolders.h"
#include "judge/AnswerCheck.h"
#include "judge/RunMark.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Enough of standard error for the whole stack trace of an uncaught exception.
constexpr qsizetype kStandardErrorKept = 1024 * 1024;

qint64 microseconds(const QElapsedTimer& clock) {
    return clock.nsecsElapsed() / 1000;
}

} // namespace

ProgramRun::ProgramRun(QObject* parent) : QObject(parent) {
    m_timer.setInterval(kWatchMs);
    connect(&m_timer, &QTimer::timeout, this, &ProgramRun::watch);
}

int ProgramRun::KillLeftByStoppedEditors() {
    QList<ProcessTree::Member> left;
    for (const ProcessTree::Carrier& carrier : ProcessTree::Carrying(RunMark::kVariable)) {
        const QList<QByteArray> parts = carrier.value.split('-');
        if (parts.size() != 3 || carrier.member.pid == ::getpid())
            continue;
        bool isNumber = false;
        const Recovery::EditorProcess editor{parts[0].toLongLong(&isNumber), parts[1]};
        if (isNumber && editor.pid > 1 && !Recovery::IsRunning(editor))
            left.append(carrier.member);
    }
    ProcessTree::Kill(left);
    return int(left.size());
}

ProgramRun::~ProgramRun() {
    stop();
}

void ProgramRun::start(const QString& program, const QStringList& arguments,
                       const QString& inputFile, const Limits& limits) {
    m_asked.start();
    const Request request{program, arguments, inputFile, limits, m_sandbox, m_inputInFolder};
    if (!m_process || m_wanted || !(m_request == request)) {
        stop();
        begin(request);
    }
    m_wanted = true;
    if (m_ready)
        go();
}

void ProgramRun::prepare(const QString& program, const QStringList& arguments,
                         const QString& inputFile, const Limits& limits) {
    const Request request{program, arguments, inputFile, limits, m_sandbox, m_inputInFolder};
    if (m_process && !m_wanted && m_request == request)
        return;
    stop();
    begin(request);
}

void ProgramRun::begin(const Request& request) {
    releaseFinished();
    m_request = request;
    m_inputCopy.clear();
    m_endedEarly = false;
    m_outcome = {};
    m_limits = request.limits;
    m_seen.clear();
    m_watchedAtMs = 0;
    m_mark = RunMark::Next();
    m_folder = std::make_unique<QTemporaryDir>(TempFolders::Template(QStringLiteral("test")));
    m_process = std::make_unique<QProcess>();
    m_work = m_folder->filePath(QStringLiteral("work"));
    if (!m_folder->isValid() || !QDir().mkdir(m_work)) {
        m_ready = true; // nothing to wait for: the run ends as soon as it is started
        m_endedEarly = true;
        return;
    }
    Sandbox::GiveToRun(m_work, request.sandbox.level);
    if (request.inputFile.isEmpty()) {
        spawn(QString());
        return;
    }
    // A test's input may be hundreds of megabytes: it is copied beside the window's thread,
    // and the program starts once it is all there. Where the program may read it as a file
    // the copy is in its folder; else beside it, out of its sight.
    auto copying = std::make_shared<InputCopy>();
    m_copying = copying;
    const QString copy = request.inputInFolder ? QDir(m_work).filePath(QStringLiteral("input.txt"))
                                               : m_folder->filePath(QStringLiteral("input.txt"));
    const QString inputFile = request.inputFile;
    QThread* copier = QThread::create(
        [copying, inputFile, copy] { copying->ok = CopyInput(inputFile, copy, copying->cancel); });
    copier->setParent(this);
    connect(copier, &QThread::finished, this, [this, copier, copying, copy] {
        copier->deleteLater();
        if (copying != m_copying || copying->cancel)
            return;
        m_copying.reset();
        if (copying->ok) {
            spawn(copy);
        } else {
            m_ready = true;
            m_endedEarly = true;
        }
        if (m_wanted)
            go();
    });
    copier->start();
}

bool ProgramRun::CopyInput(const QString& from, const QString& to,
                           const std::atomic<bool>& cancel) {
    // Only a regular file: a pipe would never end, and opening it must not wait either.
    const int in = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    if (in < 0)
        return false;
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        return false;
    }
    ::fcntl(in, F_SETFL, ::fcntl(in, F_GETFL) & ~O_NONBLOCK);
    const int out =
        ::open(QFile::encodeName(to).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    bool ok = out >= 0;
    QByteArray buffer(1024 * 1024, Qt::Uninitialized);
    bool first = true;
    while (ok && !cancel) {
        const ssize_t n = ::read(in, buffer.data(), size_t(buffer.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        qsizetype start = 0;
        // The byte-order mark a Windows editor puts in front is no part of the input.
        if (first && n >= 3 && QByteArray::fromRawData(buffer.constData(), 3) == "\xEF\xBB\xBF")
            start = 3;
        first = false;
        for (qsizetype done = start; ok && done < n;) {
            const ssize_t w = ::write(out, buffer.constData() + done, size_t(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            ok = w > 0;
            done += w;
        }
    }
    ::close(in);
    if (out >= 0 && ::close(out) != 0)
        ok = false;
    return ok && !cancel;
}

void ProgramRun::setUpProcess(int waitFd) {
    QProcess& process = *m_process;
    process.setWorkingDirectory(m_work);
    process.setStandardInputFile(m_inputCopy.isEmpty() ? QProcess::nullDevice() : m_inputCopy);
    // The file size limit stops output.txt from filling the disk before another limit is
    // reached.
    const rlim_t fileLimit = rlim_t(m_limits.outputBytes) + 1;
    const Sandbox::Level level =
        m_outcome.sandboxed ? m_request.sandbox.level : Sandbox::Level::None;
    JvmLaunch::Prepare(process, RunMark::Environment(m_mark), [fileLimit, waitFd, level] {
        const rlimit size{fileLimit, fileLimit};
        ::setrlimit(RLIMIT_FSIZE, &size);
        if (waitFd >= 0)
            ::fcntl(waitFd, F_SETFD, 0); // bwrap keeps it until the byte comes
        if (!Sandbox::DropToNobody(level))
            ::_exit(127);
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
}

void ProgramRun::started() {
    m_pid = m_process->processId();
    m_startTime = ProcessTree::StartTimeOf(m_pid);
    m_window = ProcessTree::PidWindow(m_pid);
    m_outcome.started = m_pid > 0;
}

void ProgramRun::spawn(const QString& copy) {
    m_inputCopy = copy;
    m_outcome.sandboxed = m_request.sandbox.level != Sandbox::Level::None && Sandbox::Works();
    int pipe[2];
    if (m_outcome.sandboxed && ::pipe2(pipe, O_CLOEXEC) != 0)
        m_outcome.sandboxed = false; // no pipe: the run goes without waiting, unsandboxed
    if (m_outcome.sandboxed) {
        m_release = pipe[1];
        setUpProcess(pipe[0]);
        m_process->start(Sandbox::Program(),
                         Sandbox::Arguments(m_request.sandbox, m_work, m_request.program,
                                            m_request.arguments, pipe[0]));
        ::close(pipe[0]);
        if (m_process) // else it could not start and has been finished already
            started();
    }
    m_ready = true;
}

void ProgramRun::go() {
    m_going = true;
    m_outcome.prepareUs = microseconds(m_asked);
    m_childrenCpuBefore = ChildCpu::Waited();
    m_clock.start();
    if (m_endedEarly || !m_process) {
        m_endedEarly = false;
        if (m_release >= 0) {
            ::close(m_release);
            m_release = -1;
        }
        QMetaObject::invokeMethod(this, &ProgramRun::finish, Qt::QueuedConnection);
        return;
    }
    if (m_release >= 0) {
        // The sandbox is made and waits: one byte lets it start the program.
        releaseFinished();
        m_heldMounts = Sandbox::HoldMounts(m_pid);
        const char go = 1;
        const ssize_t written = ::write(m_release, &go, 1);
        ::close(m_release);
        m_release = -1;
        if (written != 1) {
            killGroup();
            return; // its end arrives through finish()
        }
    } else {
        setUpProcess(-1);
        m_process->start(m_request.program, m_request.arguments);
        if (!m_process) // it could not start and has been finished already
            return;
        started();
    }
    m_timer.start();
}

void ProgramRun::watch() {
    if (!m_process || m_pid <= 1)
        return;
    // In a PID namespace of its own nothing leaves the run's tree, and the tree alone is read
    // rather than every process of the machine (a lab server runs thousands).
    const ProcessTree::Usage usage = m_outcome.sandboxed ? ProcessTree::MeasureDescendants(m_pid)
                                                         : ProcessTree::Measure(m_pid, &m_window);
    m_watchedAtMs = m_clock.elapsed();
    for (const ProcessTree::Member& member : usage.members)
        if (!m_seen.contains(member))
            m_seen.append(member);
    m_outcome.timeMs = qMax(m_outcome.timeMs, usage.cpuMs);
    m_outcome.peakResidentBytes = qMax(m_outcome.peakResidentBytes, usage.residentBytes);
    if (usage.residentBytes > m_limits.residentLimitBytes()) {
        m_outcome.memoryExceeded = true;
        killGroup();
    } else if (usage.cpuMs > m_limits.timeMs || m_clock.elapsed() > m_limits.wallMs()) {
        endWithin(true, false);
    }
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

void ProgramRun::killEverything() {
    killGroup();
    // Those that left the group: seen in the tree while it ran, or carrying the run's mark.
    ProcessTree::Kill(m_seen);
    // A sandboxed run's namespace took every process in it when its first one ended; only
    // without it can a process have left the group and the tree.
    if (m_startTime > 0 && !m_outcome.sandboxed)
        ProcessTree::Kill(ProcessTree::Marked(RunMark::kVariable, m_mark, m_startTime, &m_window));
    m_seen.clear();
}

void ProgramRun::finish() {
    if (!m_process)
        return;
    if (!m_going) {
        // A prepared sandbox that ended before its start (bwrap refused): told at the start.
        m_endedEarly = true;
        return;
    }
    m_outcome.programUs = microseconds(m_clock);
    m_outcome.wallMs = m_outcome.programUs / 1000;
    m_timer.stop();
    QElapsedTimer cleanUp;
    cleanUp.start();
    // Whatever the program started and left behind goes with it.
    killEverything();
    m_pid = 0;
    QProcess* process = m_process.release();
    process->disconnect(this);
    if (process->state() == QProcess::NotRunning && m_outcome.started) {
        m_outcome.standardOutput += process->readAllStandardOutput();
        m_outcome.standardError += process->readAllStandardError();
        m_outcome.exitCode =
            process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
        // The program has been waited for: its whole CPU time, with that of the children it
        // waited for, is in this process's account of its children now (ChildCpu). A child
        // of the editor whose owner claims nothing that was reaped meanwhile would count too,
        // so no more is believed than the program could have done since the last look.
        const qint64 waited = ChildCpu::Claim(m_childrenCpuBefore);
        // Since the last look the program went on at most at the pace it kept until then,
        // doubled, on two cores at least (a JVM's start runs on more than one).
        const qint64 tail = m_clock.elapsed() - m_watchedAtMs;
        const double pace = m_watchedAtMs > 0 ? 2.0 * double(m_outcome.timeMs) / m_watchedAtMs : 0;
        const double cores = qMin<double>(qMax(2.0, pace), QThread::idealThreadCount());
        const qint64 possible = m_outcome.timeMs + qint64(double(tail) * cores);
        m_outcome.timeMs = qMax(m_outcome.timeMs, qMin(waited, possible));
    }
    // Deleted later: this may run inside one of its own signals.
    process->deleteLater();
    if (m_outcome.standardOutput.size() > m_limits.outputBytes)
        m_outcome.outputExceeded = true;
    if (m_folder && m_folder->isValid()) {
        QFile output(QDir(m_work).filePath(QStringLiteral("output.txt")));
        if (output.exists()) {
            m_outcome.wroteOutputFile = true;
            if (output.size() > m_limits.outputBytes)
                m_outcome.outputExceeded = true;
            else if (output.open(QIODevice::ReadOnly))
                m_outcome.outputFile = output.readAll();
        }
    }
    m_finishedFolder = std::move(m_folder); // removed at the next preparing, or at stop()
    m_going = m_wanted = m_ready = false;
    m_outcome.cleanUpUs = microseconds(cleanUp);
    emit done(m_outcome);
}

void ProgramRun::releaseFinished() {
    if (m_heldMounts >= 0)
        ::close(m_heldMounts);
    m_heldMounts = -1;
    m_finishedFolder.reset();
}

void ProgramRun::stop() {
    m_timer.stop();
    releaseFinished();
    // Held while it is killed, a sandbox's namespace is unmounted below, once its first
    // process has gone, rather than as part of that process's end.
    qint64 first = 0;
    if (m_outcome.sandboxed)
        m_heldMounts = Sandbox::HoldMounts(m_pid, &first);
    const ProcessTree::Member firstProcess{first, first > 1 ? ProcessTree::StartTimeOf(first) : 0};
    m_going = m_wanted = m_ready = m_endedEarly = false;
    if (m_release >= 0) {
        ::close(m_release); // a waiting sandbox that reads no byte ends without the program
        m_release = -1;
    }
    if (m_copying) {
        // The copy looks at the flag after every megabyte: this wait is short.
        m_copying->cancel = true;
        m_copying.reset();
        for (QThread* copier : findChildren<QThread*>(Qt::FindDirectChildrenOnly))
            copier->wait();
    }
    if (m_process) {
        killEverything();
        m_pid = 0;
        m_process->disconnect(this);
        if (m_process->state() != QProcess::NotRunning)
            m_process->waitForFinished(5000);
        ChildCpu::Forget(); // a stopped run's time is no one's
        m_process.reset();
    }
    // bwrap's end does not wait for its first process's, killed with it: stop() returns once
    // that has gone too.
    QElapsedTimer killed;
    killed.start();
    while (firstProcess.startTime > 0 && ProcessTree::Runs(firstProcess) && killed.elapsed() < 2000)
        QThread::usleep(500);
    m_folder.reset();
    releaseFinished();
}
