// A pupil's whole footprint: a real main window goes through a usual session while the
// proportional set size (PSS, /proc/PID/smaps_rollup) of this process and of every process
// below it (the checker, the test runner's programs, the stepper and the program it runs, the
// archive's maker) is summed once a second. PSS rather than the resident size, so that pages
// the processes share (the JDK's libraries and class-data archive, Qt) count once over all of
// them, as they cost a machine that holds many pupils.
//
// The session: the task TASK_FOLDER is opened (its solution, a 300-line program), EDITS edits,
// each checked by the error check as the pupil types; "Проверить на тестах" (F5) on the task's
// tests; "Запустить по шагам" and STEPS steps; "Остановить"; then IDLE_S seconds idle.
// The IDE folder IDE_FOLDER holds the jars and the jdk.ini that names the Java.
//
// Usage: ombrel-footprint IDE_FOLDER TASK_FOLDER EDITS STEPS IDLE_S
// Prints one line per sample, "sample t=<s> phase=<name> rss_mb=<total> pss_mb=<total>
// <process>=<PSS MB>...",
// then "peak_mb=<float> peak_phase=<name> idle_end_mb=<float>".

#include "Resident.h"
#include "SilentDialogs.h"
#include "WaitUntil.h"
#include "app/Environment.h"
#include "check/ErrorCheck.h"
#include "commands/CommandMap.h"
#include "debug/DebugCommands.h"
#include "debug/DebugSession.h"
#include "editor/JavaEditor.h"
#include "judge/TestRunner.h"
#include "judge/TestsWindow.h"
#include "mainwindow/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <map>
#include <unistd.h>

namespace {

// What a process is, for the breakdown: the editor, or a JVM by its jar or main class.
QString nameOf(qint64 pid) {
    if (pid == getpid())
        return QStringLiteral("editor");
    QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!cmdline.open(QIODevice::ReadOnly))
        return QStringLiteral("gone");
    const QList<QByteArray> words = cmdline.readAll().split('\0');
    for (const QByteArray& word : words) {
        if (word.endsWith("ombrel-checker.jar"))
            return QStringLiteral("checker");
        if (word.endsWith("ombrel-stepper.jar"))
            return QStringLiteral("stepper");
        if (word.startsWith("-XX:ArchiveClassesAtExit") || word.startsWith("-XX:AOTCacheOutput") ||
            word.startsWith("-XX:AOTMode=record"))
            return QStringLiteral("maker");
    }
    const QString program = QFileInfo(QString::fromLocal8Bit(words.value(0))).fileName();
    return program == QLatin1String("java") ? QStringLiteral("program") : program;
}

// This process and all below it, each with what it is: a process below the maker (the JVM
// that assembles a start-up cache) is part of the maker's work.
QList<QPair<qint64, QString>> family() {
    std::multimap<qint64, qint64> children;
    for (const auto& [pid, parent] : ProcessParents())
        children.emplace(parent, pid);
    QList<QPair<qint64, QString>> all{{getpid(), nameOf(getpid())}};
    for (int i = 0; i < all.size(); ++i) {
        const auto [from, to] = children.equal_range(all[i].first);
        for (auto it = from; it != to; ++it)
            all.append({it->second, all[i].second == QLatin1String("maker") ? all[i].second
                                                                            : nameOf(it->second)});
    }
    return all;
}

struct Sampler {
    QElapsedTimer clock;
    QString phase = QStringLiteral("start");
    double peakMb = 0;
    QString peakPhase;
    double lastMb = 0;

    void sample() {
        std::map<QString, double> byName;
        double total = 0;
        double resident = 0; // every shared page counted in full, for comparison
        for (const auto& [pid, name] : family()) {
            const double mb = qMax(0.0, ProportionalMegabytes(pid));
            byName[name] += mb;
            total += mb;
            resident += qMax(0.0, ResidentMegabytes(pid));
        }
        QString parts;
        for (const auto& [name, mb] : byName)
            parts += QStringLiteral(" %1=%2").arg(name).arg(mb, 0, 'f', 1);
        std::printf("sample t=%.0f phase=%s rss_mb=%.1f pss_mb=%.1f%s\n", clock.elapsed() / 1000.0,
                    qPrintable(phase), resident, total, qPrintable(parts));
        std::fflush(stdout);
        lastMb = total;
        if (total > peakMb) {
            peakMb = total;
            peakPhase = phase;
        }
    }
};

