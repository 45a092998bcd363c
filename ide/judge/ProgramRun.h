#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QProcess>
#include <QTimer>
#include <memory>

class QTemporaryDir;

// How one run of the pupil's program ended.
struct RunOutcome {
    bool started = false;
    bool timedOut = false;
    bool outputExceeded = false;
    int exitCode = 0; // -1 when a signal ended it
    QByteArray standardOutput;
    QByteArray standardError; // its last part when there was much
    QByteArray outputFile;    // output.txt as the program left it
    bool wroteOutputFile = false;
    qint64 timeMs = 0;
    qint64 prepareUs = 0, programUs = 0, cleanUpUs = 0;
};

// Runs the program once on one input, in a fresh temporary working folder holding the input as
// input.txt, with the same bytes on standard input. The program and everything it starts form
// their own process group, which is killed as a whole at the time limit, when the output grows
// past its limit, on stop() and in every case once the program has ended, so nothing it
// started lives on. Never blocks: done() arrives through the event loop.
class ProgramRun : public QObject {
    Q_OBJECT
public:
    struct Limits {
        int timeMs = 2000;
        qint64 outputBytes = 64LL * 1024 * 1024;
    };

    explicit ProgramRun(QObject* parent = nullptr);
    ~ProgramRun() override;

    void start(const QString& program, const QStringList& arguments, const QString& inputFile,
               const Limits& limits);
    // Kills the program and all it started at once; done() is not sent.
    void stop();
    bool isRunning() const { return m_process != nullptr; }

signals:
    void done(const RunOutcome& outcome);

private:
    void readOutput();
    void finish();
    void killGroup();
    void endWithin(bool timedOut, bool outputExceeded);

    std::unique_ptr<QProcess> m_process;
    std::unique_ptr<QTemporaryDir> m_folder;
    QTimer m_timer;
    QElapsedTimer m_clock;
    Limits m_limits;
    RunOutcome m_outcome;
    qint64 m_pid = 0;
};
