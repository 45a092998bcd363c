/*
 * Reads the pupils' solutions and the task's skeleton, has a checker split them into tokens one at
 * a time, then compares them on a worker thread. start() fills m_texts; sendNext() and the answers
 * move m_next through it, and at its end compare() starts the thread whose end emits finished().
 * m_texts and m_tokens share one index, with the skeleton last. stop() must run before the state
 * is reused, and m_generation tells a stopped thread's late notice from a current one.
 */
#include "classroom/SimilarWorks.h"

#include "app/CommandError.h"
#include "app/TextFiles.h"
#include "check/CheckInput.h"
#include "classroom/ClassCheck.h"
#include "task/TaskFolder.h"

#include <QFileInfo>
#include <QThread>
#include <algorithm>

namespace {
// A solution longer than this is not a pupil's; its first part is compared.
constexpr qint64 kMostBytes = 1 << 20;

// Gives empty bytes for no path, no such file or a failed read; sendNext() passes over such a
// work, which keeps its place in the class with no tokens.
QByteArray readWork(const QString& path) {
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return {};
    try {
        return TextFiles::readBytes(path, kMostBytes);
    } catch (const CommandError&) {
        return {};
    }
}

// Shared by the worker and the slot that runs after it, so the worker writes here and leaves the
// members of SimilarWorks alone.
struct Found {
    std::vector<Similarity::Work> works;
    std::vector<Similarity::Pair> pairs;
};
} // namespace

SimilarWorks::SimilarWorks(QObject* parent) : QObject(parent) {
    connect(&m_checker, &CheckerClient::answered, this, &SimilarWorks::onAnswer);
    // Queued: a checker that cannot start says so inside send().
    connect(
        &m_checker, &CheckerClient::unavailable, this,
        [this](const QString& reason, int id) {
            // An id of 0 counts as being about the current request. The bound on m_next matters
            // while the thread compares: m_running is still true then, and going on would start
            // compare() a second time.
            if (!m_running || (id != 0 && id != m_requestId) || m_next >= m_texts.size())
                return;
            if (m_failure.isEmpty())
                m_failure = reason;
            ++m_next; // this work goes without tokens; the next request starts a new checker
            sendNext();
        },
        Qt::QueuedConnection);
}

// Signals are blocked first so that nobody hears from a half-destroyed object; stop() then waits
// for the thread, which must not be running when it is deleted.
SimilarWorks::~SimilarWorks() {
    blockSignals(true);
    stop();
}

void SimilarWorks::start(const QString& java, const QString& checkerJar, const QStringList& sources,
                         const QString& skeletonFile) {
    stop();
    m_clock.start();
    m_sources = sources;
    m_skeletonFile = skeletonFile;
    m_texts.clear();
    // Each file is read once. The same bytes go to the checker, to Prepare() and to text(), so the
    // tokens' offsets fit wherever they are used.
    for (const QString& source : sources)
        m_texts << readWork(source);
    m_texts << readWork(skeletonFile);
    // One list per text, made up front: a work that is skipped or fails keeps an empty list and
    // the later indexes do not shift.
    m_tokens = QList<QList<CheckToken>>(m_texts.size());
    m_works.clear();
    m_pairs.clear();
    m_failure.clear();
    m_done = false;
    m_failedAll = false;
    m_running = true;
    m_next = 0;
    m_checker.setCommand(java, CheckerArguments(checkerJar));
    sendNext();
}

void SimilarWorks::sendNext() {
    while (m_next < m_texts.size() && m_texts[m_next].isEmpty())
        ++m_next;
    if (m_next < m_texts.size()) {
        CheckRequest request;
        request.tokensOnly = true;
        request.text = m_texts[m_next];
        m_requestId = m_checker.send(request);
        return;
    }
    m_checker.stop(); // its JVM is not kept for the next class
    compare();
}

