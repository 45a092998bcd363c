#pragma once

#include "debug/StepperProtocol.h"

#include <QObject>
#include <QProcess>
#include <QProcessEnvironment>

// What the stepper needs to run a compiled program.
struct StepperLaunch {
    QString classPath;
    QString mainClass; // with its package: "school.Main"
    QString workDir;   // the source file's folder, so input.txt and output.txt are found
    QString classDir;  // the classes compiled from the pupil's sources: the code stepped through
};

// The stepper's JVM options and jar: a small client-compiler JVM with a capped heap.
QStringList StepperArguments(const QString& jarPath);

// Talks to one stepper for one step-by-step run. Sending never waits: answers and stops come
// back as signals. The stepper and the pupil's program live in a process group of their own
// that stop() kills as a whole; the stepper also dies with the editor (parent-death signal),
// and the program with the stepper. What the program starts that leaves the group (setsid) is
// killed with it: by the run's tree at that moment, and by the run's mark (RunMark) in the
// environment, by which the next editor also finds what a killed editor left.
class StepperClient : public QObject {
    Q_OBJECT
public:
    explicit StepperClient(QObject* parent = nullptr);
    ~StepperClient() override;

    void setCommand(const QString& program, const QStringList& arguments);
    // Starts the stepper's JVM ahead of its run, so that its start-up overlaps other work (the
    // compile); false when it could not be started. A failure of the JVM comes as unavailable().
    bool prepare();
    // Starts the program's JVM for the next start() with the same class path, main class and
    // folder, held before it loads the program's first class: its start-up overlaps the compile,
    // or a pause of the pupil's. launched() says when it waits. Another start() launches anew.
    bool launch(const StepperLaunch& launch);
    // Starts the program with these stop marks ("Main.java", line) set, on the prepared
    // stepper or a new one; returns the start request's number, 0 when the stepper could not be
    // started.
    int start(const StepperLaunch& launch, const QList<QPair<QString, int>>& marks = {});
    // A request to the running stepper; returns its number.
    int send(const QByteArray& verb, const QList<QByteArray>& fields = {});
    // Kills the stepper and the program; nothing of the run is left.
    void stop();

    bool running() const { return m_process.state() != QProcess::NotRunning; }
    qint64 processId() const { return m_process.processId(); }

signals:
    void received(const StepperMessage& message);
    // The stepper could not start or run, or ended on its own: a text for the pupil.
    void unavailable(const QString& reason);
    // The program launched by launch() waits for its start.
    void launched();

private:
    // prepare() with these arguments after the jar, when the stepper is started anew.
    bool prepareWith(const QStringList& extra);
    void onOutput();
    void onFinished();
    void onError(QProcess::ProcessError error);
    void fail(const QString& reason);
    // Kills what carries this stepper's mark, or descends from it, and the stepper's group.
    void killRun();

    QProcess m_process;
    StepperReader m_reader;
    QString m_program;
    QStringList m_arguments;
    QByteArray m_mark;      // of the stepper's run: "" before the first
    qint64 m_startTime = 0; // the stepper's, so the mark's search passes over older ones
    int m_lastId = 0;
    int m_startId = 0;
    int m_launchId = 0;
    bool m_unused = false; // started, and no run started on it yet
    bool m_stopping = false;
};
