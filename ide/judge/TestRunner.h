#pragma once

#include "judge/AnswerComparison.h"
#include "judge/JuryRun.h"
#include "judge/ProgramRun.h"
#include "judge/SolutionCompiler.h"
#include "judge/TestDiscovery.h"
#include "judge/TestResult.h"

#include <QObject>
#include <memory>
#include <optional>

class QTemporaryDir;
class QThread;

// How a program gets a test's input and gives its answer.
enum class InputWay {
    Either,   // no task says: input.txt and standard input alike; output.txt, else what it printed
    Standard, // standard input only (no input.txt in its folder); what it printed
    File,     // input.txt (and standard input); output.txt only
};

// What to check and how.
struct JudgeJob {
    QString java;       // the java launcher to run the program with
    QString checkerJar; // the compile checker, which compiles the program on java
    QString sourceFile; // the saved source, an absolute path
    QString runTarget;  // the main class with its package: "Main", "school.Main"
    QList<TestCase> tests;
    ProgramRun::Limits limits;
    bool exact = false; // compare bytes, not words, when comparison is Words
    ComparisonRule comparison;
    // The task's checker source (absolute); when set it judges every answer instead of the
    // comparison.
    QString checkerSource;
    // Under bwrap where it works: Contain for the pupil's own program, Confine for another's.
    Sandbox::Level sandbox = Sandbox::Level::None;
    InputWay input = InputWay::Either;
};

// How the job's answers are compared: its comparison, or exact when it says so.
ComparisonRule EffectiveComparison(const JudgeJob& job);

// The java command line that runs the job's program from the class folder: UTF-8 throughout,
// the heap capped at the memory limit.
QStringList RunArguments(const JudgeJob& job, const QString& classFolder);

// The verdict of one run on one test; expected is the test's answer ('' when it has none).
// With a checker a run that reached its answer is left Running: the checker judges it.
TestResult JudgeRun(const RunOutcome& outcome, const JudgeJob& job, const TestCase& test,
                    const QByteArray& expected);

// The result of every test of a program that could not be compiled: the compiler's error rows,
// or why it could not compile at all (failure).
TestResult CompileFailure(const QList<Diagnostic>& diagnostics, const QString& failure);
// The same for every test when the task's own checker does not compile: the teacher's fault.
TestResult CheckerCompileFailure(const QString& checkerSource, const QList<Diagnostic>& diagnostics,
                                 const QString& failure);

// Checks a program on its tests: compiles it once into a temporary folder, then runs the
// tests one after another, each in its own fresh folder. A temporary folder that cannot be
// used gives every test "Не удалось запустить" saying so, and nothing runs. Never blocks; every
// step is a signal. Destroying it stops it, and no program it started outlives it.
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
    // The task's checker ran without the sandbox (bwrap does not work here); once a check.
    void checkerUnconfined();
    void finished();

private:
    void onCompiled(bool ok, const QList<Diagnostic>& diagnostics, const QString& failure);
    void runTest(int index);
    // Gets test index's run ready ahead in its ProgramRun.
    void prepareTest(int index);
    ProgramRun& runOf(int index) { return m_runs[index % 2]; }
    void onRunDone(const RunOutcome& outcome);
    void onCheckerCompiled(bool ok, const QList<Diagnostic>& diagnostics, QString failure);
    void onCheckerDone(const RunOutcome& outcome);
    // The verdict of the current test is made: the task's checker has its say, or the next test.
    void judged(const TestResult& result);
    void failAll(const TestResult& result);
    void end();

    SolutionCompiler m_compiler;
    // Test i runs in m_runs[i % 2] while the other gets test i + 1 ready.
    ProgramRun m_runs[2];
    std::unique_ptr<QTemporaryDir> m_classes;
    // The checker's class files, and the files it reads for the test being judged.
    std::unique_ptr<QTemporaryDir> m_checkerClasses, m_jury;
    bool m_checkerToldUnconfined = false;
    ProgramRun m_checkerRun;
    TestResult m_judged;
    std::optional<JuryRun::Files> m_laid; // the files the checker reads, when they could be laid
    bool m_compilingChecker = false;
    JudgeJob m_job;
    int m_current = -1;
    QThread* m_judging = nullptr; // the verdict of the current test being made
    bool m_running = false;
};
