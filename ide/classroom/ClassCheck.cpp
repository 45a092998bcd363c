#include "classroom/ClassCheck.h"

#include "app/ClassNames.h"
#include "app/CommandError.h"
#include "app/TempFolders.h"
#include "app/TextFiles.h"
#include "check/Diagnostic.h"
#include "classroom/ClassroomTexts.h"
#include "judge/JuryRun.h"
#include "judge/PublicClass.h"
#include "judge/TaskChecker.h"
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
                      const QString& checkerJar, QStringList* messages) {
    const TaskFolder task = TaskFolders::Read(taskFolder);
    if (messages)
        *messages = task.messages;
    ClassJob job;
    job.java = java;
    job.checkerJar = checkerJar;
    job.taskFolder = task.folder;
    job.solutionName = task.settings.solution;
    job.tests = TestDiscovery::discover(TestDiscovery::testsFolderOf(task.folder));
    job.limits.timeMs = task.settings.timeMs;
    job.limits.memoryMb = task.settings.memoryMb;
    job.exact = task.settings.exact;
    job.comparison = task.settings.comparison;
    job.checkerSource = task.checkerPath();
    job.inputFile = task.settings.inputFile;
    job.groups = task.settings.groups;
    job.pupils = ClassWork::Find(workFolder, task.settings.solution,
                                 QFileInfo(task.reportPath()).fileName());
    job.workers = std::clamp(std::min(QThread::idealThreadCount(), kMostWorkers), 1,
                             std::max(1, int(job.pupils.size())));
    return job;
}

bool CheckerUncaged(const ClassJob& job) {
    return !job.checkerSource.isEmpty() && !Sandbox::Works();
}

// A pupil's compiled program while its tests are run.
struct ClassCheck::Pupil {
    std::unique_ptr<QTemporaryDir> source, classes;
    JudgeJob job;
    int left = 0; // tests not finished yet
};

struct ClassCheck::Worker {
    SolutionCompiler compiler;
    ProgramRun run;
    // The task's checker on the test just run, and the files it reads, laid out in a folder
    // of the worker's.
    ProgramRun checkerRun;
    std::unique_ptr<QTemporaryDir> jury;
    TestResult judging;
    int pupil = -1, test = -1; // what it works on; -1 when idle
};

ClassCheck::ClassCheck(QObject* parent) : QObject(parent) {
    connect(&m_checkerCompiler, &SolutionCompiler::finished, this, &ClassCheck::onCheckerCompiled);
}

ClassCheck::~ClassCheck() {
    // Its window may be going too: nobody is told of this stop.
    blockSignals(true);
    stop();
}

void ClassCheck::start(const ClassJob& job) {
    stop();
    m_job = job;
    m_results.clear();
    m_pupils.clear();
    m_waiting.clear();
    for (const PupilWork& work : job.pupils) {
        PupilResult result;
        result.work = work;
        result.hasReport =
            ClassWork::ReportResult(work.reportFile, &result.reportPassed, &result.reportTotal);
        m_results << result;
        m_pupils.push_back(std::make_unique<Pupil>());
    }
    m_nextPupil = 0;
    m_done = 0;
    m_running = true;
    m_failure.clear();
    m_checkerCalls = m_checkerFailures = 0;
    m_workers.clear();
    for (int i = 0; i < std::max(1, job.workers); ++i) {
        m_workers.push_back(std::make_unique<Worker>());
        Worker& worker = *m_workers.back();
        connect(
            &worker.compiler, &SolutionCompiler::finished, this,
            [this, &worker](bool ok, const QList<Diagnostic>& diagnostics, const QString& failure) {
                onCompiled(worker, ok, diagnostics, failure);
            });
        connect(&worker.run, &ProgramRun::done, this,
                [this, &worker](const RunOutcome& outcome) { onRunDone(worker, outcome); });
        connect(&worker.checkerRun, &ProgramRun::done, this, [this, &worker](const RunOutcome& o) {
            if (!m_running || worker.pupil < 0)
                return;
            TestResult result = worker.judging;
            TaskChecker::Judge(o, result);
            ++m_checkerCalls;
            m_checkerFailures += result.verdict == Verdict::CheckerError;
            judged(worker, result);
        });
    }
    if (m_job.pupils.isEmpty()) {
        m_running = false;
        QMetaObject::invokeMethod(this, &ClassCheck::finished, Qt::QueuedConnection);
        return;
    }
    // A temporary folder that cannot be used would make every pupil's work fail to compile.
    if (const QString unusable = TempFolders::Unusable(); !unusable.isEmpty()) {
        m_running = false;
        m_failure = unusable;
        QMetaObject::invokeMethod(this, &ClassCheck::finished, Qt::QueuedConnection);
        return;
    }
    if (!m_job.checkerSource.isEmpty()) {
        // Once for the class: its class files serve every pupil's tests.
        m_checkerClasses =
            std::make_unique<QTemporaryDir>(TempFolders::Template(QStringLiteral("checker")));
        Sandbox::OpenToNobody(m_checkerClasses->path());
        m_checkerCompiler.compile(m_job.java, m_job.checkerJar, m_job.checkerSource,
                                  m_checkerClasses->path());
        return;
    }
    wakeIdle();
}