// The solution's line (from 0) inside main where the pupil types.
constexpr int kTypedLine = 4;

int fail(const QString& text) {
    std::fprintf(stderr, "ombrel-footprint: %s\n", qPrintable(text));
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 6)
        return fail("usage: ombrel-footprint IDE_FOLDER TASK_FOLDER EDITS STEPS IDLE_S");
    const QString ideDir = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    const QString task = QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath();
    const int edits = atoi(argv[3]);
    const int steps = atoi(argv[4]);
    const int idleSeconds = atoi(argv[5]);

    Session session;
    SilentDialogs dialogs;
    dialogs.folderToChoose = task;
    dialogs.unsaved = UnsavedAnswer::Save;
    const QString exePath = ideDir + "/Ombrel-mini";
    MainWindow window(session, dialogs, exePath, {exePath});
    Sampler sampler;
    sampler.clock.start();
    QTimer every;
    QObject::connect(&every, &QTimer::timeout, [&] { sampler.sample(); });
    every.start(1000);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return fail("the main window was never shown");
    const auto trigger = [&](const char* id) { window.commands().action(id)->trigger(); };

    sampler.phase = QStringLiteral("open");
    trigger("cmd.open_task");
    if (!dialogs.error.isEmpty())
        return fail(dialogs.error);
    int checks = 0;
    QObject::connect(&window.errorCheck(), &ErrorCheck::checked, [&] { ++checks; });
    if (!WaitUntil([&] { return checks > 0; }, 120000))
        return fail("the opened solution was never checked");

    sampler.phase = QStringLiteral("edits");
    JavaEditor* editor = window.editor();
    for (int i = 0; i < edits; ++i) {
        const int before = checks;
        // A line typed inside main, one character at a time, as the pupil types.
        const QString line = QStringLiteral("int extra%1 = %1;").arg(i);
        editor->setCursorPosition(kTypedLine, 0);
        for (const QChar c : line)
            QTest::keyClicks(editor, QString(c));
        QTest::keyClick(editor, Qt::Key_Return);
        if (!WaitUntil([&] { return checks > before; }, 60000))
            return fail(QStringLiteral("edit %1 was never checked").arg(i));
    }

    sampler.phase = QStringLiteral("tests");
    trigger("cmd.run_tests");
    TestsWindow* tests = window.findChild<TestsWindow*>();
    if (!tests)
        return fail("no tests window: " + dialogs.error + dialogs.lastMessage);
    if (!WaitUntil([&] { return !tests->runner().isRunning(); }, 180000))
        return fail("the tests never ended");

    sampler.phase = QStringLiteral("steps");
    trigger("cmd.debug_start");
    DebugSession* debug = window.debug().session();
    const auto waitFor = [&](DebugSession::State state) {
        return WaitUntil([&] { return debug->state() == state; }, 90000);
    };
    if (!debug || !waitFor(DebugSession::State::Suspended))
        return fail("the step-by-step run never stopped at main: " + dialogs.error +
                    dialogs.lastMessage);
    for (int i = 0; i < steps; ++i) {
        trigger("cmd.step_over");
        if (!waitFor(DebugSession::State::Suspended))
            return fail(QStringLiteral("step %1 never stopped").arg(i));
    }
    trigger("cmd.debug_stop");
    if (!waitFor(DebugSession::State::Idle))
        return fail("the run never stopped");

    sampler.phase = QStringLiteral("idle");
    QTest::qWait(idleSeconds * 1000);
    sampler.sample();
    std::printf("peak_mb=%.1f peak_phase=%s idle_end_mb=%.1f\n", sampler.peakMb,
                qPrintable(sampler.peakPhase), sampler.lastMb);
    return 0;
}
