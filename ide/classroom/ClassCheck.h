#pragma once

#include "classroom/ClassWork.h"
#include "judge/TestRunner.h"

#include <QObject>
#include <memory>
#include <vector>

class QTemporaryDir;

// What re-checking one pupil's work gave.
struct PupilResult {
    PupilWork work;
    QList<TestResult> results; // one per test of the task, in its order
    int passed = 0;
    qint64 longestMs = 0; // the longest CPU time of a test the program ran
    bool sandboxed = true;
    bool hasReport = false;
    int reportPassed = 0, reportTotal = 0; // what their own report says
    bool checked = false;                  // false when the check was stopped before it
    // Checked, and the report says other than the re-check (another number passed or of tests).
    bool reportDiffers() const;
};

// What the class check needs: the task, the class's work and the tools.
struct ClassJob {
    QString java;
    QString checkerJar;
    QString taskFolder;
    QString solutionName = QStringLiteral("Main.java"); // the name each solution is compiled under
    QList<TestCase> tests;                              // the teacher's, from the task folder
    ProgramRun::Limits limits;
    bool exact = false;
    QList<PupilWork> pupils;
    int workers = 1;
};

// The job for a task folder and a class's folder, with the tools: the task's tests, limits
// and comparison, and as many workers as the machine has cores, at most 8. Throws
// CommandError when the task cannot be read.
ClassJob MakeClassJob(const QString& taskFolder, const QString& workFolder, const QString& java,
                      const QString& checkerJar);

// Checks every pupil's work of a class on the task's tests, several at once: each solution
// copied under the task's name into a folder of ours, compiled on a warm checker (one per
// worker), run on each test confined in the sandbox (Sandbox::Level::Confine) where it works.
// Never blocks; stop() ends it at once. Destroying it stops it.
class ClassCheck : public QObject {
    Q_OBJECT
public:
    explicit ClassCheck(QObject* parent = nullptr);
    ~ClassCheck() override;

    void start(const ClassJob& job);
    void stop();
    bool isRunning() const { return m_running; }
    const ClassJob& job() const { return m_job; }
    const QList<PupilResult>& results() const { return m_results; }

signals:
    void pupilStarted(int pupil);
    void pupilFinished(int pupil, const PupilResult& result);
    void finished();

private:
    struct Worker;
    void next(Worker& worker);
    void onPupilDone(Worker& worker);

    ClassJob m_job;
    QList<PupilResult> m_results;
    std::vector<std::unique_ptr<Worker>> m_workers;
    int m_nextPupil = 0;
    int m_done = 0;
    bool m_running = false;
};
