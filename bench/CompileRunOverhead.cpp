// Times the editor's own share of "compile and run through a script": from the trigger of
// cmd.script_compile_run until the terminal process has been started. A real main window
// opens the given Java file from a throw-away IDE folder whose jdk.ini names the recording
// stand-in terminal, so nothing but the editor's work lies between the two clock readings.
//
// Usage: ombrel-compile-run-overhead RECORD_TERMINAL FILE.java
// Prints "overhead_ms=<float>". The stand-in terminal would go on to compile and run the file;
// once it has recorded its start, its processes are ended, so that the next measurement
// starts on a quiet machine.

#include "SilentDialogs.h"
#include "app/Environment.h"
#include "commands/CommandMap.h"
#include "mainwindow/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

bool waitForFile(const QString& path, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (!QFile::exists(path)) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QTest::qWait(20);
    }
    return true;
}

// The stand-in terminal is started detached, so its processes are found by the log path
// that they, and only they, carry in their environment.
int endTerminalProcesses(const QString& log) {
    const QByteArray mark = "OMBREL_TERMINAL_LOG=" + log.toLocal8Bit();
    int ended = 0;
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
        bool isPid = false;
        const pid_t pid = entry.toInt(&isPid);
        if (!isPid || pid == getpid())
            continue;
        QFile environment("/proc/" + entry + "/environ");
        if (!environment.open(QIODevice::ReadOnly))
            continue;
        if (environment.readAll().split('\0').contains(mark) && kill(pid, SIGKILL) == 0)
            ++ended;
    }
    return ended;
}

int fail(const QString& text) {
    std::fprintf(stderr, "ombrel-compile-run-overhead: %s\n", qPrintable(text));
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 3)
        return fail("usage: ombrel-compile-run-overhead RECORD_TERMINAL FILE.java");
    const QString terminal = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    const QString source = QString::fromLocal8Bit(argv[2]);

    QTemporaryDir scratch;
    if (!scratch.isValid())
        return fail("no temporary folder");
    const QString ideDir = scratch.filePath("ide");
    const QString workDir = scratch.filePath("work");
    QDir().mkpath(ideDir);
    QDir().mkpath(workDir);
    QFile ini(ideDir + "/jdk.ini");
    if (!ini.open(QIODevice::WriteOnly) || ini.write(("\n" + terminal + "\n").toUtf8()) < 0)
        return fail("cannot write jdk.ini");
    ini.close();
    const QString file = workDir + "/" + QFileInfo(source).fileName();
    if (!QFile::copy(source, file))
        return fail("cannot copy " + source);
    const QString log = scratch.filePath("terminal");
    qputenv("OMBREL_TERMINAL_LOG", log.toLocal8Bit());
    // The pupil's own recovery copies are never offered, let alone deleted, by a measurement.
    qputenv("XDG_STATE_HOME", scratch.filePath("state").toLocal8Bit());

    Session session;
    SilentDialogs dialogs;
    const QString exePath = ideDir + "/Ombrel-mini";
    MainWindow window(session, dialogs, exePath, {exePath, file});
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return fail("the main window was never shown");
    QTest::qWait(200);
    QAction* command = window.commands().action("cmd.script_compile_run");

    const auto start = std::chrono::steady_clock::now();
    command->trigger();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();

    if (!dialogs.error.isEmpty())
        return fail(dialogs.error);
    if (!waitForFile(log + ".args", 10000))
        return fail("the terminal never started");
    // Repeated: a process may have started a child while the first ones were ended.
    while (endTerminalProcesses(log) > 0)
        QTest::qWait(50);
    std::printf("overhead_ms=%.2f\n", ms);
    return 0;
}