void SimilarWorks::onAnswer(const CheckAnswer& answer) {
    // Drops an answer to a request that was stopped or replaced, which would otherwise land on the
    // wrong work.
    if (!m_running || answer.id != m_requestId || m_next >= m_texts.size())
        return;
    if (answer.handled)
        m_tokens[m_next] = answer.tokens;
    else if (m_failure.isEmpty())
        m_failure = answer.failure;
    ++m_next;
    sendNext();
}

void SimilarWorks::compare() {
    auto found = std::make_shared<Found>();
    // Copies of the lists, which are implicitly shared, so the thread does not depend on the
    // members.
    const QList<QByteArray> texts = m_texts;
    const QList<QList<CheckToken>> tokens = m_tokens;
    const int threads = std::max(1, QThread::idealThreadCount());
    m_thread = QThread::create([found, texts, tokens, threads] {
        const int pupils = int(texts.size()) - 1;
        // The skeleton is prepared first because the pupils' works are measured against it. An
        // empty one has no grams and takes nothing away.
        const Similarity::Work skeleton = Similarity::Prepare(tokens[pupils], texts[pupils]);
        for (int i = 0; i < pupils; ++i)
            found->works.push_back(Similarity::Prepare(tokens[i], texts[i], &skeleton));
        // A floor of 0 keeps the low shares too; the threshold is applied when the pairs are
        // shown, so changing it needs no new comparison.
        found->pairs = Similarity::Pairs(found->works, 0, threads);
    });
    connect(m_thread, &QThread::finished, this, [this, found, generation = m_generation] {
        if (generation != m_generation)
            return; // stop() has waited for it and deleted it
        m_thread->deleteLater();
        m_thread = nullptr;
        m_works = std::move(found->works);
        m_pairs = std::move(found->pairs);
        m_texts.removeLast();
        // The skeleton's tokens, the last list, are left out. Both conditions are needed: with no
        // solutions handed in and no failure, the tokens are empty as well, yet nothing failed.
        m_failedAll = !m_failure.isEmpty() &&
                      std::all_of(m_tokens.begin(), m_tokens.end() - 1,
                                  [](const QList<CheckToken>& t) { return t.isEmpty(); });
        m_running = false;
        m_done = true;
        m_elapsedMs = m_clock.elapsed();
        emit finished();
    });
    m_thread->start();
}

void SimilarWorks::stop() {
    // Raised before the wait: the finished() of a thread that has just ended may already be
    // queued, and its slot must find another generation and leave m_thread alone.
    ++m_generation;
    m_running = false;
    m_checker.stop();
    if (m_thread) {
        m_thread->wait(); // moments: the comparing itself, nothing that may hang
        delete m_thread;
        m_thread = nullptr;
    }
}

void CompareBeside(SimilarWorks& similar, const ClassCheck& check, const ClassJob& job) {
    QStringList sources;
    for (const PupilWork& work : job.pupils)
        sources << work.sourceFile;
    QString skeleton;
    try {
        skeleton = TaskFolders::Read(job.taskFolder).starterPath();
    } catch (const CommandError&) {
        // without задача.ini's settings there is still no skeleton to read elsewhere
    }
    const auto begin = [&similar, job, sources, skeleton] {
        similar.start(job.java, job.checkerJar, sources, skeleton);
    };
    if (!check.isRunning()) {
        begin();
        return;
    }
    // A child of similar, so the connections go if similar is destroyed before the check reports.
    auto* once = new QObject(&similar);
    const auto startOnce = [&check, once, begin] {
        const auto go = begin; // this slot goes with the disconnection
        // Drops both connections, so the check's finished() does not start the comparing again
        // after a pupilFinished().
        QObject::disconnect(&check, nullptr, once, nullptr);
        once->deleteLater();
        go();
    };
    QObject::connect(&check, &ClassCheck::pupilFinished, once, startOnce);
    QObject::connect(&check, &ClassCheck::finished, once, startOnce);
}

// Follows job.pupils just as CompareBeside() does for the sources, so a pair's indexes pick the
// right names.
QStringList PupilNames(const ClassJob& job) {
    QStringList names;
    for (const PupilWork& work : job.pupils)
        names << work.name;
    return names;
}
