#include "check/CheckerClient.h"

#include "app/ChildCpu.h"

#include "app/JvmLaunch.h"
#include "check/DiagnosticTexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <unistd.h>

namespace {
constexpr int kIdleLimitMs = 10 * 60 * 1000;
// javac takes well under a second for a pupil's program once warm; five seconds more than
// that is no check any more, and the list would stay dead while the pupil goes on typing.
constexpr int kTimeLimitBaseMs = 5000;
constexpr int kFreshCheckerMs = 10000;
constexpr int kBytesPerSecond = 20000;
// No sender's: its answer is dropped and it outdates nothing of theirs.
constexpr int kWarmUpSlot = -1;

QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}
} // namespace

CheckerClient::CheckerClient(QObject* parent) : QObject(parent), m_limitBaseMs(kTimeLimitBaseMs) {
    m_limit.setSingleShot(true);
    connect(&m_limit, &QTimer::timeout, this, &CheckerClient::onTooSlow);
    m_idle.setSingleShot(true);
    m_idle.setInterval(kIdleLimitMs);
    connect(&m_idle, &QTimer::timeout, this, &CheckerClient::stop);
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    // The JVM's own complaints are not part of the protocol; nobody reads them.
    m_process.setStandardErrorFile(QProcess::nullDevice());
    // A process group of its own, so that stopping it takes along whatever it started; gone
    // with the editor however the editor ends.
    JvmLaunch::Prepare(m_process);
    connect(&m_process, &QProcess::readyReadStandardOutput, this, &CheckerClient::onOutput);
    connect(&m_process, &QProcess::finished, this, &CheckerClient::onFinished);
    connect(&m_process, &QProcess::errorOccurred, this, &CheckerClient::onError);
    connect(&m_maker, &CheckerShareMaker::finished, this, [this](bool ok) {
        if (!ok)
            m_shareRefused << m_shareArchive;
        emit shareMade(ok);
    });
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
    updateShareArchive();
}

void CheckerClient::setShareFolder(const QString& folder) {
    m_shareFolder = folder;
    updateShareArchive();
}

void CheckerClient::setSharedFolder(const QString& folder) {
    if (folder == m_sharedFolder)
        return;
    m_sharedFolder = folder;
    updateShareArchive();
}

bool CheckerClient::sharedForAll() const {
    return !m_sharedFolder.isEmpty() && !m_shareArchive.isEmpty() &&
           QFileInfo(m_shareArchive).path() == QDir::cleanPath(m_sharedFolder);
}

void CheckerClient::updateShareArchive() {
    const qsizetype jarAt = m_arguments.indexOf(QStringLiteral("-jar"));
    m_shareArchive.clear();
    if (jarAt < 0 || jarAt + 1 >= m_arguments.size())
        return;
    const QString jar = m_arguments[jarAt + 1];
    // The one made for everyone, when there is one for this Java and jar that has not failed
    // here; the JVM checks it against itself and the jar as it does the user's own.
    if (!m_sharedFolder.isEmpty()) {
        const QString shared =
            CheckerShare::ArchivePath(QDir::cleanPath(m_sharedFolder), m_program, jar);
        if (!shared.isEmpty() && QFileInfo::exists(shared) && !m_shareRefused.contains(shared)) {
            m_shareArchive = shared;
            return;
        }
    }
    if (!m_shareFolder.isEmpty())
        m_shareArchive = CheckerShare::ArchivePath(m_shareFolder, m_program, jar);
}

int CheckerClient::TimeLimitMs(const CheckRequest& request, bool freshChecker, int baseMs) {
    return baseMs + int(request.text.size() / kBytesPerSecond) * 1000 +
           (freshChecker ? kFreshCheckerMs : 0);
}

int CheckerClient::send(const CheckRequest& request, int slot) {
    const int id = ++m_lastId;
    m_idle.start();
    m_waiting[slot] = {id, request};
    if (!m_inFlight)
        writeNextWaiting();
    else if (slot == m_inFlightSlot)
        limitOutdated(TimeLimitMs(request, !m_answered, m_limitBaseMs));
    return id;
}

void CheckerClient::warmUp(const CheckRequest& selfCheck) {
    if (running() || m_inFlight || !m_waiting.empty() || m_program.isEmpty())
        return;
    // Known before the send: a Java that is missing fails within it.
    m_warmUpId = m_lastId + 1;
    send(selfCheck, kWarmUpSlot);
}

void CheckerClient::limitOutdated(int newerLimitMs) {
    // Left alone, the old request would finish and keep the checker warm; but a stuck one (a
    // long text javac cannot get through) held the error list dead for its own long limit
    // while the pupil's short new text waited. A checker replaced costs its start; past the new
    // text's own limit the old one is not worth more.
    const qint64 left = newerLimitMs - m_inFlightClock.elapsed();
    if (left <= 0)
        restartForWaiting();
    else if (left < m_limit.remainingTime())
        m_limit.start(int(left));
}

void CheckerClient::writeNextWaiting() {
    if (m_waiting.empty())
        return;
    // The oldest first, so that neither slot starves the other.
    auto next = m_waiting.begin();
    for (auto it = m_waiting.begin(); it != m_waiting.end(); ++it)
        if (it->second.first < next->second.first)
            next = it;
    const int slot = next->first;
    const auto [id, request] = next->second;
    m_waiting.erase(next);
    if (!running()) {
        m_startedFor = id;
        startChecker();
    }
    if (running())
        write(id, slot, request);
}

