// Times the compile checker as the editor uses it: the same client, the same JVM options.
// The first answer after opening a file, FIRST_RUNS times each way, alternated so that the
// machine's load weighs on all alike: from a checker with its class-data archive or start-up
// cache (made once beforehand, as the editor makes it on first use) started and warmed up as
// the window is painted, the file's check coming 300 ms later, as in the editor; from a checker
// without the archive started with that check; and from one with the archive started then; from a
// text change being sent until its findings arrive, with the checker warm; and the checker's
// resident memory after a run of checks and five compiles for tests, the work one checker does for
// the error list and the test runner.
//
// Usage: ombrel-checker-latency CHECKER_JAR FILE.java RUNS CHECKS_FOR_MEMORY FIRST_RUNS
// Prints one "first_plain_ms=<float>", "first_shared_ms=<float>" and
// "first_headstart_ms=<float>" per first run, one
// "warm_ms=<float>" per run and "rss_mb=<float>"; every answer must carry exactly one error,
// or it fails.

#include "Resident.h"
#include "TimedRequest.h"
#include "check/CheckInput.h"
#include "check/CheckerClient.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

namespace {

// Sends the text and returns the milliseconds until its answer; -1 on failure or when the
// answer does not hold exactly the errors expected.
double timeCheck(CheckerClient& client, const CheckRequest& request, int errors = 1) {
    CheckAnswer a;
    const double ms = TimeRequest(client, request, &a);
    const bool ok =
        a.handled && a.diagnostics.size() == errors && (errors == 0 || a.diagnostics[0].isError());
    return ok ? ms : -1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s CHECKER_JAR FILE.java RUNS CHECKS_FOR_MEMORY FIRST_RUNS\n",
                     argv[0]);
        return 2;
    }
    const QString jar = QString::fromLocal8Bit(argv[1]);
    const QString file = QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath();
    const int runs = atoi(argv[3]);
    const int memoryChecks = atoi(argv[4]);
    const int firstRuns = atoi(argv[5]);
    QFile source(file);
    if (!source.open(QIODevice::ReadOnly))
        return 2;
    CheckRequest request;
    request.file = file;
    request.sourcePath = CheckSourceRoot(file, QString());
    request.classPath = request.sourcePath;
    request.text = source.readAll();

    QTemporaryDir shareFolder;
    {
        // The archive, made as the editor makes it after a checker's first answer.
        CheckerClient maker;
        maker.setCommand(QStringLiteral("java"), CheckerArguments(jar));
        maker.setShareFolder(shareFolder.path());
        bool made = false, ok = false;
        QObject::connect(&maker, &CheckerClient::shareMade, [&](bool success) {
            made = true;
            ok = success;
        });
        if (timeCheck(maker, request) < 0)
            return 1;
        while (!made)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (!ok) {
            std::fprintf(stderr, "the class-data archive could not be made\n");
            return 1;
        }
    }
    // The editor's way: the checker started with its cache as the window is painted, warmed by
    // the self-check, and the file's first check kOpenedAfterMs later (the earliest there is: a
    // file named on the command line, checked that long after the window is shown). Against
    // it, a checker without the cache started at the moment of that check, and (for the
    // record) one with the cache started then.
    constexpr int kOpenedAfterMs = 300;
    enum Way { Plain, Shared, HeadStart };
    const char* names[] = {"first_plain_ms", "first_shared_ms", "first_headstart_ms"};
    for (int run = 0; run < firstRuns; ++run) {
        for (const Way way : {Plain, Shared, HeadStart}) {
            CheckerClient fresh;
            fresh.setCommand(QStringLiteral("java"), CheckerArguments(jar));
            if (way != Plain)
                fresh.setShareFolder(shareFolder.path());
            if (way == HeadStart) {
                fresh.warmUp(CheckerSelfCheck());
                QEventLoop opening;
                QTimer::singleShot(kOpenedAfterMs, &opening, &QEventLoop::quit);
                opening.exec();
            }
            const double first = timeCheck(fresh, request);
            if (first < 0)
                return 1;
            if (fresh.starts() != 1) {
                std::fprintf(stderr, "the first answer came from a checker started again\n");
                return 1;
            }
            std::printf("%s=%.2f\n", names[way], first);
            std::fflush(stdout);
        }
    }

    CheckerClient client;
    client.setCommand(QStringLiteral("java"), CheckerArguments(jar));
    client.setShareFolder(shareFolder.path());
    // Warm-up: the client compiler has the compiler's hot paths after a handful of checks.
    for (int i = 0; i < 11; ++i)
        timeCheck(client, request);
    int total = 11;
    for (int run = 0; run < runs; ++run) {
        // A change as the pupil makes one: the text differs from the last one sent.
        request.text += run % 2 ? "\n" : " ";
        const double ms = timeCheck(client, request);
        if (ms < 0)
            return 1;
        std::printf("warm_ms=%.2f\n", ms);
        std::fflush(stdout);
        ++total;
    }
    while (total < memoryChecks) {
        request.text += ' ';
        if (timeCheck(client, request) < 0)
            return 1;
        ++total;
    }
    // Five test runs, each compiling the mended program into its class folder first.
    for (int i = 0; i < 5; ++i) {
        QTemporaryDir classes;
        CheckRequest compile = request;
        compile.text.replace("doubld", "doubled");
        compile.classPath = classes.path();
        compile.outputDir = classes.path();
        if (timeCheck(client, compile, 0) < 0)
            return 1;
    }
    std::printf("rss_mb=%.1f\n", ResidentMegabytes(client.processId()));
    // What it holds once the pupil stops typing: it gives its heap back after 2 s idle.
    QTimer::singleShot(3000, &app, &QCoreApplication::quit);
    app.exec();
    std::printf("rss_idle_mb=%.1f\n", ResidentMegabytes(client.processId()));
    return 0;
}
