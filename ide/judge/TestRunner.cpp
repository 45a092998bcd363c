/*
 * Takes one solution through compilation and all its tests, reporting by signals. start compiles
 * the program, then the task's checker if there is one, and runTest begins the first test. After
 * each run onRunDone judges the outcome on a worker thread, and judged either reports the verdict
 * or lets the checker decide; both ways lead to the next runTest until end. m_running and
 * m_current say where the check stands, and since a receiver of a signal may stop it, they are
 * looked at again after a verdict is reported.
 */
#include "judge/TestRunner.h"

#include "app/CommandError.h"
#include "app/JvmLaunch.h"
#include "app/TempFolders.h"
#include "app/TextFiles.h"
#include "check/Diagnostic.h"
#include "judge/CrashExplanation.h"
#include "judge/JudgeTexts.h"
#include "judge/JuryRun.h"
#include "judge/TaskChecker.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

namespace {
QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}
QString seconds(qint64 ms) {
    // Three significant digits with a decimal comma: 1500 ms reads "1,5" and 2000 ms reads "2".
    return QString::number(ms / 1000.0, 'g', 3).replace(QLatin1Char('.'), QLatin1Char(','));
}
} // namespace

QStringList RunArguments(const JudgeJob& job, const QString& classFolder) {
    return JvmLaunch::CommonOptions() +
           QStringList{
               QStringLiteral("-Xmx%1m").arg(job.limits.memoryMb),
               // One collector thread: the program's CPU time is its own work, not that of
               // parallel collectors, and the heap it may fill is the whole cap, without the
               // regions a region-based collector leaves half used.
               QStringLiteral("-XX:+UseSerialGC"),
               QStringLiteral("-cp"),
               classFolder,
               job.runTarget,
           };
}

ComparisonRule EffectiveComparison(const JudgeJob& job) {
    ComparisonRule rule = job.comparison;
    // The exact flag only tightens the word-by-word rule; a task that chose another kind of
    // comparison keeps it.
    if (job.exact && rule.kind == Comparison::Words)
        rule.kind = Comparison::Exact;
    return rule;
}

// Runs on the judging thread, so it works on its arguments alone and touches no runner state. The
// branches go from the outermost cause inwards: a limit is looked at before the exit code, so that
// a program ended at a limit is not explained as a crash.
TestResult JudgeRun(const RunOutcome& outcome, const JudgeJob& job, const TestCase& test,
                    const QByteArray& expected) {
    TestResult r;
    r.timeMs = outcome.timeMs;
    r.prepareUs = outcome.prepareUs;
    r.programUs = outcome.programUs;
    r.sandboxed = outcome.sandboxed;
    QElapsedTimer clock;
    clock.start();
    // With InputWay::Either the program decides: if it wrote the output file, that is its answer,
    // otherwise its standard output is.
    const bool fromFile =
        job.input == InputWay::File || (job.input == InputWay::Either && outcome.wroteOutputFile);
    r.received =
        AnswerCheck::NormaliseLineEnds(fromFile ? outcome.outputFile : outcome.standardOutput);
    if (!outcome.started) {
        r.verdict = Verdict::CannotStart;
        r.detail = text(JudgeTexts::kCannotStartDetail).arg(job.java);
    } else if (outcome.memoryExceeded) {
        r.verdict = Verdict::MemoryLimit;
        r.detail = text(JudgeTexts::kMemoryLimitDetail).arg(job.limits.memoryMb);
    } else if (outcome.timedOut || outcome.timeMs > job.limits.timeMs) {
        // Past the limit between two looks at its CPU time still counts.
        r.verdict = Verdict::TimeLimit;
        r.detail = text(JudgeTexts::kTimeLimitDetail).arg(seconds(job.limits.timeMs));
        // Shows the limit instead of the measured time, which depends on when the program was
        // caught; overLimit marks the number as such.
        r.timeMs = job.limits.timeMs;
        r.overLimit = true;
    } else if (outcome.outputExceeded) {
        r.verdict = Verdict::OutputLimit;
        r.detail = text(JudgeTexts::kOutputLimitDetail).arg(job.limits.outputBytes / (1024 * 1024));
        // Keeps only the first 64 KB, enough to show what was printed without carrying the whole
        // flood along in the result.
        r.received.truncate(64 * 1024);
    } else if (outcome.exitCode != 0) {
        r.verdict = Verdict::RuntimeError;
        const CrashExplanation crash = ExplainCrash(
            outcome.standardError, QFileInfo(job.sourceFile).fileName(), outcome.exitCode);
        r.detail = crash.text;
        r.crashLine = crash.line;
        // Java reports a full heap as an exception, so it arrives as a runtime error. The verdict
        // becomes a memory limit, while the crash text and line stay, as they show where it
        // happened.
        if (outcome.standardError.contains("java.lang.OutOfMemoryError")) {
            r.verdict = Verdict::MemoryLimit;
            r.detail +=
                QLatin1Char(' ') + text(JudgeTexts::kHeapLimitNote).arg(job.limits.memoryMb);
        }
    } else if (test.answerPath.isEmpty()) {
        // Comes before the checker's branch, so a test without an answer never reaches the
        // checker.
        r.verdict = Verdict::NoAnswer;
        r.detail = text(JudgeTexts::kNoAnswerDetail);
    } else if (!job.checkerSource.isEmpty()) {
        // Not a final verdict: it tells onRunDone to lay out the checker's files and judged to
        // start the checker.
        r.verdict = Verdict::Running;
    } else {
        const ComparisonRule rule = EffectiveComparison(job);
        r.difference = AnswerComparison::Compare(expected, r.received, rule);
        r.verdict = r.difference.same         ? Verdict::Ok
                    : r.difference.layoutOnly ? Verdict::PresentationError
                                              : Verdict::WrongAnswer;
        r.detail = r.difference.text;
        if (!r.difference.same)
            r.explanation = AnswerComparison::Explanation(rule);
        if (r.difference.layoutOnly)
            r.explanation += QLatin1Char(' ') + text(JudgeTexts::kExplainLayout);
    }
    // nsecsElapsed counts nanoseconds while the field holds microseconds.
    r.judgeUs = outcome.cleanUpUs + clock.nsecsElapsed() / 1000;
    return r;
}