void ClassCheck::onCheckerCompiled(bool ok, const QList<Diagnostic>& diagnostics,
                                   const QString& failure) {
    if (!m_running)
        return;
    const bool brought =
        ok && TaskChecker::BringFiles(m_job.checkerSource, m_checkerClasses->path());
    if (brought) {
        wakeIdle();
        return;
    }
    // The teacher's fault, found before any pupil's program ran: no pupil gets a verdict.
    QString first = ok ? QString::fromUtf8(ClassroomTexts::kCheckerFilesNotCopied) : failure;
    for (const Diagnostic& d : diagnostics)
        if (first.isEmpty() && d.isError())
            first = diagnosticRowText(d);
    fail(QString::fromUtf8(ClassroomTexts::kCheckerNotCompiled)
             .arg(QFileInfo(m_job.checkerSource).fileName(), first));
}

void ClassCheck::fail(const QString& why) {
    m_failure = why;
    stop();
}

void ClassCheck::wakeIdle() {
    for (const auto& worker : m_workers)
        if (worker->pupil < 0)
            next(*worker);
}

void ClassCheck::next(Worker& worker) {
    worker.pupil = worker.test = -1;
    if (!m_running)
        return;
    if (!m_waiting.isEmpty()) {
        const auto [pupil, test] = m_waiting.takeFirst();
        worker.pupil = pupil;
        worker.test = test;
        const Pupil& p = *m_pupils[pupil];
        worker.run.setSandbox(
            {Sandbox::Level::Confine, {p.classes->path(), Sandbox::JdkHomeOf(m_job.java)}});
        worker.run.setInputInFolder(m_job.inputFile);
        worker.run.start(m_job.java, RunArguments(p.job, p.classes->path()),
                         m_job.tests[test].inputPath, m_job.limits);
    } else if (m_nextPupil < m_job.pupils.size()) {
        compile(worker, m_nextPupil++);
    }
}

void ClassCheck::compile(Worker& worker, int pupil) {
    worker.pupil = pupil;
    const PupilWork& work = m_job.pupils[pupil];
    Pupil& p = *m_pupils[pupil];
    m_results[pupil].results = QList<TestResult>(m_job.tests.size());
    emit pupilStarted(pupil);
    p.source = std::make_unique<QTemporaryDir>(TempFolders::Template(QStringLiteral("pupil")));
    p.classes = std::make_unique<QTemporaryDir>(TempFolders::Template(QStringLiteral("classes")));
    Sandbox::OpenToNobody(p.classes->path());
    // A pupil's work comes from outside: only a regular file is read, never a pipe that would
    // hold the window.
    QByteArray text;
    bool read = false;
    if (!work.sourceFile.isEmpty()) {
        try {
            text = TextFiles::readBytes(work.sourceFile);
            read = true;
        } catch (const CommandError&) {
        }
    }
    // As judges do: under the name of its public class, whatever the pupil named the file.
    const QString copy = p.source->filePath(SolutionFileName(text, m_job.solutionName));
    QFile target(copy);
    if (!read || !p.source->isValid() || !p.classes->isValid() ||
        !target.open(QIODevice::WriteOnly) || target.write(text) != text.size() ||
        !target.flush()) {
        TestResult none;
        none.verdict = Verdict::CompileError;
        none.detail = QString::fromUtf8(ClassroomTexts::kNoSolution).arg(m_job.solutionName);
        m_results[pupil].results.fill(none);
        // On the worker's compiler, so that a worker gone meanwhile (a new start) gets no call.
        QMetaObject::invokeMethod(
            &worker.compiler,
            [this, &worker, pupil] {
                finishPupil(pupil);
                next(worker);
            },
            Qt::QueuedConnection);
        return;
    }
    target.close();
    p.job.java = m_job.java;
    p.job.sourceFile = copy;
    p.job.runTarget = DeriveProgramNames(copy, QString::fromUtf8(text)).RunTarget();
    p.job.limits = m_job.limits;
    p.job.exact = m_job.exact;
    p.job.comparison = m_job.comparison;
    p.job.checkerSource = m_job.checkerSource;
    p.job.input = m_job.inputFile ? InputWay::File : InputWay::Standard;
    p.left = int(m_job.tests.size());
    worker.compiler.compile(m_job.java, m_job.checkerJar, copy, p.classes->path());
}

