// Times the step-by-step run as the editor drives it: the same client, the same JVM options, the
// same panel. Side by side, alternating, after one warm-up round:
//   bare_ms    a bare `java -cp CLASSES MAIN` from its start to its first output;
//   stepper_ms the stepper from its start to the stop at main's first line;
//   run_ms     the whole "Запустить по шагам" with nothing prepared (the first run): the compile
//              on the warm checker into a folder of ours while the stepper and the program's JVM
//              start, to that same stop;
//   spare_ms   the same with the spare the editor prepares after an edit or a stop mark;
//   intent_ms  the same with "Отладка" opened 300 ms before the command: the spare launched then.
// Given another build's stepper jar (BEFORE_JAR), the last two again with that stepper in the same
// round (spare_before_ms, intent_before_ms): the change's figures side by side.
// Then, in one run stopped inside the program's loop, the time of one step: "over" sent until
// its stop (line, call stack and variables) has arrived and is shown in the panel "Переменные"
// (step_ms, one per step); after STEPS steps in all, the resident memory of the stepper's JVM
// (stepper_rss_mb) and of the program's (program_rss_mb). Then the same step with five
// watched expressions (one of them a method call) shown in "Наблюдение" beside the variables
// and the array of 20 opened, drawn as boxes (watch_step_ms). Last, in the editor's own session on
// the same program: the record of 1,000 stops, the editor's resident memory before and after them
// (record_mb), and one "Шаг назад" through them, trigger to the past stop shown (back_ms).
//
// Usage: ombrel-stepper-latency STEPPER_JAR CHECKER_JAR SOURCE.java CLASSES LOOP_LINE RUNS STEPS
//        [BEFORE_JAR]
// CLASSES holds the program compiled with javac -g; its first statement prints a line.

#include "Resident.h"
#include "debug/ArrayPicture.h"
#include "debug/DebugRun.h"
#include "debug/DebugSession.h"
#include "debug/DebugTexts.h"
#include "debug/StepperClient.h"
#include "debug/VariablesPanel.h"
#include "debug/WatchPanel.h"
#include "editor/JavaEditor.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTimer>
#include <QTreeWidget>
#include <cstdio>
#include <functional>