TestResult CompileFailure(const QList<Diagnostic>& diagnostics, const QString& failure) {
    TestResult result;
    // A non-empty failure means the compilation itself could not be done, which is not an error in
    // the pupil's program, so it gets a different verdict.
    if (!failure.isEmpty()) {
        result.verdict = Verdict::CannotStart;
        result.detail = text(JudgeTexts::kCannotCompileDetail).arg(failure);
    } else {
        result.verdict = Verdict::CompileError;
        QStringList rows{text(JudgeTexts::kCompileErrorDetail)};
        for (const Diagnostic& d : diagnostics)
            if (d.isError()) // as in the error list: warnings do not keep a program from running
                rows << diagnosticRowText(d);
        result.detail = rows.join(QLatin1Char('\n'));
    }
    return result;
}

TestRunner::TestRunner(QObject* parent) : QObject(parent) {
    connect(&m_compiler, &SolutionCompiler::finished, this, &TestRunner::onCompiled);
    for (ProgramRun& run : m_runs)
        connect(&run, &ProgramRun::done, this, &TestRunner::onRunDone);
    connect(&m_checkerRun, &ProgramRun::done, this, &TestRunner::onCheckerDone);
}

// Stops the work without going through stop, so no testFinished or finished is emitted from here
// while the object is being destroyed.
TestRunner::~TestRunner() {
    m_compiler.stop();
    for (ProgramRun& run : m_runs)
        run.stop();
    m_checkerRun.stop();
    // A verdict being made goes with the runner; its thread must have ended first.
    for (QThread* judge : findChildren<QThread*>(Qt::FindDirectChildrenOnly))
        judge->wait();
}

void TestRunner::start(const JudgeJob& job) {
    // Ends a check still under way first; its last signals go out while m_job is still the old
    // job.
    stop();
    m_job = job;
    m_running = true;
    m_current = -1;
    // Both compilations answer through onCompiled, and this flag tells them apart. The first one
    // is always the program's.
    m_compilingChecker = false;
    m_checkerToldUnconfined = false;
    emit compileStarted();
    // A temporary folder that cannot be used would fail the compilation: not the pupil's fault.
    if (const QString unusable = TempFolders::Unusable(); !unusable.isEmpty()) {
        TestResult result;
        result.verdict = Verdict::CannotStart;
        result.detail = unusable;
        // Queued so that start returns before any result arrives. If the check is stopped before
        // then, failAll finds m_running false and does nothing.
        QMetaObject::invokeMethod(
            this, [this, result] { failAll(result); }, Qt::QueuedConnection);
        return;
    }
    // Lives until end, because every test runs from these class files.
    m_classes = std::make_unique<QTemporaryDir>(TempFolders::Template(QStringLiteral("classes")));
    Sandbox::OpenToNobody(m_classes->path());
    m_compiler.compile(job.java, job.checkerJar, job.sourceFile, m_classes->path());
    // Uses the class folder's path before the classes are in it; the test itself starts only after
    // a successful compilation.
    prepareTest(0); // while the program compiles
}

