#include "debug/StepperClient.h"

#include "app/JvmLaunch.h"
#include "debug/DebugTexts.h"
#include "judge/ProcessTree.h"
#include "judge/RunMark.h"

namespace {
QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}
} // namespace

QStringList StepperArguments(const QString& jarPath) {
    // The stepper mostly waits for the pupil; the client compiler and one GC thread keep it
    // small, and the cap keeps it from growing toward a quarter of the machine.
    QStringList arguments{QStringLiteral("-Xshare:auto"), QStringLiteral("-XX:TieredStopAtLevel=1"),
                          QStringLiteral("-XX:+UseSerialGC"), QStringLiteral("-Xms16m"),
                          QStringLiteral("-Xmx128m")};
    arguments << JvmLaunch::CommonOptions() << QStringLiteral("-jar") << jarPath;
    return arguments;
}

StepperClient::StepperClient(QObject* parent) : QObject(parent) {
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    // The JVM's own complaints are not part of the protocol; nobody reads them.
    m_process.setStandardErrorFile(QProcess::nullDevice());
    connect(&m_process, &QProcess::readyReadStandardOutput, this, &StepperClient::onOutput);
    connect(&m_process, &QProcess::finished, this, &StepperClient::onFinished);
    connect(&m_process, &QProcess::errorOccurred, this, &StepperClient::onError);
}

StepperClient::~StepperClient() {
    stop();
}

void StepperClient::setCommand(const QString& program, const QStringList& arguments) {
    m_program = program;
    m_arguments = arguments;
}

bool StepperClient::prepare() {
    return prepareWith({});
}

bool StepperClient::prepareWith(const QStringList& extra) {
    if (m_unused && running())
        return true;
    stop();
    m_reader.reset();
    // A process group of its own, so that stopping it takes the pupil's program along; death
    // with the editor, even when the editor is killed outright; a UTF-8 locale whatever the
    // editor's own, so that file names with Cyrillic letters reach the JVMs intact; the mark.
    m_mark = RunMark::Next();
    JvmLaunch::Prepare(m_process, RunMark::Environment(m_mark));
    m_process.start(m_program, m_arguments + extra);
    // Only the fork is waited for, never the JVM's start-up; a missing program fails here.
    if (!m_process.waitForStarted(-1))
        return false;
    m_startTime = ProcessTree::StartTimeOf(m_process.processId());
    m_unused = true;
    return true;
}

bool StepperClient::launch(const StepperLaunch& launch) {
    // A new stepper starts the program's JVM first thing, from its command line, while its own
    // JVM still loads the debugging interface; the request then finds it on its way.
    if (!prepareWith(
            {QStringLiteral("--launch"), launch.classPath, launch.mainClass, launch.workDir}))
        return false;
    m_launchId = send(
        "launch", {launch.classPath.toUtf8(), launch.mainClass.toUtf8(), launch.workDir.toUtf8()});
    return true;
}

int StepperClient::start(const StepperLaunch& launch, const QList<QPair<QString, int>>& marks) {
    if (!prepare())
        return 0;
    m_unused = false;
    for (const auto& [source, line] : marks)
        send("break", {source.toUtf8(), QByteArray::number(line)});
    m_startId = send("start", {launch.classPath.toUtf8(), launch.mainClass.toUtf8(),
                               launch.workDir.toUtf8(), launch.classDir.toUtf8()});
    return m_startId;
}

int StepperClient::send(const QByteArray& verb, const QList<QByteArray>& fields) {
    const int id = ++m_lastId;
    if (running())
        m_process.write(EncodeStepperRequest(verb, id, fields));
    return id;
}

void StepperClient::stop() {
    m_startId = 0;
    m_launchId = 0;
    m_unused = false;
    m_stopping = true;
    killRun();
    m_stopping = false;
}

void StepperClient::killRun() {
    if (running()) {
        const QList<ProcessTree::Member> tree = ProcessTree::Measure(m_process.processId()).members;
        JvmLaunch::KillGroup(m_process);
        ProcessTree::Kill(tree);
    }
    // Also after the stepper ended by itself: what the program left carries the mark.
    if (!m_mark.isEmpty() && m_startTime > 0)
        ProcessTree::Kill(ProcessTree::Marked(RunMark::kVariable, m_mark, m_startTime));
    m_mark.clear();
}

void StepperClient::onOutput() {
    for (const StepperMessage& m : m_reader.feed(m_process.readAllStandardOutput())) {
        if (m.id == m_launchId && m.id != 0) {
            // A launch that failed is tried again, and said, by the start.
            if (m.kind == StepperMessage::Kind::Done)
                emit launched();
            continue;
        }
        if (m.kind == StepperMessage::Kind::Fail && m.id == 0) {
            // Said at start instead of answering: this Java has no debugging interface.
            fail(text(DebugTexts::kNoJdi));
            return;
        }
        if (m.kind == StepperMessage::Kind::Fail && m.id == m_startId) {
            fail(text(DebugTexts::kCannotLaunch).arg(m.detail.isEmpty() ? m.reason : m.detail));
            return;
        }
        emit received(m);
        if (m.kind == StepperMessage::Kind::Exit && m.id == m_startId) {
            // The program is over: the stepper goes too, so nothing of the run stays.
            stop();
            return;
        }
    }
}

void StepperClient::onFinished() {
    if (m_stopping)
        return;
    killRun();
    fail(text(DebugTexts::kStepperDied).arg(JvmLaunch::HowItEnded(m_process)));
}

void StepperClient::onError(QProcess::ProcessError error) {
    if (error == QProcess::FailedToStart)
        fail(text(DebugTexts::kNoJava).arg(m_program));
}

void StepperClient::fail(const QString& reason) {
    if (running() && !m_stopping)
        stop();
    m_startId = 0;
    emit unavailable(reason);
}
