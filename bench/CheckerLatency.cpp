// Times the compile checker as the editor uses it: the same client, the same JVM options.
// From a text change being sent until its findings arrive, with the checker warm; the first
// answer after the checker's start; and the checker's resident memory after a run of checks.
//
// Usage: ombrel-checker-latency CHECKER_JAR FILE.java RUNS CHECKS_FOR_MEMORY
// Prints "first_ms=<float>", one "warm_ms=<float>" per run and "rss_mb=<float>"; every answer
// must carry exactly one error, or it fails.

#include "Resident.h"
#include "check/CheckInput.h"
#include "check/CheckerClient.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace {

// Sends the text and returns the milliseconds until its answer; -1 on failure.
double timeCheck(CheckerClient& client, const CheckRequest& request) {
    bool done = false, ok = false;
    QObject scope;
    QObject::connect(&client, &CheckerClient::answered, &scope, [&](const CheckAnswer& a) {
        done = true;
        ok = a.diagnostics.size() == 1 && a.diagnostics[0].isError();
    });
    QObject::connect(&client, &CheckerClient::unavailable, &scope, [&](const QString& why) {
        std::fprintf(stderr, "checker unavailable: %s\n", qPrintable(why));
        done = true;
    });
    QElapsedTimer clock;
    clock.start();
    client.send(request);
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double ms = clock.nsecsElapsed() / 1e6;
    return ok ? ms : -1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s CHECKER_JAR FILE.java RUNS CHECKS_FOR_MEMORY\n", argv[0]);
        return 2;
    }
    const QString jar = QString::fromLocal8Bit(argv[1]);
    const QString file = QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath();
    const int runs = atoi(argv[3]);
    const int memoryChecks = atoi(argv[4]);
    QFile source(file);
    if (!source.open(QIODevice::ReadOnly))
        return 2;
    CheckRequest request;
    request.file = file;
    request.sourcePath = CheckSourceRoot(file, QString());
    request.classPath = request.sourcePath;
    request.text = source.readAll();

    CheckerClient client;
    client.setCommand(QStringLiteral("java"), CheckerArguments(jar));
    const double first = timeCheck(client, request);
    if (first < 0)
        return 1;
    std::printf("first_ms=%.2f\n", first);
    // Warm-up: the client compiler has the compiler's hot paths after a handful of checks.
    for (int i = 0; i < 10; ++i)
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
    std::printf("rss_mb=%.1f\n", ResidentMegabytes(client.processId()));
    return 0;
}