void TestRunner::onCompiled(bool ok, const QList<Diagnostic>& diagnostics, const QString& failure) {
    if (m_compilingChecker) {
        onCheckerCompiled(ok, diagnostics, failure);
        return;
    }
    // The checker is compiled only after the program has been, so a solution with errors does not
    // wait for it.
    if (ok && !m_job.checkerSource.isEmpty()) {
        // Once per check: the checker's class files serve every test.
        m_compilingChecker = true;
        m_checkerClasses =
            std::make_unique<QTemporaryDir>(TempFolders::Template(QStringLiteral("checker")));
        m_jury = std::make_unique<QTemporaryDir>(TempFolders::Template(QStringLiteral("jury")));
        Sandbox::OpenToNobody(m_checkerClasses->path());
        JuryRun::PrepareFolder(m_jury->path());
        m_compiler.compile(m_job.java, m_job.checkerJar, m_job.checkerSource,
                           m_checkerClasses->path());
        return;
    }
    if (ok) {
        runTest(0);
        return;
    }
    failAll(CompileFailure(diagnostics, failure));
}

// Gives every test the same result, then ends the check. m_running is tested on each round because
// a receiver of testFinished may call stop, which has then already called end.
void TestRunner::failAll(const TestResult& result) {
    for (int i = 0; i < m_job.tests.size() && m_running; ++i)
        emit testFinished(i, result);
    if (m_running)
        end();
}

TestResult CheckerCompileFailure(const QString& checkerSource, const QList<Diagnostic>& diagnostics,
                                 const QString& failure) {
    TestResult result;
    result.verdict = Verdict::CheckerError;
    QStringList rows{
        text(JudgeTexts::kCheckerNotCompiled).arg(QFileInfo(checkerSource).fileName())};
    if (!failure.isEmpty())
        rows << failure;
    for (const Diagnostic& d : diagnostics)
        if (d.isError())
            rows << diagnosticRowText(d);
    result.detail = rows.join(QLatin1Char('\n'));
    return result;
}

// The failure text is taken by value because a failed copy of the checker's own files replaces it,
// and is then reported like a failed compilation.
void TestRunner::onCheckerCompiled(bool ok, const QList<Diagnostic>& diagnostics, QString failure) {
    m_compilingChecker = false;
    if (ok && !TaskChecker::BringFiles(m_job.checkerSource, m_checkerClasses->path())) {
        ok = false;
        failure = text(JudgeTexts::kCheckerFilesNotCopied);
    }
    if (ok) {
        runTest(0);
        return;
    }
    failAll(CheckerCompileFailure(m_job.checkerSource, diagnostics, failure));
}

// Going past the last index is how a check ends normally, and a job without tests ends here at
// once.
void TestRunner::runTest(int index) {
    m_current = index;
    if (index >= m_job.tests.size()) {
        end();
        return;
    }
    emit testStarted(index);
    ProgramRun& run = runOf(index);
    // The sandbox, the input mode and the arguments are the same as in prepareTest; a change to
    // one belongs in the other, or the test would be made ready for different conditions than it
    // runs under.
    run.setSandbox({m_job.sandbox, {m_classes->path(), Sandbox::JdkHomeOf(m_job.java)}});
    run.setInputInFolder(m_job.input != InputWay::Standard);
    run.start(m_job.java, RunArguments(m_job, m_classes->path()), m_job.tests[index].inputPath,
              m_job.limits);
    // The next test is made ready while this one runs, so its preparation does not add to the wait
    // between tests.
    prepareTest(index + 1);
}

void TestRunner::prepareTest(int index) {
    if (index >= m_job.tests.size())
        return;
    ProgramRun& run = runOf(index);
    run.setSandbox({m_job.sandbox, {m_classes->path(), Sandbox::JdkHomeOf(m_job.java)}});
    run.setInputInFolder(m_job.input != InputWay::Standard);
    run.prepare(m_job.java, RunArguments(m_job, m_classes->path()), m_job.tests[index].inputPath,
                m_job.limits);
}

