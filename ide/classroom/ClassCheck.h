#pragma once

#include "classroom/ClassWork.h"
#include "judge/TestGroups.h"
#include "judge/TestRunner.h"
#include "task/TaskReport.h"

#include <QObject>
#include <memory>
#include <vector>

class QTemporaryDir;

// What re-checking one pupil's work gave.
struct PupilResult {
    PupilWork work;
    QList<TestResult> results; // one per test of the task, in its order
    int passed = 0;
    int points = 0;       // by the task's groups; shown only where the task has groups
    qint64 longestMs = 0; // the longest CPU time of a test the program ran
    bool sandboxed = true;
    bool hasReport = false;
    int reportPassed = 0, reportTotal = 0; // what their own report says
    ReportClaim claim;                     // the rest of what it says
    QString reportHash, sourceHash; // SHA-256 of the report's and the solution's bytes; '' none
    // Why the report does not match, as far as known before the check: other tests, other
    // limits, another pupil's name, another pupil's report, another program's text.
    QStringList reportReasons;
    QStringList sameWorkAs;   // other pupils with the same solution and the same report
    QString note;             // what keeps the work from being checked, said beside the name
    QList<QByteArray> errors; // per test: the first lines the program wrote to standard error
    bool checked = false;     // false when the check was stopped before it
    // Why the report does not match the re-check: reportReasons, and another number passed
    // once checked.
    QStringList reportMismatches() const;
    // Checked, and the report says other than the re-check.
    bool reportDiffers() const;
};

// The largest solution file the class check reads: a pupil's program is a few kilobytes, and
// a file beyond this is not read at all, so no pupil's folder decides the check's memory.
inline constexpr qint64 kMaxSolutionBytes = 1024 * 1024;

// What the class check needs: the task, the class's work and the tools.
struct ClassJob {
    QString java;
    QString checkerJar;
    QString taskFolder;
    QString solutionName = QStringLiteral("Main.java"); // the name each solution is compiled under
    QList<TestCase> tests;                              // the teacher's, from the task folder
    ProgramRun::Limits limits;
    bool exact = false;
    ComparisonRule comparison;
    QString checkerSource;   // the task's own checker (absolute); '' to compare by the rule
    bool inputFile = false;  // the programs read input.txt and write output.txt
    QList<TestGroup> groups; // the task's groups of tests and their points
    QString limitsText;      // the limits as a report of the task says them
    QString testsHash;       // TestSetHash of the tests, as a report of the task records it
    QList<PupilWork> pupils;
    int workers = 1;
};

// The job for a task folder and a class's folder, with the tools: the task's tests, limits
// and comparison, and as many workers as the machine has cores, at most 8. Throws
// CommandError when the task cannot be read. messages, when given, gets what was wrong in
// задача.ini, the texts the window shows.
ClassJob MakeClassJob(const QString& taskFolder, const QString& workFolder, const QString& java,
                      const QString& checkerJar, QStringList* messages = nullptr);

// True when the task's checker would run outside any sandbox (bwrap does not work here): the
// teacher must say first that it is trusted.
bool CheckerUncaged(const ClassJob& job);

// Reads each pupil's report and the size and hash of their solution (never a solution past
// kMaxSolutionBytes, which gets its note), and compares the reports with the task and with
// each other: the reasons known before any check, and the pupils whose works are the same.
void CompareReports(const ClassJob& job, QList<PupilResult>& results);

// Checks every pupil's work of a class on the task's tests, several at once: each solution
// copied under the task's name into a folder of ours and compiled on a warm checker (one per
// worker), then its tests shared out among the workers like every other pupil's, each test run
// confined in the sandbox (Sandbox::Level::Confine) where it works. A worker runs a test
// waiting to be run before it compiles the next pupil, so no pupil with slow tests holds one
// worker while the others wait. Never blocks; stop() ends it at once. Destroying it stops it.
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
    // Why the check ended before any pupil's verdict (a temporary folder it cannot use, the
    // task's checker that does not compile, with javac's first error); '' when it did not.
    const QString& failure() const { return m_failure; }
    // The task's checker was called and every call failed (Verdict::CheckerError).
    bool checkerAlwaysFailed() const {
        return m_checkerCalls > 0 && m_checkerFailures == m_checkerCalls;
    }

signals:
    void pupilStarted(int pupil);
    void pupilFinished(int pupil, const PupilResult& result);
    void finished();

private:
    struct Worker;
    struct Pupil;
    // Gives an idle worker the next test waiting, else the next pupil to compile.
    void next(Worker& worker);
    void compile(Worker& worker, int pupil);
    void onCompiled(Worker& worker, bool ok, const QList<Diagnostic>& diagnostics,
                    const QString& failure);
    void onRunDone(Worker& worker, const RunOutcome& outcome);
    void onCheckerCompiled(bool ok, const QList<Diagnostic>& diagnostics, const QString& failure);
    // A test's verdict is made: stored, and the worker goes on.
    void judged(Worker& worker, const TestResult& result);
    void finishPupil(int pupil);

    void wakeIdle();

    ClassJob m_job;
    QList<PupilResult> m_results;
    std::vector<std::unique_ptr<Pupil>> m_pupils;
    std::vector<std::unique_ptr<Worker>> m_workers;
    QList<QPair<int, int>> m_waiting; // (pupil, test) compiled and not yet run
    int m_nextPupil = 0;
    int m_done = 0;
    bool m_running = false;
    // The task's own checker, compiled once before any pupil.
    SolutionCompiler m_checkerCompiler;
    std::unique_ptr<QTemporaryDir> m_checkerClasses;
    QString m_failure;
    int m_checkerCalls = 0, m_checkerFailures = 0;
    // Ends the check before any verdict, for why.
    void fail(const QString& why);
};
