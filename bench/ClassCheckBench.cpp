// Times the class check: the fixture class of tests/fixtures/classroom scaled to PUPILS pupils
// (its seven kinds of work in turn, the hostile one left out: it needs a listener) and TESTS
// tests, checked with one worker (every run one after another) and with the workers the
// machine gets (its cores, at most 8), one after the other; the ratio of the second's wall
// time to the first's divided by the workers (1 would be perfect sharing). Then the sandbox's
// cost per test: the same program on the same input through ProgramRun, confined and not,
// alternating, median of RUNS each.
//
// Usage: ombrel-class-check-bench FIXTURES [PUPILS [TESTS [RUNS]]]   (30, 20, 20)
// Prints one "key=value" line per figure.

#include "app/JdkTool.h"
#include "classroom/ClassCheck.h"
#include "judge/ProgramRun.h"
#include "judge/Sandbox.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

bool write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The task with tests numbered 01..tests, and the class: the fixture's work in turn.
void makeClass(const QString& fixtures, const QString& root, int pupils, int tests) {
    const QString from = fixtures + "/classroom";
    write(root + "/task/задача.ini", "решение = Main.java\nвремя = 0,25\n");
    write(root + "/task/условие.md", read(from + "/task/условие.md"));
    for (int t = 1; t <= tests; ++t) {
        const QByteArray name = QByteArray::number(t).rightJustified(2, '0');
        write(root + "/task/tests/" + name,
              QByteArray::number(t) + " " + QByteArray::number(t + 1));
        write(root + "/task/tests/" + name + ".a", QByteArray::number(2 * t + 1));
    }
    QStringList kinds;
    QDirIterator it(from + "/work", {"*.java"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        kinds << it.next();
    kinds.sort();
    for (int p = 0; p < pupils; ++p)
        write(QString("%1/work/pupil%2/Main.java").arg(root).arg(p, 2, 10, QChar('0')),
              read(kinds[p % kinds.size()]));
}

double checkClass(ClassJob job, int workers) {
    job.workers = workers;
    ClassCheck check;
    QSignalSpy finished(&check, &ClassCheck::finished);
    QElapsedTimer clock;
    clock.start();
    check.start(job);
    finished.wait(30 * 60 * 1000);
    return clock.elapsed();
}

double runOnce(ProgramRun& run, const QString& java, const QStringList& arguments,
               const QString& input, const ProgramRun::Limits& limits) {
    QSignalSpy done(&run, &ProgramRun::done);
    QElapsedTimer clock;
    clock.start();
    run.start(java, arguments, input, limits);
    done.wait(60000);
    return clock.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: ombrel-class-check-bench FIXTURES [PUPILS [TESTS [RUNS]]]\n");
        return 2;
    }
    const int pupils = argc > 2 ? std::atoi(argv[2]) : 30;
    const int tests = argc > 3 ? std::atoi(argv[3]) : 20;
    const int runs = argc > 4 ? std::atoi(argv[4]) : 20;
    QTemporaryDir root;
    makeClass(QString::fromLocal8Bit(argv[1]), root.path(), pupils, tests);
    const QString java = JdkToolPath(Environment(), "java");
    const ClassJob job = MakeClassJob(root.path() + "/task", root.path() + "/work", java,
                                      QStringLiteral(OMBREL_CHECKER_JAR));
    std::printf("sandbox=%s\npupils=%d\ntests=%d\n", Sandbox::Works() ? "bwrap" : "none",
                int(job.pupils.size()), int(job.tests.size()));
    const double serial = checkClass(job, 1);
    const double parallel = checkClass(job, job.workers);
    std::printf("one_worker_ms=%.0f\nworkers=%d\nworkers_ms=%.0f\nsharing_ratio=%.3f\n", serial,
                job.workers, parallel, parallel / (serial / job.workers));

    // The sandbox's cost on one test of the sum program, compiled once.
    QTemporaryDir classes;
    write(classes.filePath("Main.java"),
          read(QString::fromLocal8Bit(argv[1]) + "/classroom/work/Абрамов/Main.java"));
    QProcess javac;
    javac.start(JdkToolPath(Environment(), "javac"),
                {"-d", classes.path(), classes.filePath("Main.java")});
    javac.waitForFinished(120000);
    JudgeJob judge;
    judge.runTarget = "Main";
    const QStringList arguments = RunArguments(judge, classes.path());
    const QString input = root.path() + "/task/tests/01";
    ProgramRun run;
    std::vector<double> bare, confined;
    const Sandbox::Setup confine{Sandbox::Level::Confine,
                                 {classes.path(), Sandbox::JdkHomeOf(java)}};
    for (int i = 0; i < runs + 2; ++i) {
        run.setSandbox({});
        const double b = runOnce(run, java, arguments, input, judge.limits);
        run.setSandbox(confine);
        const double c = runOnce(run, java, arguments, input, judge.limits);
        if (i >= 2) { // two rounds to warm the disk cache
            bare.push_back(b);
            confined.push_back(c);
        }
    }
    std::printf("test_without_sandbox_ms=%.1f\ntest_in_sandbox_ms=%.1f\nsandbox_ratio=%.3f\n",
                median(bare), median(confined), median(confined) / median(bare));
    return 0;
}
