#include "debug/DebugRun.h"

#include "app/Environment.h"
#include "app/TempFolders.h"
#include "debug/DebugTexts.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>

namespace {
// A Java that cannot be started is said before the compile, in the run's own words; otherwise
// the pupil would read the compile's complaint about a step-by-step run.
bool Startable(const QString& java) {
    if (java.contains('/'))
        return QFileInfo(java).isFile() && QFileInfo(java).isExecutable();
    return !QStandardPaths::findExecutable(java).isEmpty();
}
// The program of the job run from the classes in folder: the code stepped through.
StepperLaunch LaunchOf(const DebugJob& job, const QString& classes) {
    return {classes, job.runTarget, QFileInfo(job.sourceFile).absolutePath(), classes};
}
} // namespace

QString StepperJar(const Environment& env) {
    return env.IdeDir + QLatin1String(kStepperJarName);
}

DebugRun::DebugRun(QObject* parent) : QObject(parent) {
    // The error list checks on slot 0 and the tests compile on slot 1 of the same checker.
    m_compiler.setSlot(2);
    connect(&m_compiler, &SolutionCompiler::finished, this, &DebugRun::onCompiled);
    connect(&m_stepper, &StepperClient::received, this, &DebugRun::onReceived);
    connect(&m_stepper, &StepperClient::unavailable, this, [this](const QString& reason) {
        if (!m_active) {
            // A spare that failed is not the pupil's concern: the next start launches anew.
            dropSpare();
            return;
        }
        emit unavailable(reason);
        finish(-1);
    });
    connect(&m_stepper, &StepperClient::launched, this, [this] {
        if (m_spare)
            emit spareReady();
    });
}

DebugRun::~DebugRun() {
    m_compiler.stop();
    m_stepper.stop();
}

void DebugRun::start(const DebugJob& job) {
    stop();
    m_job = job;
    m_active = true;
    m_startId = 0;
    const int run = ++m_runNumber;
    if (!Startable(job.java)) {
        // Said through the event loop, like every other failure of a run.
        QTimer::singleShot(0, this, [this, run] {
            if (!m_active || m_runNumber != run)
                return;
            emit unavailable(QString::fromUtf8(DebugTexts::kNoJava).arg(m_job.java));
            finish(-1);
        });
        dropSpare();
        return;
    }
    // The stepper's JVM and the program's start while the program compiles: the pupil waits
    // for the longer of the two, not for both; with a spare they are already there.
    if (!spareFits(job))
        launchFor(job);
    m_spare = false;
    m_compiler.compile(job.java, job.checkerJar, job.sourceFile, m_classes->path());
}

void DebugRun::prepareSpare(const DebugJob& job) {
    if (m_active || spareFits(job) || !Startable(job.java))
        return;
    launchFor(job);
    m_spare = true;
}

void DebugRun::dropSpare() {
    if (!m_spare)
        return;
    m_spare = false;
    m_stepper.stop();
    m_classes.reset();
}

bool DebugRun::spareFits(const DebugJob& job) const {
    const auto folder = [](const DebugJob& j) { return QFileInfo(j.sourceFile).absolutePath(); };
    return m_spare && m_stepper.running() && job.java == m_launched.java &&
           job.stepperJar == m_launched.stepperJar && job.runTarget == m_launched.runTarget &&
           folder(job) == folder(m_launched);
}

void DebugRun::launchFor(const DebugJob& job) {
    dropSpare();
    // Marked with the editor's pid, so that a folder left by a killed editor goes at the next
    // start.
    m_classes = std::make_unique<QTemporaryDir>(TempFolders::Template(QStringLiteral("classes")));
    m_launched = job;
    m_stepper.setCommand(job.java, StepperArguments(job.stepperJar));
    m_stepper.launch(LaunchOf(job, m_classes->path()));
}

void DebugRun::onCompiled(bool ok, const QList<Diagnostic>& diagnostics, const QString& failure) {
    if (!m_active)
        return;
    if (!ok) {
        emit compileFailed(diagnostics, failure);
        finish(-1);
        return;
    }
    // The compiler stays for the next run.
    const QString source = QFileInfo(m_job.sourceFile).fileName();
    QList<QPair<QString, int>> marks;
    for (int line : m_job.marks)
        marks << qMakePair(source, line);
    m_startId = m_stepper.start(LaunchOf(m_job, m_classes->path()), marks);
}

void DebugRun::onReceived(const StepperMessage& message) {
    if (!m_active)
        return;
    emit received(message);
    if (message.kind == StepperMessage::Kind::Exit && message.id == m_startId)
        finish(message.exitCode);
}

void DebugRun::stop() {
    if (m_active)
        finish(-1);
}

void DebugRun::finish(int exitCode) {
    m_active = false;
    m_spare = false;
    m_startId = 0;
    m_compiler.stop();
    m_stepper.stop();
    m_classes.reset();
    emit ended(exitCode);
}