void ClassCheck::onCompiled(Worker& worker, bool ok, const QList<Diagnostic>& diagnostics,
                            const QString& failure) {
    const int pupil = worker.pupil;
    if (!m_running || pupil < 0)
        return;
    if (ok) {
        for (int test = 0; test < m_job.tests.size(); ++test)
            m_waiting.append({pupil, test});
        next(worker);
        wakeIdle();
        return;
    }
    m_results[pupil].results.fill(CompileFailure(diagnostics, failure));
    finishPupil(pupil);
    next(worker);
}

void ClassCheck::onRunDone(Worker& worker, const RunOutcome& outcome) {
    const int pupil = worker.pupil, test = worker.test;
    if (!m_running || pupil < 0 || test < 0)
        return;
    const TestCase& testCase = m_job.tests[test];
    QByteArray expected;
    try {
        // With the task's checker the answer is the checker's to read.
        if (!testCase.answerPath.isEmpty() && m_job.checkerSource.isEmpty())
            expected = TextFiles::readBytes(testCase.answerPath);
    } catch (const CommandError&) {
        // a missing or unreadable answer compares as an empty one, as in the tests window
    }
    const TestResult result = JudgeRun(outcome, m_pupils[pupil]->job, testCase, expected);
    if (result.verdict != Verdict::Running) {
        judged(worker, result);
        return;
    }
    // The task's checker decides, caged like the pupil's program: it comes from outside too.
    if (!worker.jury) {
        worker.jury =
            std::make_unique<QTemporaryDir>(TempFolders::Template(QStringLiteral("jury")));
        JuryRun::PrepareFolder(worker.jury->path());
    }
    worker.judging = result;
    if (!TaskChecker::Start(worker.checkerRun, m_job.java, m_checkerClasses->path(),
                            m_job.checkerSource, testCase, result.received,
                            worker.jury->isValid() ? worker.jury->path() : QString())) {
        TestResult failed = result;
        TaskChecker::Judge(RunOutcome(), failed);
        ++m_checkerCalls;
        ++m_checkerFailures;
        judged(worker, failed);
    }
}

void ClassCheck::judged(Worker& worker, const TestResult& result) {
    const int pupil = worker.pupil, test = worker.test;
    m_results[pupil].results[test] = result;
    if (--m_pupils[pupil]->left == 0)
        finishPupil(pupil);
    if (m_running)
        next(worker);
}

void ClassCheck::finishPupil(int pupil) {
    if (!m_running)
        return;
    PupilResult& result = m_results[pupil];
    result.checked = true;
    result.passed = 0;
    result.longestMs = 0;
    result.points = TestGroups::Score(m_job.groups, m_job.tests, result.results).points;
    for (const TestResult& r : std::as_const(result.results)) {
        result.passed += r.verdict == Verdict::Ok;
        if (ProgramRan(r.verdict)) {
            result.longestMs = std::max(result.longestMs, r.timeMs);
            result.sandboxed &= r.sandboxed;
        }
    }
    m_pupils[pupil] = std::make_unique<Pupil>(); // its folders go
    ++m_done;
    emit pupilFinished(pupil, result);
    if (m_done == m_job.pupils.size()) {
        m_running = false;
        emit finished();
    }
}

void ClassCheck::stop() {
    if (!m_running)
        return;
    m_running = false;
    m_waiting.clear();
    m_checkerCompiler.stop();
    for (const auto& worker : m_workers) {
        worker->compiler.stop();
        worker->run.stop();
        worker->checkerRun.stop();
        worker->pupil = worker->test = -1;
    }
    for (auto& pupil : m_pupils)
        pupil = std::make_unique<Pupil>();
    emit finished();
}
