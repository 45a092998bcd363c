#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QProcess>
#include <QTimer>
#include <atomic>
#include <memory>

#include "judge/ProcessTree.h"
#include "judge/Sandbox.h"

class QTemporaryDir;

// How one run of the pupil's program ended.
struct RunOutcome {
    bool started = false;
    bool timedOut = false;       // by CPU time, or by wall time for a program that waits
    bool memoryExceeded = false; // the resident size went past the watch
    bool outputExceeded = false;
    int exitCode = 0; // -1 when a signal ended it
    QByteArray standardOutput;
    QByteArray standardError; // its last part when there was much
    QByteArray outputFile;    // output.txt as the program left it
    bool wroteOutputFile = false;
    qint64 timeMs = 0; // CPU time (user + system) of the program and all it started
    qint64 wallMs = 0;
    qint64 peakResidentBytes = 0;
    qint64 prepareUs = 0, programUs = 0, cleanUpUs = 0;
    bool sandboxed = false; // it ran under bwrap as setSandbox asked
};

// Runs the program once on one input, in a fresh temporary working folder, with the input on
// standard input (without a UTF-8 byte-order mark, which a program would read as a character)
// and, where setInputInFolder asks, the same bytes as input.txt in the folder; with no input
// file, standard input is empty. The program and everything it starts form their own
// process group, watched through /proc: it is killed as a whole when its CPU time passes the
// time limit, when it waits past the wall limit, when its resident size passes the memory
// watch, when the output grows past its limit, on stop() and in every case once the program
// has ended; processes that left the group (setsid) are found by a mark in their environment,
// so nothing it started lives on. It dies with the editor too. Never blocks: done() arrives
// through the event loop. The folder is removed when the next run is prepared, at stop() or
// with the object.
class ProgramRun : public QObject {
    Q_OBJECT
public:
    // What one test may use; one set for every test of a task.
    struct Limits {
        int timeMs = 2000;  // CPU time
        int memoryMb = 256; // the Java heap; see residentLimitBytes
        qint64 outputBytes = 64LL * 1024 * 1024;

        // A program that waits (for input that never comes, in sleep) uses no CPU; it is
        // stopped after this much wall time, enough for a JVM starting on a busy machine.
        qint64 wallMs() const { return 3LL * timeMs + 2000; }
        // The JVM's own memory (classes, compiled code, threads: 40-60 MB) comes on top of
        // the heap the program may fill; processes the program starts count too.
        qint64 residentLimitBytes() const { return (qint64(memoryMb) + 128) * 1024 * 1024; }
        bool operator==(const Limits& o) const {
            return timeMs == o.timeMs && memoryMb == o.memoryMb && outputBytes == o.outputBytes;
        }
    };
    // How often the program's CPU time and memory are read.
    static constexpr int kWatchMs = 100;

    explicit ProgramRun(QObject* parent = nullptr);

    // Kills what runs on from the runs of editors that no longer run (killed, they could not
    // clean up): a process that left its run's group and session is no one's child any more,
    // but keeps its run's mark, which names its editor. Returns how many were killed.
    static int KillLeftByStoppedEditors();
    ~ProgramRun() override;

    // The runs that follow go under bwrap at this level where bwrap works here
    // (Sandbox::Works), else as without it; RunOutcome::sandboxed tells which.
    void setSandbox(const Sandbox::Setup& setup) { m_sandbox = setup; }
    // Whether the runs that follow find their input as input.txt in their working folder too
    // (a task whose programs read files); else it is on standard input only. Yes at first.
    void setInputInFolder(bool inFolder) { m_inputInFolder = inFolder; }

