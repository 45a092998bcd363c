#pragma once

#include <QFlags>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QProcess;
class TerminalDetector;

enum class ProcessOption {
    Pipes = 0x1,       // the child's output goes to a pipe, not to the editor's stdout
    MergeStderr = 0x2, // with Pipes: stderr goes the same way as stdout
    NewConsole = 0x4,  // run inside a terminal emulator window
    NoConsole = 0x8,   // run directly
};
Q_DECLARE_FLAGS(ProcessOptions, ProcessOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(ProcessOptions)

// Starts one external program at a time. The child inherits the current working folder and
// the environment; without Pipes it also inherits the editor's stdin, stdout and stderr.
// Nobody reads piped output, so it is discarded: a chatty child can never block on a full
// pipe, and waiting for it can never deadlock.
class ProcessObject {
public:
    ProcessObject(ProcessOptions options, TerminalDetector& detector);

    // Empty: the detector chooses the terminal emulator for NewConsole.
    void setTerminalProgram(const QString& program) { m_terminalProgram = program; }
    QString terminalProgram() const { return m_terminalProgram; }

    // Passed exactly as given, no shell; replaces whatever an earlier call set.
    void setProgram(const QString& program, const QStringList& arguments);
    // Cut by CommandWords; the first word is the program.
    void setCommandText(const QString& text);

    // The words to run, behind the terminal launch for NewConsole. Throws CommandError when
    // a terminal has to be detected and none is found.
    QStringList argumentVector() const;

    // Starts without waiting: the child is not the editor's, so it may outlive the editor
    // and never becomes its zombie. Throws CommandError when it cannot be started.
    void start();
    // Blocks the calling thread, without processing events, until the child ends; returns
    // its exit code (-1 after a crash). Throws CommandError when it cannot be started.
    int startAndWait();
    // Starts the child as a QProcess of owner's, leading a process group of its own, and
    // returns at once; finished gets its exit code (-1 after a crash or a stop) when it ends,
    // and the process deletes itself then; not when it ends because owner goes.
    // Throws CommandError when it cannot be started.
    QProcess* startAttached(QObject* owner, std::function<void(int)> finished);

    ProcessOptions options() const { return m_options; }

private:
    // Returns the program name as given, for error texts.
    QString configure(QProcess& process) const;

    ProcessOptions m_options;
    TerminalDetector& m_detector;
    QString m_terminalProgram;
    QStringList m_words;
};