void TestRunner::onRunDone(const RunOutcome& outcome) {
    // The answer may be as large as the input: it is read and compared beside the window's
    // thread, and the verdict comes back here. For the task's checker the test's files are
    // laid out there instead.
    auto verdict = std::make_shared<TestResult>();
    auto jury = std::make_shared<std::optional<JuryRun::Files>>();
    // Copies for the thread: m_job and m_current may change under it when the check is stopped or
    // started again.
    const int index = m_current;
    const JudgeJob job = m_job;
    const TestCase test = m_job.tests[index];
    // Empty when the task has no checker or the folder could not be made.
    const QString juryFolder = m_jury && m_jury->isValid() ? m_jury->path() : QString();
    QThread* judge = QThread::create([verdict, jury, outcome, job, test, juryFolder] {
        QByteArray expected;
        // With a checker the answer is not read here, as the checker gets its own laid-out copy.
        if (!test.answerPath.isEmpty() && job.checkerSource.isEmpty()) {
            try {
                expected = TextFiles::readBytes(test.answerPath);
            } catch (const CommandError&) {
                // a missing or unreadable answer compares as an empty one, as before
            }
        }
        *verdict = JudgeRun(outcome, job, test, expected);
        // If laying out fails, jury stays empty and judged sees to it.
        if (JuryRun::Files files; verdict->verdict == Verdict::Running &&
                                  JuryRun::Lay(juryFolder, test, verdict->received, &files))
            *jury = files;
    });
    judge->setParent(this);
    m_judging = judge;
    // The handler has this as its context, so it runs on the runner's thread, not on the judging
    // one.
    connect(judge, &QThread::finished, this, [this, judge, verdict, jury, index] {
        judge->deleteLater();
        // The first condition also catches a handler that arrives late, after a new check has
        // begun with another judging thread.
        if (m_judging != judge || !m_running || m_current != index)
            return; // stopped meanwhile
        m_judging = nullptr;
        m_laid = *jury;
        judged(*verdict);
    });
    judge->start();
}

void TestRunner::judged(const TestResult& result) {
    if (result.verdict == Verdict::Running) {
        // The task's checker decides on the files laid out for it.
        m_judged = result;
        // Without laid-out files the checker cannot run; a default outcome goes through the same
        // path, so the test still gets a result and the check moves on.
        if (m_laid)
            TaskChecker::StartLaid(m_checkerRun, m_job.java, m_checkerClasses->path(),
                                   m_job.checkerSource, *m_laid);
        else
            onCheckerDone(RunOutcome());
        return;
    }
    emit testFinished(m_current, result);
    if (m_running) // a receiver may have stopped the run
        runTest(m_current + 1);
}

void TestRunner::onCheckerDone(const RunOutcome& outcome) {
    // Begins with what JudgeRun found, so the time and the received answer survive and only the
    // verdict and detail are replaced.
    TestResult result = m_judged;
    TaskChecker::Judge(outcome, result);
    // Said once per check, not after every test; start resets the flag.
    if (outcome.started && !outcome.sandboxed && !m_checkerToldUnconfined) {
        m_checkerToldUnconfined = true;
        emit checkerUnconfined();
    }
    emit testFinished(m_current, result);
    if (m_running)
        runTest(m_current + 1);
}

// Does nothing when no check is running. Otherwise it ends the check at once, and finished is
// emitted before it returns.
void TestRunner::stop() {
    if (!m_running)
        return;
    if (QThread* judge = m_judging) {
        // Cleared before the wait, so the handler of the finished thread no longer recognises it
        // and drops the verdict.
        m_judging = nullptr;
        judge->wait(); // a comparison is not cut short; its verdict is dropped
    }
    m_compiler.stop();
    for (ProgramRun& run : m_runs)
        run.stop();
    m_checkerRun.stop();
    // During compilation m_current is -1: no test has begun, so none is reported as stopped.
    if (m_current >= 0 && m_current < m_job.tests.size()) {
        TestResult stopped;
        stopped.verdict = Verdict::Stopped;
        stopped.detail = text(JudgeTexts::kStoppedDetail);
        emit testFinished(m_current, stopped);
    }
    end();
}

void TestRunner::release() {
    stop();
    m_compiler.release();
}

// Every check ends here, whether it was completed, failed or stopped. The state is reset before
// finished is emitted, so a receiver may start the next check straight away.
void TestRunner::end() {
    m_running = false;
    m_current = -1;
    for (ProgramRun& run : m_runs)
        run.stop(); // a test made ready that will not run (the compile failed)
    // Deleting these objects removes the folders, so it comes after the runs that use them have
    // been stopped.
    m_classes.reset();
    m_checkerClasses.reset();
    m_jury.reset();
    emit finished();
}
