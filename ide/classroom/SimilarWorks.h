#pragma once

#include "check/CheckerClient.h"
#include "classroom/Similarity.h"

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>
#include <memory>
#include <vector>

class QThread;

// The similar works of a class, found beside its check: each work's tokens from a checker of
// its own (javac's scanner on the teacher's Java, one request after another), the task's
// заготовка.java among them, then fingerprints and pairs on a thread of their own, on the
// machine's cores. Never blocks; finished() comes back through the event loop.
class SimilarWorks : public QObject {
    Q_OBJECT
public:
    explicit SimilarWorks(QObject* parent = nullptr);
    ~SimilarWorks() override;

    // sources: each pupil's solution ('' for none), in the class's order; skeletonFile: the
    // task's заготовка.java, '' or missing for none.
    void start(const QString& java, const QString& checkerJar, const QStringList& sources,
               const QString& skeletonFile);
    void stop();
    bool isRunning() const { return m_running; }
    bool isDone() const { return m_done; }

    const std::vector<Similarity::Work>& works() const { return m_works; }
    // Every pair with kLeastCommon fingerprints in common, the most similar first.
    const std::vector<Similarity::Pair>& pairs() const { return m_pairs; }
    // The work's text as it was read for its tokens.
    QByteArray text(int work) const { return m_texts.value(work); }
    // Why a work could not be read by the checker; '' when it answered every one.
    QString failure() const { return m_failure; }
    // Done, and the checker read no work at all (it could not start, or failed each one): the
    // class was not compared, which is not the same as nobody being alike.
    bool failedAll() const { return m_failedAll; }
    // From start() to the pairs being known.
    qint64 elapsedMs() const { return m_elapsedMs; }

signals:
    void finished();

private:
    void sendNext();
    void onAnswer(const CheckAnswer& answer);
    void compare();

    CheckerClient m_checker;
    QStringList m_sources;
    QString m_skeletonFile;
    QList<QByteArray> m_texts; // the pupils' and, last, the skeleton's
    QList<QList<CheckToken>> m_tokens;
    int m_next = 0;
    int m_requestId = 0;
    bool m_running = false;
    bool m_done = false;
    bool m_failedAll = false;
    QString m_failure;
    QElapsedTimer m_clock;
    qint64 m_elapsedMs = 0;
    QThread* m_thread = nullptr;
    int m_generation = 0;
    std::vector<Similarity::Work> m_works;
    std::vector<Similarity::Pair> m_pairs;
};

struct ClassJob;
class ClassCheck;

// Compares the job's works beside its check: started once the check's first pupil is
// finished, so the comparing never holds up the first verdicts (or at once when the check has
// already ended).
void CompareBeside(SimilarWorks& similar, const ClassCheck& check, const ClassJob& job);

// The pupils' names in the class's order, as the pairs are told.
QStringList PupilNames(const ClassJob& job);
