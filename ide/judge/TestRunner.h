#pragma once

#include "judge/ProgramRun.h"
#include "judge/SolutionCompiler.h"
#include "judge/TestDiscovery.h"
#include "judge/TestResult.h"

#include <QObject>
#include <memory>

class QTemporaryDir;

// What to check and how.
struct JudgeJob {
    QString java;       // the java launcher to run the program with
    QString checkerJar; // the compile checker, which compiles the program on java
    QString sourceFile; // the saved source, an absolute path
    QString runTarget;  // the main class with its package: "Main", "school.Main"
    QList<TestCase> tests;
    ProgramRun::Limits limits;
    bool exact = false; // compare bytes, not words
    // Under bwrap where it works: Contain for the pupil's own program, Confine for another's.
    Sandbox::Level sandbox = Sandbox::Level::None;
};

// The java command line that runs the job's program from the class folder: UTF-8 throughout,
// the heap capped at the memory limit.
QStringList RunArguments(const JudgeJob& job, const QString& classFolder);

// The verdict of one run on one test; expected is the test's answer ('' when it has none).
TestResult JudgeRun(const RunOutcome& outcome, const JudgeJob& job, const TestCase& test,
                    const QByteArray& expected);

// The result of every test of a program that could not be compiled: the compiler's error rows,
// or why it could not compile at all (failure).
TestResult CompileFailure(const QList<Diagnostic>& diagnostics, const QString& failure);

// Checks a program on its tests: compiles it once into a temporary folder, then runs the
// tests one after another, each in its own fresh folder. Never blocks; every step is a
// signal. Destroying it stops it, and no program it started outlives it.
class TestRunner : public QObject {
    Q_OBJECT
public:
    explicit TestRunner(QObject* parent = nullptr);
    ~TestRunner() override;

    void start(const JudgeJob& job);
    // Ends the compilation or the running test at once: that test is "Остановлен", the rest
    // stay unchecked, and finished() follows before stop() returns.
    void stop();
    // Stops the run and the warm compiler too: nothing the runner started stays behind.
    void release();
    bool isRunning() const { return m_running; }
    // Compiles on the editor's one checker (see SolutionCompiler::useChecker).
    void useChecker(CheckerClient& shared) { m_compiler.useChecker(shared); }
    const SolutionCompiler& compiler() const { return m_compiler; }
    const JudgeJob& job() const { return m_job; }

signals:
    void compileStarted();
    void testStarted(int index);
    void testFinished(int index, const TestResult& result);
    void finished();

private:
    void onCompiled(bool ok, const QList<Diagnostic>& diagnostics, const QString& failure);
    void runTest(int index);
    void onRunDone(const RunOutcome& outcome);
    void end();

    SolutionCompiler m_compiler;
    ProgramRun m_run;
    std::unique_ptr<QTemporaryDir> m_classes;
    JudgeJob m_job;
    int m_current = -1;
    bool m_running = false;
};
