#pragma once

#include "check/Diagnostic.h"
#include "debug/StepperClient.h"
#include "judge/SolutionCompiler.h"

#include <QObject>
#include <QTemporaryDir>
#include <memory>

struct Environment;

inline constexpr char kStepperJarName[] = "ombrel-stepper.jar";
// The stepper beside the editor.
QString StepperJar(const Environment& env);

struct DebugJob {
    QString java;       // the pupil's Java
    QString checkerJar; // compiles the program, with -g
    QString stepperJar;
    QString sourceFile; // saved, absolute
    QString runTarget;  // the main class with its package
    QList<int> marks;   // stop marks in the source file
};

// One step-by-step run: the saved source is compiled by the warm checker into a temporary
// folder of ours (never beside the source), then run by the stepper in the source's folder.
// The folder goes when the run ends, however it ends.
class DebugRun : public QObject {
    Q_OBJECT
public:
    explicit DebugRun(QObject* parent = nullptr);
    ~DebugRun() override;

    // Compiles on this checker from now on instead of an own one.
    void useChecker(CheckerClient& shared) { m_compiler.useChecker(shared); }
    void start(const DebugJob& job);
    // Ends the run at once: compile, stepper and program; ended() follows.
    void stop();
    bool active() const { return m_active; }
    // The start request of the run, once the program compiled; 0 before.
    int startId() const { return m_startId; }
    StepperClient& stepper() { return m_stepper; }
    // The folder of the class files while a run or a spare lasts; '' otherwise.
    QString classFolder() const { return m_classes ? m_classes->path() : QString(); }

    // Gets the next run of this job ready while no run lasts: the stepper's JVM and the
    // program's, held before the program's first class, and the empty class folder, so that
    // start() only compiles and lets the program go. spareReady() says when it waits. A start
    // with another program, folder, Java or stepper drops it and launches anew.
    void prepareSpare(const DebugJob& job);
    // Ends the spare: nothing of it is left.
    void dropSpare();
    bool hasSpare() const { return m_spare; }

signals:
    void compileFailed(const QList<Diagnostic>& diagnostics, const QString& failure);
    void received(const StepperMessage& message);
    void unavailable(const QString& reason);
    // The run is over and nothing of it is left; exitCode is -1 when it did not end by itself.
    void ended(int exitCode);
    void spareReady();

private:
    void onCompiled(bool ok, const QList<Diagnostic>& diagnostics, const QString& failure);
    void onReceived(const StepperMessage& message);
    void finish(int exitCode);
    bool spareFits(const DebugJob& job) const;
    void launchFor(const DebugJob& job);

    SolutionCompiler m_compiler;
    StepperClient m_stepper;
    std::unique_ptr<QTemporaryDir> m_classes;
    DebugJob m_job;
    DebugJob m_launched; // what the stepper's waiting program was launched for
    int m_startId = 0;
    int m_runNumber = 0; // tells a late failure of an earlier run from the current one
    bool m_active = false;
    bool m_spare = false; // a launched stepper and program wait for the next start
};