    void start(const QString& program, const QStringList& arguments, const QString& inputFile,
               const Limits& limits);
    // Gets the run that start() with the same words will make ready ahead, while another runs:
    // its folder and input, and under bwrap the sandbox itself, made and waiting for the word
    // to start the program (a sandbox takes milliseconds to make). The program's clocks and
    // limits start with start(); another start(), or stop(), drops what was prepared.
    void prepare(const QString& program, const QStringList& arguments, const QString& inputFile,
                 const Limits& limits);
    // Kills the program and all it started at once; done() is not sent.
    void stop();
    bool isRunning() const { return m_process != nullptr; }

signals:
    void done(const RunOutcome& outcome);

private:
    struct InputCopy {
        std::atomic<bool> cancel{false};
        bool ok = false;
    };
    // Copies a test's input as the program reads it: without a leading byte-order mark, from
    // a regular file only; false on a failure or when cancelled.
    static bool CopyInput(const QString& from, const QString& to, const std::atomic<bool>& cancel);
    struct Request {
        QString program;
        QStringList arguments;
        QString inputFile;
        Limits limits;
        Sandbox::Setup sandbox;
        bool inputInFolder = true;
        bool operator==(const Request& o) const {
            return program == o.program && arguments == o.arguments && inputFile == o.inputFile &&
                   inputInFolder == o.inputInFolder && limits == o.limits &&
                   sandbox.level == o.sandbox.level && sandbox.readOnly == o.sandbox.readOnly;
        }
    };
    // Makes the folder and copies the input; then spawn, and go once start() has asked.
    void begin(const Request& request);
    // The input is there: under bwrap the sandbox is made, waiting; without it nothing yet.
    void spawn(const QString& copy);
    // Starts the program (lets the waiting sandbox go) and its clocks.
    void go();
    // The process's folder, input, environment, limits and signals; with a waitFd, kept open
    // in the process for bwrap to wait on.
    void setUpProcess(int waitFd);
    // Takes the started process's number and start time.
    void started();
    void readOutput();
    void finish();
    void killGroup();
    void endWithin(bool timedOut, bool outputExceeded);
    void watch();
    void killEverything();
    // Lets go of what the finished run still holds (m_heldMounts, m_finishedFolder).
    void releaseFinished();

    std::unique_ptr<QProcess> m_process;
    std::shared_ptr<InputCopy> m_copying; // while the input is copied
    // The run's own folder: the copy of the input it reads on standard input, and "work", the
    // program's working folder (a confined program sees only that one).
    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_work;
    bool m_inputInFolder = true;
    QTimer m_timer;
    QElapsedTimer m_clock;
    Limits m_limits;
    Sandbox::Setup m_sandbox;
    RunOutcome m_outcome;
    qint64 m_pid = 0;
    qint64 m_startTime = 0;
    Request m_request;
    QString m_inputCopy;       // input.txt in the run's folder, once copied
    bool m_wanted = false;     // start() asked for this run (else it is only prepared)
    bool m_ready = false;      // the input is there (and the sandbox made, where there is one)
    bool m_going = false;      // the program has been started, its clocks run
    bool m_endedEarly = false; // the process ended before go(): its end is told then
    int m_release = -1;    // the pipe's end whose byte lets the waiting sandbox start the program
    QElapsedTimer m_asked; // since start() asked: the wait for what was not ready
    qint64 m_childrenCpuBefore = 0; // this process's waited-for children's CPU time at start
    qint64 m_watchedAtMs = 0;       // when the CPU time was last read, after the start
    QByteArray m_mark;              // the mark of this run: "<editor pid>-<its start time>-<run>"
    QList<ProcessTree::Member> m_seen;
    // The numbers given out since the program's start: its own processes are among them.
    ProcessTree::PidWindow m_window;
    // What the last run still holds once done() is told: its sandbox's mount namespace
    // (Sandbox::HoldMounts) and its folder. They go at the next run's preparing or at stop(),
    // while another program runs, rather than between this program's end and its verdict:
    // unmounting and removing a folder take milliseconds on a busy machine.
    int m_heldMounts = -1;
    std::unique_ptr<QTemporaryDir> m_finishedFolder;
};
