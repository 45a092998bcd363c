#include "run/ProcessObject.h"
#include "app/CommandError.h"
#include "run/BuildTexts.h"
#include "run/CommandWords.h"
#include "run/TerminalLaunch.h"

#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>

#include <unistd.h>

namespace {

// A name that exists as a file is a path (relative ones from the current folder); anything
// else is looked up on PATH. The result is absolute so QProcess does no search of its own.
QString executablePath(const QString& name) {
    if (QFileInfo::exists(name))
        return QFileInfo(name).absoluteFilePath();
    const QString found = QStandardPaths::findExecutable(name);
    if (found.isEmpty())
        throw CommandError(QString::fromUtf8(BuildTexts::kProgramNotFound).arg(name));
    return found;
}

CommandError startFailure(const QString& program) {
    return CommandError(QString::fromUtf8(BuildTexts::kCannotStart).arg(program));
}

} // namespace

// Only a reference to the detector is kept, so the detector has to outlive this object; Processes
// declares it first, so it is destroyed last.
ProcessObject::ProcessObject(ProcessOptions options, TerminalDetector& detector)
    : m_options(options), m_detector(detector) {}

void ProcessObject::setProgram(const QString& program, const QStringList& arguments) {
    m_words = QStringList{program} + arguments;
}

void ProcessObject::setCommandText(const QString& text) {
    m_words = CommandWords(text);
}

QStringList ProcessObject::argumentVector() const {
    if (!m_options.testFlag(ProcessOption::NewConsole))
        return m_words;
    const QString terminal =
        m_terminalProgram.isEmpty() ? m_detector.terminal() : m_terminalProgram;
    return TerminalLaunch(terminal, m_words);
}

QString ProcessObject::configure(QProcess& process) const {
    const QStringList words = argumentVector();
    // value(0) yields an empty name for an empty list, where indexing would be out of range.
    const QString name = words.value(0);
    process.setProgram(executablePath(name));
    process.setArguments(words.mid(1));
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    if (!m_options.testFlag(ProcessOption::Pipes)) {
        process.setProcessChannelMode(QProcess::ForwardedChannels);
    } else if (m_options.testFlag(ProcessOption::MergeStderr)) {
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
    } else {
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.setStandardOutputFile(QProcess::nullDevice());
    }
    return name;
}

void ProcessObject::start() {
    QProcess process;
    const QString name = configure(process);
    // A detached start forks twice, so the child is adopted away from the editor.
    if (!process.startDetached())
        throw startFailure(name);
}

int ProcessObject::startAndWait() {
    QProcess process;
    const QString name = configure(process);
    process.start();
    if (!process.waitForStarted(-1))
        throw startFailure(name);
    // With NewConsole the process waited for is the terminal emulator, so the exit code below is
    // the one the emulator returns.
    process.waitForFinished(-1);
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

QProcess* ProcessObject::startAttached(QObject* owner, std::function<void(int)> finished) {
    auto* process = new QProcess(owner);
    const QString name = configure(*process);
    // A group of its own, so a stop reaches what the child started beside it too.
    process->setChildProcessModifier([] { ::setpgid(0, 0); });
    process->start();
    // Starting is a fork and an exec: bounded, and the failure is said at once.
    if (!process->waitForStarted(10000)) {
        delete process;
        throw startFailure(name);
    }
    // An owner going kills the child in the process's destructor, which still says it
    // finished: nothing of the owner's may then be called.
    const QPointer<QObject> alive(owner);
    QObject::connect(process, &QProcess::finished, process,
                     [process, finished, alive](int code, QProcess::ExitStatus status) {
                         if (!alive)
                             return;
                         process->deleteLater();
                         if (finished)
                             finished(status == QProcess::NormalExit ? code : -1);
                     });
    return process;
}