namespace {

using Kind = StepperMessage::Kind;

void waitUntil(const std::function<bool()>& done) {
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

double bareStart(const QString& classes, const QString& mainClass) {
    QProcess java;
    QElapsedTimer clock;
    clock.start();
    java.start("java", {"-cp", classes, mainClass});
    java.waitForReadyRead(60000);
    const double ms = clock.nsecsElapsed() / 1e6;
    java.kill();
    java.waitForFinished();
    return ms;
}

double stepperStart(const QString& jar, const StepperLaunch& launch) {
    StepperClient client;
    client.setCommand("java", StepperArguments(jar));
    bool stopped = false;
    QString failure;
    QObject::connect(&client, &StepperClient::received,
                     [&](const StepperMessage& m) { stopped = stopped || m.kind == Kind::Stop; });
    QObject::connect(&client, &StepperClient::unavailable, [&](const QString& r) { failure = r; });
    QElapsedTimer clock;
    clock.start();
    client.start(launch);
    waitUntil([&] { return stopped || !failure.isEmpty(); });
    const double ms = clock.nsecsElapsed() / 1e6;
    client.stop();
    if (!failure.isEmpty()) {
        std::fprintf(stderr, "stepper: %s\n", qPrintable(failure));
        return -1;
    }
    return ms;
}

double wholeStart(DebugRun& run, const DebugJob& job) {
    bool stopped = false;
    bool over = false;
    QObject scope;
    QObject::connect(&run, &DebugRun::received, &scope,
                     [&](const StepperMessage& m) { stopped = stopped || m.kind == Kind::Stop; });
    QObject::connect(&run, &DebugRun::ended, &scope, [&](int) { over = true; });
    QObject::connect(&run, &DebugRun::unavailable, &scope,
                     [&](const QString& r) { std::fprintf(stderr, "run: %s\n", qPrintable(r)); });
    QElapsedTimer clock;
    clock.start();
    run.start(job);
    waitUntil([&] { return stopped || over; });
    const double ms = clock.nsecsElapsed() / 1e6;
    run.stop();
    return stopped ? ms : -1;
}

// The pupil's program: the stepper's child process.
qint64 programOf(qint64 stepper) {
    for (const auto& [pid, parent] : ProcessParents())
        if (parent == stepper)
            return pid;
    return -1;
}

// With the spare the editor prepares after an edit or a stop mark: ready, and the machine
// quiet again, before the pupil's command.
double spareStart(DebugRun& run, const DebugJob& job, const char* residentKey = "spare_rss_mb") {
    bool ready = false;
    QObject scope;
    QObject::connect(&run, &DebugRun::spareReady, &scope, [&] { ready = true; });
    run.prepareSpare(job);
    waitUntil([&] { return ready || !run.hasSpare(); });
    if (!ready)
        return -1;
    bool rested = false;
    QTimer::singleShot(300, &scope, [&] { rested = true; });
    waitUntil([&] { return rested; });
    // What waiting costs: both JVMs of the spare, resident.
    const qint64 stepper = run.stepper().processId();
    std::printf("%s=%.1f\n", residentKey,
                ResidentMegabytes(stepper) + ResidentMegabytes(programOf(stepper)));
    return wholeStart(run, job);
}

// The pupil's way without a stop mark: "Отладка" opened (the spare got ready at once), the command
// chosen kChoosingMs later; timed from the command, as the others.
constexpr int kChoosingMs = 300;
double intentStart(DebugRun& run, const DebugJob& job) {
    run.prepareSpare(job);
    QObject scope;
    bool chosen = false;
    QTimer::singleShot(kChoosingMs, &scope, [&] { chosen = true; });
    waitUntil([&] { return chosen; });
    return wholeStart(run, job);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 8 && argc != 9) {
        std::fprintf(stderr,
                     "usage: %s STEPPER_JAR CHECKER_JAR SOURCE.java CLASSES LOOP_LINE RUNS STEPS "
                     "[BEFORE_JAR]\n",
                     argv[0]);
        return 2;
    }
    const QString stepperJar = QString::fromLocal8Bit(argv[1]);
    const QString checkerJar = QString::fromLocal8Bit(argv[2]);
    const QString source = QFileInfo(QString::fromLocal8Bit(argv[3])).absoluteFilePath();
    const QString classes = QString::fromLocal8Bit(argv[4]);
    const int loopLine = atoi(argv[5]);
    const int runs = atoi(argv[6]);
    const int steps = atoi(argv[7]);
    const QString mainClass = QFileInfo(source).completeBaseName();
    const QString folder = QFileInfo(source).absolutePath();
    const StepperLaunch launch{classes, mainClass, folder, classes};

    DebugRun run;
    DebugJob job;
    job.java = "java";
    job.checkerJar = checkerJar;
    job.stepperJar = stepperJar;
    job.sourceFile = source;
    job.runTarget = mainClass;
    DebugJob jobBefore = job;
    if (argc == 9)
        jobBefore.stepperJar = QString::fromLocal8Bit(argv[8]);
    for (int round = 0; round <= runs; ++round) {
        const double bare = bareStart(classes, mainClass);
        const double stepper = stepperStart(stepperJar, launch);
        const double whole = wholeStart(run, job);
        // With another build's stepper, each goes first in every other round.
        double spareBefore = 0, intentBefore = 0;
        const auto beforeWays = [&] {
            spareBefore = spareStart(run, jobBefore, "spare_before_rss_mb");
            intentBefore = intentStart(run, jobBefore);
        };
        if (argc == 9 && round % 2 == 1)
            beforeWays();
        const double spare = spareStart(run, job);
        const double intent = intentStart(run, job);
        if (argc == 9 && round % 2 == 0)
            beforeWays();
        if (stepper < 0 || whole < 0 || spare < 0 || intent < 0 || spareBefore < 0 ||
            intentBefore < 0)
            return 1;
        if (round == 0)
            continue; // warm-up: the disk cache, and the checker's first compile
        std::printf("bare_ms=%.2f\nstepper_ms=%.2f\nrun_ms=%.2f\nspare_ms=%.2f\nintent_ms=%.2f\n",
                    bare, stepper, whole, spare, intent);
        if (argc == 9)
            std::printf("spare_before_ms=%.2f\nintent_before_ms=%.2f\n", spareBefore, intentBefore);
        std::fflush(stdout);
    }

    StepperClient client;
    client.setCommand("java", StepperArguments(stepperJar));
    int stops = 0;
    StepperMessage last;
    QString failure;
    QObject::connect(&client, &StepperClient::received, [&](const StepperMessage& m) {
        if (m.kind == Kind::Stop) {
            ++stops;
            last = m;
        }
    });
    QObject::connect(&client, &StepperClient::unavailable, [&](const QString& r) { failure = r; });
    VariablesPanel panel;
    panel.resize(400, 600);
    panel.show();
    client.start(launch, {qMakePair(QFileInfo(source).fileName(), loopLine)});
    waitUntil([&] { return stops == 1 || !failure.isEmpty(); });
    client.send("continue");
    waitUntil([&] { return stops == 2 || !failure.isEmpty(); });
    int taken = 0;
    for (; taken < steps && failure.isEmpty(); ++taken) {
        const int before = stops;
        QElapsedTimer clock;
        clock.start();
        client.send("over");
        waitUntil([&] { return stops > before || !failure.isEmpty(); });
        if (!failure.isEmpty())
            break;
        panel.showStop(last);
        const double ms = clock.nsecsElapsed() / 1e6;
        // Every stop must be a whole one: a line of the loop, and the array among the variables.
        bool array = false;
        for (const StepperRow& row : last.rows)
            array = array || (row.name == "data" && row.value == "int[1000]");
        if (last.line < loopLine - 1 || last.line > loopLine + 4 || !array) {
            std::fprintf(stderr, "step %d stopped at line %d without the array\n", taken,
                         last.line);
            return 1;
        }
        // The first steps warm the stepper's JIT; the measured ones come after.
        if (taken >= 20 && taken < 20 + runs)
            std::printf("step_ms=%.2f\n", ms);
    }
    if (!failure.isEmpty()) {
        std::fprintf(stderr, "stepper: %s\n", qPrintable(failure));
        return 1;
    }
    const qint64 stepper = client.processId();
    std::printf("steps=%d\nstepper_rss_mb=%.1f\nprogram_rss_mb=%.1f\n", taken + 2,
                ResidentMegabytes(stepper), ResidentMegabytes(programOf(stepper)));

    // Five watched expressions, shown beside the variables at every step.
    WatchPanel watches;
    watches.setWatches({{"data[i] + a", false},
                        {"sum / (i + 1)", false},
                        {"a > b && c < d", false},
                        {"data.length - i", false},
                        {"Math.max(a, f)", false}});
    watches.show();
    client.send("watch", {"0 data[i] + a", "0 sum / (i + 1)", "0 a > b && c < d",
                          "0 data.length - i", "0 Math.max(a, f)"});
    // The small array opened: from now on its picture is drawn at every stop.
    for (QTreeWidgetItem* item : panel.variables()->findItems("small = int[20]", Qt::MatchExactly))
        item->setExpanded(true);
    for (int i = 0; i < 20 + runs && failure.isEmpty(); ++i) {
        const int before = stops;
        QElapsedTimer clock;
        clock.start();
        client.send("over");
        waitUntil([&] { return stops > before || !failure.isEmpty(); });
        panel.showStop(last);
        watches.showValues(last.watches);
        const double ms = clock.nsecsElapsed() / 1e6;
        if (last.watches.size() != 5 || !last.watches[4].error.isEmpty() ||
            !panel.variables()->findChild<ArrayPicture*>()) {
            std::fprintf(stderr, "a step without its five values or its array's picture\n");
            return 1;
        }
        if (i >= 20)
            std::printf("watch_step_ms=%.2f\n", ms);
    }
    client.stop();

    // The editor's own session: 1,000 stops recorded, then "Шаг назад" through them.
    JavaEditor editor;
    QFile text(source);
    text.open(QIODevice::ReadOnly);
    editor.setBytes(text.readAll());
    QPlainTextEdit messages;
    DebugSession::Actions actions{};
    for (QAction** a :
         {&actions.start, &actions.into, &actions.over, &actions.out, &actions.cursor,
          &actions.resume, &actions.pause, &actions.stop, &actions.toggle, &actions.back})
        *a = new QAction(&editor);
    DebugSession session(
        editor, messages, actions, [&]() -> std::optional<DebugJob> { return job; }, [] {});
    session.panels()->resize(900, 300);
    session.panels()->show();
    session.watches().setWatches(watches.watches());
    const auto stopped = [&] {
        waitUntil([&] { return session.state() == DebugSession::State::Suspended; });
    };
    actions.start->trigger();
    stopped();
    const double before = ResidentMegabytes(QCoreApplication::applicationPid());
    for (int i = 0; i < DebugTexts::kRecordedStops; ++i) {
        actions.over->trigger();
        stopped();
    }
    std::printf("record_mb=%.1f\n", ResidentMegabytes(QCoreApplication::applicationPid()) - before);
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        actions.back->trigger();
        app.processEvents(); // the panels drawn
        std::printf("back_ms=%.2f\n", clock.nsecsElapsed() / 1e6);
    }
    actions.stop->trigger();
    waitUntil([&] { return session.state() == DebugSession::State::Idle; });
    return 0;
}
