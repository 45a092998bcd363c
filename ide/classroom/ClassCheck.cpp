#include "classroom/ClassCheck.h"

#include "app/ClassNames.h"
#include "app/TempFolders.h"
#include "classroom/ClassroomTexts.h"
#include "task/TaskFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>

namespace {
constexpr int kMostWorkers = 8;
}

bool PupilResult::reportDiffers() const {
    return checked && hasReport && (reportPassed != passed || reportTotal != results.size());
}

ClassJob MakeClassJob(const QString& taskFolder, const QString& workFolder, const QString& java,
                      const QString& checkerJar) {
    const TaskFolder task = TaskFolders::Read(taskFolder);
    ClassJob job;
    job.java = java;
    job.checkerJar = checkerJar;
    job.taskFolder = task.folder;
    job.solutionName = task.settings.solution;
    job.tests = TestDiscovery::discover(TestDiscovery::testsFolderOf(task.folder));
    job.limits.timeMs = task.settings.timeMs;
    job.limits.memoryMb = task.settings.memoryMb;
    job.exact = task.settings.exact;
    job.pupils = ClassWork::Find(workFolder, task.settings.solution,
                                 QFileInfo(task.reportPath()).fileName());
    job.workers = std::clamp(std::min(QThread::idealThreadCount(), kMostWorkers), 1,
                             std::max(1, int(job.pupils.size())));
    return job;
}

// One pupil at a time, on a runner whose checker stays warm from pupil to pupil.
struct ClassCheck::Worker {
    TestRunner runner;
    std::unique_ptr<QTemporaryDir> folder;
    int pupil = -1;
    QList<TestResult> results;
};

ClassCheck::ClassCheck(QObject* parent) : QObject(parent) {}

ClassCheck::~ClassCheck() {
    // Its window may be going too: nobody is told of this stop.
    blockSignals(true);
    stop();
}

void ClassCheck::start(const ClassJob& job) {
    stop();
    m_job = job;
    m_results.clear();
    for (const PupilWork& work : job.pupils) {
        PupilResult result;
        result.work = work;
        result.hasReport =
            ClassWork::ReportResult(work.reportFile, &result.reportPassed, &result.reportTotal);
        m_results << result;
    }
    m_nextPupil = 0;
    m_done = 0;
    m_running = true;
    m_workers.clear();
    for (int i = 0; i < std::max(1, job.workers); ++i) {
        m_workers.push_back(std::make_unique<Worker>());
        Worker& worker = *m_workers.back();
        connect(&worker.runner, &TestRunner::testFinished, this,
                [&worker](int test, const TestResult& r) {
                    if (test >= 0 && test < worker.results.size())
                        worker.results[test] = r;
                });
        connect(&worker.runner, &TestRunner::finished, this,
                [this, &worker] { onPupilDone(worker); });
    }
    if (m_job.pupils.isEmpty()) {
        m_running = false;
        QMetaObject::invokeMethod(this, &ClassCheck::finished, Qt::QueuedConnection);
        return;
    }
    for (const auto& worker : m_workers)
        next(*worker);
}

void ClassCheck::next(Worker& worker) {
    worker.pupil = -1;
    if (!m_running || m_nextPupil >= m_job.pupils.size())
        return;
    worker.pupil = m_nextPupil++;
    const PupilWork& work = m_job.pupils[worker.pupil];
    worker.results = QList<TestResult>(m_job.tests.size());
    emit pupilStarted(worker.pupil);
    QFile source(work.sourceFile);
    worker.folder = std::make_unique<QTemporaryDir>(TempFolders::Template(QStringLiteral("pupil")));
    const QString copy = worker.folder->filePath(m_job.solutionName);
    QFile target(copy);
    QByteArray text;
    if (work.sourceFile.isEmpty() || !source.open(QIODevice::ReadOnly) ||
        !worker.folder->isValid() || !target.open(QIODevice::WriteOnly) ||
        target.write(text = source.readAll()) != text.size() || !target.flush()) {
        TestResult none;
        none.verdict = Verdict::CompileError;
        none.detail = QString::fromUtf8(ClassroomTexts::kNoSolution).arg(m_job.solutionName);
        worker.results.fill(none);
        // On the worker's runner, so that a worker gone meanwhile (a new start) gets no call.
        QMetaObject::invokeMethod(
            &worker.runner, [this, &worker] { onPupilDone(worker); }, Qt::QueuedConnection);
        return;
    }
    target.close();
    JudgeJob job;
    job.java = m_job.java;
    job.checkerJar = m_job.checkerJar;
    job.sourceFile = copy;
    job.runTarget = DeriveProgramNames(copy, QString::fromUtf8(text)).RunTarget();
    job.tests = m_job.tests;
    job.limits = m_job.limits;
    job.exact = m_job.exact;
    job.sandbox = Sandbox::Level::Confine;
    worker.runner.start(job);
}

void ClassCheck::onPupilDone(Worker& worker) {
    if (!m_running || worker.pupil < 0)
        return;
    PupilResult& result = m_results[worker.pupil];
    result.results = worker.results;
    result.checked = true;
    result.passed = 0;
    result.longestMs = 0;
    for (const TestResult& r : std::as_const(result.results)) {
        result.passed += r.verdict == Verdict::Ok;
        if (ProgramRan(r.verdict)) {
            result.longestMs = std::max(result.longestMs, r.timeMs);
            result.sandboxed &= r.sandboxed;
        }
    }
    worker.folder.reset();
    const int pupil = worker.pupil;
    ++m_done;
    emit pupilFinished(pupil, result);
    if (m_done == m_job.pupils.size()) {
        m_running = false;
        emit finished();
        return;
    }
    next(worker);
}

void ClassCheck::stop() {
    if (!m_running)
        return;
    m_running = false;
    for (const auto& worker : m_workers) {
        worker->runner.stop();
        worker->folder.reset();
        worker->pupil = -1;
    }
    emit finished();
}
