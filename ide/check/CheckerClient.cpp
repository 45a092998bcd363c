#include "check/CheckerClient.h"

#include "check/DiagnosticTexts.h"

#include <csignal>
#include <unistd.h>

namespace {
constexpr int kIdleLimitMs = 10 * 60 * 1000;

QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}
} // namespace

CheckerClient::CheckerClient(QObject* parent) : QObject(parent) {
    m_idle.setSingleShot(true);
    m_idle.setInterval(kIdleLimitMs);
    connect(&m_idle, &QTimer::timeout, this, &CheckerClient::stop);
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    // The JVM's own complaints are not part of the protocol; nobody reads them.
    m_process.setStandardErrorFile(QProcess::nullDevice());
    // A process group of its own, so that stopping it takes along whatever it started.
    m_process.setChildProcessModifier([] { ::setsid(); });
    connect(&m_process, &QProcess::readyReadStandardOutput, this, &CheckerClient::onOutput);
    connect(&m_process, &QProcess::finished, this, &CheckerClient::onFinished);
    connect(&m_process, &QProcess::errorOccurred, this, &CheckerClient::onError);
}

CheckerClient::~CheckerClient() {
    stop();
}

void CheckerClient::setCommand(const QString& program, const QStringList& arguments) {
    // Another Java (the settings window changed the JDK folder) takes over at once.
    if (running() && (program != m_program || arguments != m_arguments))
        stop();
    m_program = program;
    m_arguments = arguments;
}

int CheckerClient::send(const CheckRequest& request) {
    const int id = ++m_lastId;
    m_idle.start();
    if (m_inFlight) {
        m_waiting.emplace(id, request);
        return id;
    }
    if (!running())
        startChecker();
    if (running())
        write(id, request);
    return id;
}

void CheckerClient::startChecker() {
    m_reader.reset();
    m_inFlight = 0;
    ++m_starts;
    m_process.start(m_program, m_arguments);
    // Only the fork is waited for, never the JVM's start-up; a missing program fails here.
    m_process.waitForStarted(-1);
}

void CheckerClient::write(int id, const CheckRequest& request) {
    m_inFlight = id;
    m_process.write(EncodeCheckRequest(id, request));
}

void CheckerClient::stop() {
    m_idle.stop();
    m_waiting.reset();
    m_inFlight = 0;
    if (!running())
        return;
    m_stopping = true;
    if (const qint64 pid = m_process.processId(); pid > 0)
        ::kill(-pid_t(pid), SIGKILL);
    m_process.waitForFinished(2000);
    m_stopping = false;
}

void CheckerClient::onOutput() {
    for (const CheckAnswer& answer : m_reader.feed(m_process.readAllStandardOutput())) {
        if (answer.id == 0 && !answer.handled) {
            // Said at start instead of answering: this Java has no compiler.
            fail(text(DiagnosticTexts::kNoCompiler));
            return;
        }
        if (answer.id != m_inFlight)
            continue;
        m_inFlight = 0;
        if (m_waiting) {
            // Something newer is waiting: this answer is already out of date.
            const auto [id, request] = *m_waiting;
            m_waiting.reset();
            write(id, request);
            continue;
        }
        if (answer.handled)
            emit answered(answer);
        else
            emit unavailable(text(DiagnosticTexts::kCheckerFailed).arg(answer.failure));
    }
}

void CheckerClient::onFinished() {
    if (m_stopping || (!m_inFlight && !m_waiting))
        return; // a stop, or an end between requests: the next request starts it again
    const QString how = m_process.exitStatus() == QProcess::CrashExit
                            ? QStringLiteral("сигнал")
                            : QStringLiteral("код %1").arg(m_process.exitCode());
    fail(text(DiagnosticTexts::kCheckerDied).arg(how));
}

void CheckerClient::onError(QProcess::ProcessError error) {
    if (error == QProcess::FailedToStart)
        fail(text(DiagnosticTexts::kNoJava).arg(m_program));
}

void CheckerClient::fail(const QString& reason) {
    m_inFlight = 0;
    m_waiting.reset();
    if (running() && !m_stopping)
        stop();
    emit unavailable(reason);
}
