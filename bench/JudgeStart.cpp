// Times the runner's start: from "Проверить" (TestRunner::start) to the first test starting,
// which is the compilation of the program plus the runner's own preparation. The first
// start is made by a fresh runner; the rest reuse it, as repeated presses in one window do.
//
// Usage: ombrel-judge-start CHECKER_JAR [RUNS]   (10 runs by default)
// Prints one "key=value" line per figure in milliseconds, and every run.

#include "app/JdkTool.h"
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

int fail(const char* text) {
    std::fprintf(stderr, "ombrel-judge-start: %s\n", text);
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return fail("usage: ombrel-judge-start CHECKER_JAR [RUNS]");
    const int runs = argc > 2 ? std::atoi(argv[2]) : 10;
    QTemporaryDir work;
    const QString source = work.path() + "/Main.java";
    const QString tests = TestDiscovery::testsFolderOf(work.path());
    if (!write(source, kProgram) || !QDir().mkpath(tests) || !write(tests + "/01", "1 2\n") ||
        !write(tests + "/01.a", "3\n"))
        return fail("cannot write the program");
    const Environment env;
    JudgeJob job;
    job.java = JdkToolPath(env, "java");
    job.checkerJar = QString::fromLocal8Bit(argv[1]);
    job.sourceFile = source;
    job.runTarget = "Main";
    job.tests = TestDiscovery::discover(tests);

    TestRunner runner;
    QElapsedTimer clock;
    std::vector<double> starts;
    QObject::connect(&runner, &TestRunner::testStarted,
                     [&](int) { starts.push_back(clock.nsecsElapsed() / 1e6); });
    QSignalSpy finished(&runner, &TestRunner::finished);
    for (int i = 0; i < runs; ++i) {
        clock.start();
        runner.start(job);
        if (!finished.wait(120000) || starts.size() != size_t(i + 1))
            return fail("the program did not compile");
    }
    std::printf("first_ms=%.1f\n", starts.front());
    std::printf("later_median_ms=%.1f\n",
                median(std::vector<double>(starts.begin() + 1, starts.end())));
    std::printf("runs_ms=");
    for (double ms : starts)
        std::printf("%.1f ", ms);
    std::printf("\n");
    return 0;
}
