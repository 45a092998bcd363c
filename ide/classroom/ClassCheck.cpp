/*
 * Checks a whole class's work: compiles each pupil's solution, runs it on the task's tests and
 * compares the outcome with the report handed in. MakeClassJob gathers the task and the pupils;
 * start() compares the reports, compiles the task's checker if there is one, and then sets the
 * workers going. A worker does one thing at a time, and every completion signal leads back to
 * next(), which gives it a waiting test or the next pupil to compile. Workers share the queue and
 * the results, so handlers first check m_running and the worker's pupil index: a stop makes late
 * signals harmless.
 */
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
#include "judge/TestSetHash.h"
#include "task/TaskFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>

namespace {
// A worker has one compile or one run going at a time, so this also caps how many of them the
// check has going at once.
constexpr int kMostWorkers = 8;
// A report past this is no report the editor wrote; only its start is read.
constexpr qint64 kMaxReportBytes = 4 * 1024 * 1024;
// What the detail shows of a program's standard error.
constexpr int kErrorLines = 10;
constexpr int kErrorBytes = 4096;

QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Cuts by bytes first, then by lines: at most 4096 bytes and ten lines, the tenth with its
// newline. Text with fewer than ten newlines in those bytes comes back as that whole start, and a
// cut by bytes may fall inside a UTF-8 character.
QByteArray firstLines(const QByteArray& bytes) {
    QByteArray start = bytes.left(kErrorBytes);
    qsizetype end = -1;
    for (int line = 0; line < kErrorLines; ++line)
        if ((end = start.indexOf('\n', end + 1)) < 0)
            return start;
    return start.left(end + 1);
}

// The words of a name, so that "Иванов Пётр" and "пётр иванов" meet.
QStringList words(const QString& name) {
    // Without the Unicode option \w matches ASCII only, and a Russian name would be split away to
    // nothing.
    static const QRegularExpression apart(QStringLiteral("[^\\w]+"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    // Folds ё to е, since people write either. Lower-casing comes first, so the capital letter
    // needs no replacement of its own.
    return name.toLower().replace(QChar(0x451), QChar(0x435)).split(apart, Qt::SkipEmptyParts);
}

// Whether the name a report was written for names the pupil: every word of the pupil's name.
bool names(const QStringList& claimed, const QString& pupil) {
    // The claimed name may hold more words, such as a patronymic, and in any order. An empty name
    // must match nothing, yet all_of is true for an empty list, hence the separate test.
    const QStringList name = words(pupil);
    return !name.isEmpty() &&
           std::all_of(name.begin(), name.end(),
                       [&claimed](const QString& word) { return claimed.contains(word); });
}
} // namespace

// Adds to the reasons CompareReports found the one that needs a finished check: another number of
// passed tests. The numbers are compared only when the report counts as many tests as were run;
// for another total CompareReports has already given a reason.
QStringList PupilResult::reportMismatches() const {
    QStringList reasons = reportReasons;
    if (hasReport && checked && reportPassed != passed && reportTotal == results.size())
        reasons << text(ClassroomTexts::kReportOtherPassed).arg(passed).arg(results.size());
    return reasons;
}

// Work shared with another pupil counts here too, though reportMismatches() does not list it.
// False until the pupil has been checked.
bool PupilResult::reportDiffers() const {
    return checked && hasReport && (!reportMismatches().isEmpty() || !sameWorkAs.isEmpty());
}

// Collects everything the check needs into one value, so that start() reads no task settings
// itself. messages may be null; otherwise it is replaced by what reading the task had to say.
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
    job.limitsText = TaskReport::LimitsText(task);
    job.testsHash = TestSetHash::Of(job.tests);
    job.pupils = ClassWork::Find(workFolder, task.settings.solution,
                                 QFileInfo(task.reportPath()).fileName());
    // No more workers than pupils, but at least one: 16 threads and 30 pupils give 8 workers, 16
    // threads and 3 pupils give 3. The inner max keeps the upper bound from falling below the
    // lower one when there are no pupils, which std::clamp does not allow.
    job.workers = std::clamp(std::min(QThread::idealThreadCount(), kMostWorkers), 1,
                             std::max(1, int(job.pupils.size())));
    return job;
}

// True when the task brings its own checker and the sandbox does not work here, so that the
// checker would run unconfined.
bool CheckerUncaged(const ClassJob& job) {
    return !job.checkerSource.isEmpty() && !Sandbox::Works();
}

// A pupil's compiled program while its tests are run.
struct ClassCheck::Pupil {
    // QTemporaryDir deletes its folder when destroyed, so putting a fresh Pupil in place of a used
    // one is what cleans up the disk.
    std::unique_ptr<QTemporaryDir> source, classes;
    JudgeJob job;
    int left = 0; // tests not finished yet
};

// Held by pointer, because the signal handlers made in start() capture a reference to it: its
// address must not change while m_workers grows.
struct ClassCheck::Worker {
    SolutionCompiler compiler;
    ProgramRun run;
    // The task's checker on the test just run, and the files it reads, laid out in a folder
    // of the worker's.
    ProgramRun checkerRun;
    // Made when the worker first needs the task's checker, then used again for its later tests.
    std::unique_ptr<QTemporaryDir> jury;
    // The result of the pupil's run, parked here while the checker decides its verdict.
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

// Ends a check still running, which emits finished() for it, and then begins anew. Problems found
// here are also told through finished(), with the cause in m_failure, and never by a return value.
void ClassCheck::start(const ClassJob& job) {
    stop();
    m_job = job;
    m_results.clear();
    m_pupils.clear();
    m_waiting.clear();
    for (const PupilWork& work : job.pupils) {
        PupilResult result;
        result.work = work;
        m_results << result;
        m_pupils.push_back(std::make_unique<Pupil>());
    }
    // Must come before any compile: it sets the note by which compile() knows that a solution is
    // too large to read.
    CompareReports(m_job, m_results);
    m_nextPupil = 0;
    m_done = 0;
    m_running = true;
    m_failure.clear();
    m_checkerCalls = m_checkerFailures = 0;
    // Destroys the old workers, and with them their processes and signal connections, so no call
    // from an earlier check can reach the new one.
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
            // A checker that ends after a stop finds its worker idle, and there is no result left
            // to judge.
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
        // Queued, so that the caller hears of the end only after start() has returned.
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

// Works in two passes, because the second compares each pupil with all the others and needs every
// hash in place. A source that cannot be read or is too large leaves sourceHash empty.
void CompareReports(const ClassJob& job, QList<PupilResult>& results) {
    for (PupilResult& r : results) {
        const PupilWork& work = r.work;
        if (!work.sourceFile.isEmpty() && QFileInfo(work.sourceFile).size() > kMaxSolutionBytes)
            r.note = text(ClassroomTexts::kSolutionTooLarge);
        else if (!work.sourceFile.isEmpty())
            try {
                r.sourceHash =
                    TaskReport::Sha256Hex(TextFiles::readBytes(work.sourceFile, kMaxSolutionBytes));
            } catch (const CommandError&) {
            }
        if (work.reportFile.isEmpty())
            continue;
        QByteArray report;
        try {
            report = TextFiles::readStart(work.reportFile, kMaxReportBytes);
        } catch (const CommandError&) {
            continue;
        }
        // Claim and hash are both taken from the bytes read, at most the first 4 MB of the file.
        r.claim = TaskReport::Read(report);
        r.hasReport = r.claim.found;
        r.reportPassed = r.claim.passed;
        r.reportTotal = r.claim.total;
        r.reportHash = TaskReport::Sha256Hex(report);
    }
    for (PupilResult& r : results) {
        if (!r.hasReport)
            continue;
        const ReportClaim& claim = r.claim;
        // Hash, limits and source are compared only if the report states them; a report without
        // them gives no reason for that. A report that does state a source hash also differs when
        // the pupil's source could not be read.
        if (r.reportTotal != job.tests.size() ||
            (!claim.testsHash.isEmpty() && claim.testsHash != job.testsHash))
            r.reportReasons << text(ClassroomTexts::kReportOtherTests);
        if (!claim.limits.isEmpty() && claim.limits != job.limitsText)
            r.reportReasons << text(ClassroomTexts::kReportOtherLimits);
        if (!claim.sourceHash.isEmpty() && claim.sourceHash != r.sourceHash)
            r.reportReasons << text(ClassroomTexts::kReportOtherSource);
        const QStringList claimed = words(claim.pupil);
        // A name that does not fit is a reason only if it fits another pupil of this class. A
        // nickname or another spelling, which fits nobody, passes without remark.
        if (!names(claimed, r.work.name))
            for (const PupilResult& other : std::as_const(results))
                if (&other != &r && names(claimed, other.work.name)) {
                    r.reportReasons << text(ClassroomTexts::kReportOtherName).arg(claim.pupil);
                    break;
                }
        for (const PupilResult& other : std::as_const(results)) {
            // Equal hashes mean the same report byte for byte. With the same source as well, the
            // two are listed as the same work; with another source, the report itself is the
            // reason. Each of the two gets the entry, as the outer loop comes to both.
            if (&other == &r || other.reportHash != r.reportHash)
                continue;
            if (!r.sourceHash.isEmpty() && other.sourceHash == r.sourceHash)
                r.sameWorkAs << other.work.name;
            else
                r.reportReasons << text(ClassroomTexts::kReportSameAs).arg(other.work.name);
        }
    }
}

void ClassCheck::onCheckerCompiled(bool ok, const QList<Diagnostic>& diagnostics,
                                   const QString& failure) {
    if (!m_running)
        return;
    const bool brought =
        ok && TaskChecker::BringFiles(m_job.checkerSource, m_checkerClasses->path());
    // Until now the workers have stood idle: pupils are compiled only once the task's checker is
    // ready.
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
    // Set before stop(), which emits finished(): whoever hears that may ask for the cause at once.
    m_failure = why;
    stop();
}

void ClassCheck::wakeIdle() {
    for (const auto& worker : m_workers)
        if (worker->pupil < 0)
            next(*worker);
}

// Waiting tests come before new pupils, so programs already compiled are finished, and their
// folders deleted, before more are made. With neither to do the worker stays idle at -1 until
// wakeIdle() finds it.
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

// Prepares the pupil's folders and source and starts the compiler; onCompiled() goes on from
// there. The result lists get their full size first, since later steps write into them by test
// index.
void ClassCheck::compile(Worker& worker, int pupil) {
    worker.pupil = pupil;
    const PupilWork& work = m_job.pupils[pupil];
    Pupil& p = *m_pupils[pupil];
    m_results[pupil].results = QList<TestResult>(m_job.tests.size());
    m_results[pupil].errors = QList<QByteArray>(m_job.tests.size());
    emit pupilStarted(pupil);
    p.source = std::make_unique<QTemporaryDir>(TempFolders::Template(QStringLiteral("pupil")));
    p.classes = std::make_unique<QTemporaryDir>(TempFolders::Template(QStringLiteral("classes")));
    Sandbox::OpenToNobody(p.classes->path());
    // A pupil's work comes from outside: only a regular file is read, never a pipe that would
    // hold the window, and one too large not at all (its size decided in CompareReports).
    QByteArray source;
    // Tells an empty file, which goes to the compiler like any other, from one that could not be
    // read.
    bool read = false;
    const bool tooLarge = !m_results[pupil].note.isEmpty();
    if (!work.sourceFile.isEmpty() && !tooLarge) {
        try {
            source = TextFiles::readBytes(work.sourceFile, kMaxSolutionBytes);
            read = true;
        } catch (const CommandError&) {
        }
    }
    // As judges do: under the name of its public class, whatever the pupil named the file.
    const QString copy = p.source->filePath(SolutionFileName(source, m_job.solutionName));
    QFile target(copy);
    if (!read || !p.source->isValid() || !p.classes->isValid() ||
        !target.open(QIODevice::WriteOnly) || target.write(source) != source.size() ||
        !target.flush()) {
        TestResult none;
        none.verdict = Verdict::CompileError;
        none.detail = tooLarge ? m_results[pupil].note
                               : text(ClassroomTexts::kNoSolution).arg(m_job.solutionName);
        // No program to run, so every test gets the same verdict. The worker keeps its pupil
        // number until the queued call, so wakeIdle() does not take it for idle; and a row of such
        // pupils does not nest compile() and next() ever deeper.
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
    p.job.runTarget = DeriveProgramNames(copy, QString::fromUtf8(source)).RunTarget();
    p.job.limits = m_job.limits;
    p.job.exact = m_job.exact;
    p.job.comparison = m_job.comparison;
    p.job.checkerSource = m_job.checkerSource;
    p.job.input = m_job.inputFile ? InputWay::File : InputWay::Standard;
    // Counted down in judged(); at zero the pupil is finished.
    p.left = int(m_job.tests.size());
    worker.compiler.compile(m_job.java, m_job.checkerJar, copy, p.classes->path());
}

void ClassCheck::onCompiled(Worker& worker, bool ok, const QList<Diagnostic>& diagnostics,
                            const QString& failure) {
    const int pupil = worker.pupil;
    if (!m_running || pupil < 0)
        return;
    if (ok) {
        // One entry for each test, so several workers may run one pupil's tests at the same time.
        // Results are stored by test index, and the order in which they end does not matter.
        for (int test = 0; test < m_job.tests.size(); ++test)
            m_waiting.append({pupil, test});
        // This worker still carries the pupil's number, so wakeIdle() alone would pass it over.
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
    // Kept here, before judging, so the detail has the program's own error output whatever the
    // verdict.
    m_results[pupil].errors[test] = firstLines(outcome.standardError);
    QByteArray expected;
    try {
        // With the task's checker the answer is the checker's to read.
        if (!testCase.answerPath.isEmpty() && m_job.checkerSource.isEmpty())
            expected = TextFiles::readBytes(testCase.answerPath);
    } catch (const CommandError&) {
        // a missing or unreadable answer compares as an empty one, as in the tests window
    }
    const TestResult result = JudgeRun(outcome, m_pupils[pupil]->job, testCase, expected);
    // Running stands for a verdict still open: JudgeRun leaves it so when the task's checker has
    // to decide.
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
    // Stored before the start, as the handler of checkerRun takes the result from here.
    worker.judging = result;
    if (!TaskChecker::Start(worker.checkerRun, m_job.java, m_checkerClasses->path(),
                            m_job.checkerSource, testCase, result.received,
                            worker.jury->isValid() ? worker.jury->path() : QString())) {
        // No done signal is to be waited for here, so the test is judged at once on an empty
        // outcome, and counts both as a call of the checker and as a failure.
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
    // The tests of one pupil may end on different workers; whichever brings the last result
    // finishes the pupil.
    if (--m_pupils[pupil]->left == 0)
        finishPupil(pupil);
    // finishPupil() may just have ended the whole check, and then there is nothing to hand out.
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
        // Tests whose program never ran say nothing about time or sandbox. One run outside the
        // sandbox is enough to make sandboxed false for the pupil.
        if (ProgramRan(r.verdict)) {
            result.longestMs = std::max(result.longestMs, r.timeMs);
            result.sandboxed &= r.sandboxed;
        }
    }
    m_pupils[pupil] = std::make_unique<Pupil>(); // its folders go
    ++m_done;
    emit pupilFinished(pupil, result);
    if (m_done == m_job.pupils.size()) {
        // Cleared before the signal, so a stop() called by a listener does nothing and finished()
        // is not emitted twice.
        m_running = false;
        emit finished();
    }
}

// Does nothing unless a check is running. Pupils already finished keep their results, and
// finished() is emitted here too.
void ClassCheck::stop() {
    if (!m_running)
        return;
    // Comes first, so that signals sent while the processes are being stopped are turned away by
    // the handlers.
    m_running = false;
    m_waiting.clear();
    m_checkerCompiler.stop();
    for (const auto& worker : m_workers) {
        worker->compiler.stop();
        worker->run.stop();
        worker->checkerRun.stop();
        worker->pupil = worker->test = -1;
    }
    // Only after the processes were told to stop: these are the folders they work in.
    for (auto& pupil : m_pupils)
        pupil = std::make_unique<Pupil>();
    emit finished();
}
