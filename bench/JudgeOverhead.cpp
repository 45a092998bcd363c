// Times the test runner's own share of checking a program on tests: per test, the runner's
// wall time from starting the test to its verdict against a bare java run of the same program
// and input with the same JVM options (`java <options> -cp <dir> Main < input`), so that the
// difference is the runner's work alone: folder, watch of CPU time and memory, clean-up. The
// program is compiled once beforehand, as the runner does. Also the time from starting the runner
// to its first test: the compilation by the checker, cold in the first of the two rounds and warm
// in the second.
//
// The rounds take turns, the sandboxed F5 and the runner without the sandbox; each is set
// against the bare runs beside its own rounds, which met the same load.
//
// Usage: ombrel-judge-overhead [TESTS [ROUNDS]]   (20 tests, 4 rounds by default)
// Prints one "key=value" line per figure, medians in milliseconds, and every run.

#include "app/JdkTool.h"
#include "judge/Sandbox.h"
#include "judge/TestDiscovery.h"
#include "judge/TestRunner.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

const char kProgram[] = "import java.util.Scanner;\n"
                        "public class Main {\n"
                        "    public static void main(String[] args) {\n"
                        "        Scanner in = new Scanner(System.in);\n"
                        "        System.out.println(in.nextInt() + in.nextInt());\n"
                        "    }\n"
                        "}\n";

bool write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// java as a shell would start it: stdin from the file, stdout and stderr to /dev/null.
double bareRun(const QString& java, const QStringList& arguments, const QString& input) {
    const QByteArray javaPath = java.toLocal8Bit(), inputPath = input.toLocal8Bit();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, inputPath.constData(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    QList<QByteArray> words{javaPath};
    for (const QString& a : arguments)
        words << a.toLocal8Bit();
    std::vector<char*> argv;
    for (QByteArray& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    QElapsedTimer clock;
    clock.start();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    const double ms = clock.nsecsElapsed() / 1e6;
    posix_spawn_file_actions_destroy(&actions);
    return ms;
}

int fail(const char* text) {
    std::fprintf(stderr, "ombrel-judge-overhead: %s\n", text);
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 20;
    const int rounds = std::max(2, argc > 2 ? std::atoi(argv[2]) : 4);
    QTemporaryDir work;
    const QString folder = work.path();
    const QString source = folder + "/Main.java";
    const QString tests = TestDiscovery::testsFolderOf(folder);
    if (!write(source, kProgram) || !QDir().mkpath(tests))
        return fail("cannot write the program");
    for (int i = 1; i <= count; ++i) {
        const QString name = QString::number(i).rightJustified(2, '0');
        if (!write(tests + "/" + name,
                   QByteArray::number(i) + " " + QByteArray::number(i) + "\n") ||
            !write(tests + "/" + name + ".a", QByteArray::number(2 * i) + "\n"))
            return fail("cannot write the tests");
    }
    const Environment env;
    JudgeJob job;
    job.java = JdkToolPath(env, "java");
    job.checkerJar = QStringLiteral(OMBREL_CHECKER_JAR);
    job.sourceFile = source;
    job.runTarget = "Main";
    job.tests = TestDiscovery::discover(tests);

    // The bare runs use classes compiled the same way, outside the runner.
    const QString classes = folder + "/classes";
    if (QProcess::execute(JdkToolPath(env, "javac"),
                          {"-encoding", "utf8", "-d", classes, source}) != 0)
        return fail("javac failed");

    TestRunner runner;
    const QStringList bareArguments = RunArguments(job, classes);
    std::vector<double> perTest(size_t(count), 0), prepare, program, judge, cpu, programPlain;
    QElapsedTimer clock;
    // From "Проверить" to the first test: the compilation by the checker, cold in the first
    // round (the JVM starts), warm in the second.
    QElapsedTimer pressClock;
    std::vector<double> compile;
    QObject::connect(&runner, &TestRunner::testStarted, [&](int i) {
        if (i == 0)
            compile.push_back(pressClock.nsecsElapsed() / 1e6);
        clock.start();
    });
    bool allOk = true;
    int round = 0;
    std::vector<double> bare, bareContained, barePlain;
    QObject::connect(&runner, &TestRunner::testFinished, [&](int i, const TestResult& r) {
        perTest[size_t(i)] = clock.nsecsElapsed() / 1e6;
        // The bare run of the same test right after, so both meet the same load; the runner
        // waits meanwhile, outside its own clock.
        bare.push_back(bareRun(job.java, bareArguments, job.tests[i].inputPath));
        (round % 2 ? barePlain : bareContained).push_back(bare.back());
        if (round % 2) {
            programPlain.push_back(r.programUs / 1e3);
        } else { // the parts of the runs as the pupil's check makes them
            prepare.push_back(r.prepareUs / 1e3);
            program.push_back(r.programUs / 1e3);
            judge.push_back(r.judgeUs / 1e3);
            cpu.push_back(double(r.timeMs));
        }
        allOk &= r.verdict == Verdict::Ok;
    });
    QSignalSpy finished(&runner, &TestRunner::finished);

    bareRun(job.java, bareArguments, job.tests[0].inputPath); // warm the file cache for both
    // Rounds as the pupil's own check runs them (in bwrap's PID namespace where it works),
    // taking turns with rounds without the sandbox, to tell the sandbox's share from the
    // runner's.
    const bool contained = Sandbox::Works();
    std::vector<double> runnerAll, runnerPlain;
    for (round = 0; round < rounds; ++round) { // rounds x count tests, each beside its bare run
        job.sandbox = round % 2 == 0 && contained ? Sandbox::Level::Contain : Sandbox::Level::None;
        pressClock.start();
        runner.start(job);
        if (!finished.wait(600000))
            return fail("the runner did not finish");
        if (!allOk)
            return fail("a test of the benchmark failed");
        std::vector<double>& into = round % 2 ? runnerPlain : runnerAll;
        into.insert(into.end(), perTest.begin(), perTest.end());
    }
    std::printf("tests=%d\n", count);
    std::printf("sandbox=%s\n", contained ? "bwrap" : "none");
    std::printf("runner_ms=%.2f\n", median(runnerAll));
    std::printf("runner_plain_ms=%.2f\n", median(runnerPlain));
    std::printf("rounds=%d\n", rounds);
    std::printf("bare_ms=%.2f\n", median(bare));
    std::printf("bare_sandbox_ms=%.2f\n", median(bareContained));
    std::printf("bare_plain_ms=%.2f\n", median(barePlain));
    std::printf("prepare_ms=%.2f\n", median(prepare));
    std::printf("program_ms=%.2f\n", median(program));
    std::printf("program_plain_ms=%.2f\n", median(programPlain));
    std::printf("judge_ms=%.2f\n", median(judge));
    // The program's CPU time as the runner counts it against the time limit.
    std::printf("program_cpu_ms=%.0f\n", median(cpu));
    std::printf("compile_cold_ms=%.1f\n", compile.at(0));
    std::printf("compile_warm_ms=%.1f\n", compile.at(1));
    auto list = [](const std::vector<double>& v) {
        QStringList s;
        for (double x : v)
            s << QString::number(x, 'f', 1);
        return s.join(' ').toStdString();
    };
    std::printf("runner_runs=%s\n", list(runnerAll).c_str());
    std::printf("runner_plain_runs=%s\n", list(runnerPlain).c_str());
    std::printf("bare_runs=%s\n", list(bare).c_str());
    return 0;
}