void CheckerClient::cancel(int id) {
    for (auto it = m_waiting.begin(); it != m_waiting.end(); ++it)
        if (it->second.first == id) {
            m_waiting.erase(it);
            break;
        }
    if (id == 0 || m_inFlight != id)
        return;
    restartForWaiting();
}

void CheckerClient::restartForWaiting() {
    auto others = std::move(m_waiting);
    stop();
    m_waiting = std::move(others);
    if (!m_waiting.empty()) {
        m_idle.start();
        writeNextWaiting();
    }
}

void CheckerClient::onTooSlow() {
    const int id = m_inFlight;
    if (!id)
        return;
    const int limitMs = m_inFlightLimitMs;
    // Said only when nothing newer of its sender's waits: that one is checked instead.
    const bool outdated = m_waiting.count(m_inFlightSlot) > 0;
    restartForWaiting();
    if (!outdated && id != m_warmUpId)
        emit unavailable(text(DiagnosticTexts::kTooSlow).arg((limitMs + 999) / 1000), id);
}

void CheckerClient::startChecker() {
    m_reader.reset();
    m_inFlight = 0;
    ++m_starts;
    m_answered = false;
    m_sharing = !m_shareArchive.isEmpty() && !m_shareRefused.contains(m_shareArchive) &&
                QFileInfo::exists(m_shareArchive);
    m_process.start(m_program, m_sharing ? CheckerShare::StartArguments(m_shareArchive, m_arguments)
                                         : m_arguments);
    // Only the fork is waited for, never the JVM's start-up; a missing program fails here.
    m_process.waitForStarted(-1);
}

void CheckerClient::write(int id, int slot, const CheckRequest& request) {
    m_inFlight = id;
    m_inFlightSlot = slot;
    // Kept only for the one resend there is: to a checker without the archive, should the one
    // that mapped it die before its first answer. Otherwise the text is the sender's alone.
    m_inFlightRequest = m_sharing && !m_answered ? request : CheckRequest();
    m_inFlightLimitMs = TimeLimitMs(request, !m_answered, m_limitBaseMs);
    m_inFlightClock.start();
    m_limit.start(m_inFlightLimitMs);
    m_process.write(EncodeCheckRequest(id, request));
}

void CheckerClient::stop() {
    m_idle.stop();
    m_limit.stop();
    m_waiting.clear();
    m_inFlight = 0;
    if (!running())
        return;
    m_stopping = true;
    JvmLaunch::KillGroup(m_process);
    m_stopping = false;
}

void CheckerClient::onOutput() {
    for (const CheckAnswer& answer : m_reader.feed(m_process.readAllStandardOutput())) {
        if (!m_answered && answer.handled && !m_sharing && !m_shareArchive.isEmpty() &&
            !sharedForAll() && !m_maker.running() && !m_shareRefused.contains(m_shareArchive) &&
            !QFileInfo::exists(m_shareArchive))
            m_maker.make(m_program, m_arguments, m_shareArchive); // for the next start
        m_answered = true;
        m_inFlightRequest = CheckRequest();
        if (answer.id == 0 && !answer.handled) {
            // Said at start instead of answering: this Java has no compiler.
            fail(text(DiagnosticTexts::kNoCompiler));
            return;
        }
        if (answer.id != m_inFlight)
            continue;
        m_limit.stop();
        m_inFlight = 0;
        // Something newer of the same slot waiting makes this answer out of date.
        const bool outdated = m_waiting.count(m_inFlightSlot) > 0;
        writeNextWaiting();
        if (outdated || answer.id == m_warmUpId)
            continue;
        if (answer.handled)
            emit answered(answer);
        else
            emit unavailable(text(DiagnosticTexts::kCheckerFailed).arg(answer.failure), answer.id);
    }
}

void CheckerClient::onFinished() {
    ChildCpu::Forget(); // the checker's time is no test's
    if (m_stopping || (!m_inFlight && m_waiting.empty()))
        return; // a stop, or an end between requests: the next request starts it again
    if (m_sharing && !m_answered) {
        // The JVM could not live with the archive (a damaged file can even crash it while
        // mapping): the same request goes to a checker without it, and the file goes.
        m_shareRefused << m_shareArchive;
        if (sharedForAll())
            updateShareArchive(); // the user's own from now on; the shared one is not ours
        else
            QFile::remove(m_shareArchive);
        const int id = m_inFlight;
        const int slot = m_inFlightSlot;
        const CheckRequest request = m_inFlightRequest;
        startChecker();
        if (running() && id)
            write(id, slot, request);
        else if (running())
            writeNextWaiting();
        return;
    }
    fail(text(DiagnosticTexts::kCheckerDied).arg(JvmLaunch::HowItEnded(m_process)));
}

void CheckerClient::onError(QProcess::ProcessError error) {
    if (error == QProcess::FailedToStart)
        fail(text(DiagnosticTexts::kNoJava).arg(m_program));
}

void CheckerClient::fail(const QString& reason) {
    // Only the warm-up lost: no one asked anything yet.
    const int lost = m_inFlight ? m_inFlight : m_startedFor;
    const bool heard = lost != m_warmUpId || !m_waiting.empty();
    m_limit.stop();
    m_inFlight = 0;
    m_waiting.clear();
    if (running() && !m_stopping)
        stop();
    if (heard)
        emit unavailable(reason, 0);
}
