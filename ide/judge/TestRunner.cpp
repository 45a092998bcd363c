#include "judge/TestRunner.h"

#include "app/JvmLaunch.h"
#include "app/TempFolders.h"
#include "check/Diagnostic.h"
#include "judge/CrashExplanation.h"
#include "judge/JudgeTexts.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {
QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}
QString seconds(qint64 ms) {
    return QString::number(ms / 1000.0, 'g', 3).replace(QLatin1Char('.'), QLatin1Char(','));
}
} // namespace

QStringList RunArguments(const JudgeJob& job, const QString& classFolder) {
    return JvmLaunch::Utf8Options() +
           QStringList{
               QStringLiteral("-Xmx%1m").arg(job.limits.memoryMb),
               // One collector thread: the program's CPU time is its own work, not that of
               // parallel collectors, and the heap it may fill is the whole cap, without the
               // regions a region-based collector leaves half used.
               QStringLiteral("-XX:+UseSerialGC"),
               // No shared-memory file for monitoring tools: in a PID namespace of its own
               // every run is process 2, and JVMs sharing /tmp would warn on standard output
               // that the file is locked, which the answer would then hold.
               QStringLiteral("-XX:-UsePerfData"),
               QStringLiteral("-cp"),
               classFolder,
               job.runTarget,
           };
}

TestResult JudgeRun(const RunOutcome& outcome, const JudgeJob& job, const TestCase& test,
                    const QByteArray& expected) {
    TestResult r;
    r.timeMs = outcome.timeMs;
    r.prepareUs = outcome.prepareUs;
    r.programUs = outcome.programUs;
    r.sandboxed = outcome.sandboxed;
    QElapsedTimer clock;
    clock.start();
    r.received = AnswerCheck::NormaliseLineEnds(outcome.wroteOutputFile ? outcome.outputFile
                                                                        : outcome.standardOutput);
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
        r.timeMs = job.limits.timeMs;
        r.overLimit = true;
    } else if (outcome.outputExceeded) {
        r.verdict = Verdict::OutputLimit;
        r.detail = text(JudgeTexts::kOutputLimitDetail).arg(job.limits.outputBytes / (1024 * 1024));
        r.received.truncate(64 * 1024);
    } else if (outcome.exitCode != 0) {
        r.verdict = Verdict::RuntimeError;
        const CrashExplanation crash = ExplainCrash(
            outcome.standardError, QFileInfo(job.sourceFile).fileName(), outcome.exitCode);
        r.detail = crash.text;
        r.crashLine = crash.line;
        if (outcome.standardError.contains("java.lang.OutOfMemoryError")) {
            r.verdict = Verdict::MemoryLimit;
            r.detail +=
                QLatin1Char(' ') + text(JudgeTexts::kHeapLimitNote).arg(job.limits.memoryMb);
        }
    } else if (test.answerPath.isEmpty()) {
        r.verdict = Verdict::NoAnswer;
        r.detail = text(JudgeTexts::kNoAnswerDetail);
    } else {
        r.difference = AnswerCheck::Compare(expected, r.received, job.exact);
        r.verdict = r.difference.same ? Verdict::Ok : Verdict::WrongAnswer;
        r.detail = r.difference.text;
    }
    r.judgeUs = outcome.cleanUpUs + clock.nsecsElapsed() / 1000;
    return r;
}

TestResult CompileFailure(const QList<Diagnostic>& diagnostics, const QString& failure) {
    TestResult result;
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
    connect(&m_run, &ProgramRun::done, this, &TestRunner::onRunDone);
}

TestRunner::~TestRunner() {
    m_compiler.stop();
    m_run.stop();
}

void TestRunner::start(const JudgeJob& job) {
    stop();
    m_job = job;
    m_running = true;
    m_current = -1;
    m_classes = std::make_unique<QTemporaryDir>(TempFolders::Template(QStringLiteral("classes")));
    emit compileStarted();
    m_compiler.compile(job.java, job.checkerJar, job.sourceFile, m_classes->path());
}

void TestRunner::onCompiled(bool ok, const QList<Diagnostic>& diagnostics, const QString& failure) {
    if (ok) {
        runTest(0);
        return;
    }
    const TestResult result = CompileFailure(diagnostics, failure);
    for (int i = 0; i < m_job.tests.size() && m_running; ++i)
        emit testFinished(i, result);
    if (m_running)
        end();
}

void TestRunner::runTest(int index) {
    m_current = index;
    if (index >= m_job.tests.size()) {
        end();
        return;
    }
    emit testStarted(index);
    m_run.setSandbox({m_job.sandbox, {m_classes->path(), Sandbox::JdkHomeOf(m_job.java)}});
    m_run.start(m_job.java, RunArguments(m_job, m_classes->path()), m_job.tests[index].inputPath,
                m_job.limits);
}

void TestRunner::onRunDone(const RunOutcome& outcome) {
    const TestCase& test = m_job.tests[m_current];
    QByteArray expected;
    if (!test.answerPath.isEmpty()) {
        QFile answer(test.answerPath);
        if (answer.open(QIODevice::ReadOnly))
            expected = answer.readAll();
    }
    emit testFinished(m_current, JudgeRun(outcome, m_job, test, expected));
    if (m_running) // a receiver may have stopped the run
        runTest(m_current + 1);
}

void TestRunner::stop() {
    if (!m_running)
        return;
    m_compiler.stop();
    m_run.stop();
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

void TestRunner::end() {
    m_running = false;
    m_current = -1;
    m_classes.reset();
    emit finished();
}
