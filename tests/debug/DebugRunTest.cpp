/*
 * Runs DebugRun against a real Java with the checker and stepper jars, and checks what the pupil
 * is told, which processes exist and what stays on disk. A test writes a source into a temporary
 * folder, attaches a Recorder to the run, starts a job and spins the Qt event loop until the
 * recorded signals show a stop or an end. Tests of the spare first call Prepare, which has to come
 * before start and hands back the process numbers and class folder to compare with later. The
 * process checks read /proc, so they need Linux.
 */
#include "debug/DebugRun.h"
#include "TempIdeFolder.h"
#include "debug/DebugTexts.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>

namespace {

using Kind = StepperMessage::Kind;

// Turns the run's signals into plain fields that a test can poll. The lambdas write through this,
// so the recorder must stay where it was built for as long as the run can signal.
struct Recorder {
    explicit Recorder(DebugRun& run) {
        QObject::connect(&run, &DebugRun::received, [this](const StepperMessage& m) { got << m; });
        QObject::connect(&run, &DebugRun::compileFailed,
                         [this](const QList<Diagnostic>& d, const QString& f) {
                             diagnostics = d;
                             failure = f;
                             compileFailed = true;
                             // Counted here and for unavailable alike, so a test can demand
                             // exactly one message, or none, whichever way a run fails.
                             ++said;
                         });
        QObject::connect(&run, &DebugRun::unavailable, [this](const QString& r) {
            failure = r;
            ++said;
        });
        QObject::connect(&run, &DebugRun::ended, [this](int code) { exitCode = code; });
    }
    // qWait keeps handling events between the checks; a plain sleep would hold back the process
    // events that the signals come from. The condition is asked once more at the end, so the
    // result is right even when time ran out.
    bool waitUntil(const std::function<bool()>& done, int timeoutMs = 90000) {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < timeoutMs)
            QTest::qWait(10);
        return done();
    }
    // Finds a stop by its place among the stops, counted from 0, or gives null. seen grows on
    // stops alone, because && skips the increment for other kinds: with Output, Stop, Stop
    // recorded, stop(1) passes over the first Stop (0 is not 1) and returns the second. The
    // pointer leads into got and may dangle once another message is appended, so ask again after a
    // wait.
    const StepperMessage* stop(int index) const {
        int seen = 0;
        for (const StepperMessage& m : got)
            if (m.kind == Kind::Stop && seen++ == index)
                return &m;
        return nullptr;
    }
    QList<StepperMessage> got;
    QList<Diagnostic> diagnostics;
    QString failure;
    bool compileFailed = false;
    int said = 0; // failures told to the pupil
    // Empty until the run ends, so that 0 and -1 both remain real results and a finished run can
    // be told from one still going.
    std::optional<int> exitCode;
};

// Leaves the marks unset and names java without a path; tests that need stop marks or another Java
// change the job they get back.
DebugJob jobFor(const QString& source, const QString& target) {
    DebugJob job;
    job.java = "java";
    job.checkerJar = QStringLiteral(OMBREL_CHECKER_JAR);
    job.stepperJar = QStringLiteral(OMBREL_STEPPER_JAR);
    job.sourceFile = source;
    job.runTarget = target;
    return job;
}

// The processes the stepper started: the program's JVM. (A child is listed under the thread
// that forked it, so every thread of the stepper is asked.)
QList<qint64> ChildrenOf(qint64 pid) {
    QList<qint64> children;
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile file(tasks + "/" + task + "/children");
        // A thread may end between the listing and the open; it is passed over. The file holds
        // numbers with a blank after each, so "123 456 " splits into two numbers and an empty
        // piece, which is dropped below.
        if (file.open(QIODevice::ReadOnly))
            for (const QByteArray& child : file.readAll().split(' '))
                if (!child.trimmed().isEmpty())
                    children << child.trimmed().toLongLong();
    }
    return children;
}

// Gives the process up to ten seconds to disappear and reports how it stands afterwards, since
// killing and reaping take a moment.
bool Gone(qint64 pid) {
    QElapsedTimer clock;
    clock.start();
    // A killed child stays a zombie until its parent reaps it; that is gone too.
    const auto alive = [pid] {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return false;
        const QByteArray text = stat.readAll();
        // The state letter follows the command name in brackets, and that name may itself hold
        // blanks or brackets, so the closing one is searched from the end. In "42 (java) Z 41" it
        // is at 8, and the letter at 10 is Z.
        return text.mid(text.lastIndexOf(')') + 2, 1) != "Z";
    };
    while (alive() && clock.elapsed() < 10000)
        QTest::qWait(20);
    return !alive();
}

const char kMain[] = "public class Main {\n"
                     "    public static void main(String[] a) {\n"
                     "        int x = 5;\n"
                     "        System.out.println(x * 2);\n"
                     "    }\n"
                     "}\n";

// A spare: the stepper and the program's JVM, launched before the classes exist, waiting.
struct Spare {
    qint64 stepper = 0;
    qint64 program = 0;
    QString classes;
};

// Launches a spare and waits until it reports ready. The checks are EXPECT, since ASSERT returns
// without a value and cannot be used in a function that has to return one.
Spare Prepare(DebugRun& run, const DebugJob& job) {
    bool ready = false;
    // Context of the connection: it is destroyed on return and takes the lambda with it. Without
    // it a later spareReady would write to ready after that local is gone.
    QObject scope;
    QObject::connect(&run, &DebugRun::spareReady, &scope, [&] { ready = true; });
    run.prepareSpare(job);
    QElapsedTimer clock;
    clock.start();
    while (!ready && clock.elapsed() < 60000)
        QTest::qWait(10);
    EXPECT_TRUE(ready);
    Spare spare{run.stepper().processId(), 0, run.classFolder()};
    const QList<qint64> children = ChildrenOf(spare.stepper);
    EXPECT_EQ(children.size(), 1);
    // value gives 0 for an empty list, so a failed launch shows up as a failed check and not as an
    // index out of range.
    spare.program = children.value(0);
    // Nothing is compiled yet, and the program waits before it looks for its class.
    EXPECT_TRUE(QDir(spare.classes).isEmpty());
    return spare;
}

TEST(DebugRunTest, SpareIsTheNextRunOfItsProgramCompiledAfterItWasLaunched) {
    TempIdeFolder pupil;
    const QString source = pupil.write("Main.java", kMain);
    DebugRun run;
    Recorder r(run);
    DebugJob job = jobFor(source, "Main");
    const Spare spare = Prepare(run, job);
    // The mark is added after the spare was launched, so a difference in marks must not cost the
    // run its spare.
    job.marks = {4};
    run.start(job);
    // An end counts as well, so a run that fails stops the wait at once; the next check then
    // insists on a stop.
    ASSERT_TRUE(r.waitUntil([&] { return r.stop(0) || r.exitCode; })) << r.failure.toStdString();
    ASSERT_TRUE(r.stop(0));
    EXPECT_EQ(r.stop(0)->line, 3);
    // The very processes of the spare run the program.
    EXPECT_EQ(run.stepper().processId(), spare.stepper);
    EXPECT_EQ(ChildrenOf(spare.stepper), QList<qint64>{spare.program});
    EXPECT_EQ(run.classFolder(), spare.classes);
    run.stepper().send("continue");
    ASSERT_TRUE(r.waitUntil([&] { return r.stop(1) != nullptr; }));
    EXPECT_EQ(r.stop(1)->line, 4);
    run.stepper().send("continue");
    ASSERT_TRUE(r.waitUntil([&] { return r.exitCode.has_value(); }));
    EXPECT_EQ(*r.exitCode, 0);
    // Being used consumes the spare, and its class folder goes with the run that took it over.
    EXPECT_FALSE(run.hasSpare());
    EXPECT_FALSE(QDir(spare.classes).exists());
    EXPECT_TRUE(Gone(spare.program));
}

// A spare launched for one program is no use to another one, in another folder or on another
// Java: it goes, and the run starts afresh.
TEST(DebugRunTest, SpareForAnotherRunGivesWayAndNothingOfItStays) {
    TempIdeFolder pupil;
    pupil.makeDir("other");
    const QString source = pupil.write("Main.java", kMain);
    const QString moved = pupil.write("other/Main.java", kMain);
    const QString renamed = pupil.write("Second.java", QByteArray(kMain).replace("Main", "Second"));
    const struct {
        const char* why;
        DebugJob job;
    } cases[] = {
        {"another class", jobFor(renamed, "Second")},
        {"another folder", jobFor(moved, "Main")},
        {"another Java",
         [&] {
             DebugJob j = jobFor(source, "Main");
             // The text differs from "java" even where both lead to the same program, and that
             // difference alone has to bring a new stepper.
             j.java = QStringLiteral("/usr/bin/java");
             return j;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        DebugRun run;
        Recorder r(run);
        const Spare spare = Prepare(run, jobFor(source, "Main"));
        run.start(c.job);
        // No events are handled between start and this check, so start itself has to remove the
        // spare's folder before it returns.
        EXPECT_FALSE(QDir(spare.classes).exists());
        EXPECT_TRUE(Gone(spare.program));
        ASSERT_TRUE(r.waitUntil([&] { return r.stop(0) || r.exitCode; }))
            << r.failure.toStdString();
        ASSERT_TRUE(r.stop(0));
        // Main.java names both the spare's source and the one in the other folder, so in that case
        // the process number below is what tells the two runs apart.
        EXPECT_EQ(r.stop(0)->source, QFileInfo(c.job.sourceFile).fileName());
        EXPECT_NE(run.stepper().processId(), spare.stepper);
        run.stop();
        // Checked without a wait, so the stepper must no longer count as running when stop
        // returns.
        EXPECT_FALSE(run.stepper().running());
    }
}

// Dropped, or killed while it waits: no word to the pupil, nothing left, and the next run
// starts as if there had been none.
TEST(DebugRunTest, SpareThatIsDroppedOrDiesLeavesNothingAndSaysNothing) {
    const struct {
        const char* why;
        std::function<void(DebugRun&, const Spare&)> end;
    } cases[] = {
        {"dropped", [](DebugRun& run, const Spare&) { run.dropSpare(); }},
        {"stepper killed", [](DebugRun&, const Spare& s) { ::kill(pid_t(s.stepper), SIGKILL); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        TempIdeFolder pupil;
        const QString source = pupil.write("Main.java", kMain);
        DebugRun run;
        Recorder r(run);
        const Spare spare = Prepare(run, jobFor(source, "Main"));
        c.end(run, spare);
        // The death of a killed stepper is learnt through the event loop, so hasSpare may still be
        // true for a moment.
        ASSERT_TRUE(r.waitUntil([&] { return !run.hasSpare(); }));
        EXPECT_TRUE(Gone(spare.stepper));
        EXPECT_TRUE(Gone(spare.program));
        EXPECT_FALSE(QDir(spare.classes).exists());
        // Asked before the next start, as that run's signals go into the same recorder.
        EXPECT_EQ(r.said, 0);
        EXPECT_FALSE(r.exitCode.has_value());
        run.start(jobFor(source, "Main"));
        ASSERT_TRUE(r.waitUntil([&] { return r.stop(0) || r.exitCode; }))
            << r.failure.toStdString();
        EXPECT_TRUE(r.stop(0));
        run.stop();
    }
}

TEST(DebugRunTest, CompileErrorStartsNothingAndLeavesNoFolder) {
    TempIdeFolder pupil;
    // The third line lacks its semicolon, and the diagnostic has to name that line.
    const QString source = pupil.write("Main.java", "public class Main {\n"
                                                    "    public static void main(String[] a) {\n"
                                                    "        int x = 5\n"
                                                    "    }\n"
                                                    "}\n");
    DebugRun run;
    Recorder r(run);
    run.start(jobFor(source, "Main"));
    // Taken before the wait, so the folder can still be looked up by name after the run has ended.
    const QString classes = run.classFolder();
    ASSERT_TRUE(r.waitUntil([&] { return r.exitCode.has_value(); }));
    EXPECT_TRUE(r.compileFailed);
    ASSERT_FALSE(r.diagnostics.isEmpty());
    EXPECT_EQ(r.diagnostics.first().line, 3);
    // -1 is the code of a run whose program was never started.
    EXPECT_EQ(*r.exitCode, -1);
    EXPECT_FALSE(run.stepper().running());
    EXPECT_FALSE(QDir(classes).exists());
}

TEST(DebugRunTest, PackagedProgramRunsFromOurFolderWhichGoesWhenItEnds) {
    TempIdeFolder pupil;
    pupil.makeDir("school");
    const QString source =
        pupil.write("school/Main.java", "package school;\n"
                                        "\n"
                                        "public class Main {\n"
                                        "    public static void main(String[] a) {\n"
                                        "        int x = 5;\n"
                                        "        System.out.println(x * 2);\n"
                                        "    }\n"
                                        "}\n");
    DebugRun run;
    Recorder r(run);
    DebugJob job = jobFor(source, "school.Main");
    job.marks = {6};
    run.start(job);
    const QString classes = run.classFolder();
    ASSERT_TRUE(r.waitUntil([&] { return r.stop(0) || r.exitCode; })) << r.failure.toStdString();
    ASSERT_TRUE(r.stop(0)) << r.failure.toStdString();
    EXPECT_EQ(r.stop(0)->line, 5);
    // Looked at during the stop, because the folder is removed at the end. The compiler puts the
    // class under a folder named after its package.
    EXPECT_TRUE(QFileInfo(classes + "/school/Main.class").isFile());
    run.stepper().send("continue");
    ASSERT_TRUE(r.waitUntil([&] { return r.stop(1) != nullptr; }));
    EXPECT_EQ(r.stop(1)->reason, "break");
    EXPECT_EQ(r.stop(1)->line, 6);
    run.stepper().send("continue");
    ASSERT_TRUE(r.waitUntil([&] { return r.exitCode.has_value(); }));
    EXPECT_EQ(*r.exitCode, 0);
    EXPECT_FALSE(QDir(classes).exists());
    // Nothing was written beside the source.
    EXPECT_EQ(QDir(pupil.file("school")).entryList(QDir::Files), QStringList{"Main.java"});
    EXPECT_FALSE(run.stepper().running());
}

// A Java that cannot run the stepper: one message in the run's words, the run over, nothing of
// it left behind.
TEST(DebugRunTest, JavaThatCannotStepIsSaidOnceAndLeavesNothing) {
    const struct {
        const char* why;
        QString java;
        QString said;
    } cases[] = {
        {"no Java there", "/nonexistent/java",
         QString::fromUtf8(DebugTexts::kNoJava).arg("/nonexistent/java")},
        {"no such command", "java-that-is-not-installed",
         QString::fromUtf8(DebugTexts::kNoJava).arg("java-that-is-not-installed")},
        // A JDK cut without the debugging interface: the program compiles, the stepper refuses.
        {"no jdk.jdi", QStringLiteral(OMBREL_NO_JDI_JAVA), QString::fromUtf8(DebugTexts::kNoJdi)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        TempIdeFolder pupil;
        const QString source =
            pupil.write("Main.java", "public class Main {\n"
                                     "    public static void main(String[] a) {\n"
                                     "        System.out.println(1);\n"
                                     "    }\n"
                                     "}\n");
        DebugRun run;
        Recorder r(run);
        DebugJob job = jobFor(source, "Main");
        job.java = c.java;
        run.start(job);
        // May be empty when Java could not be started, so the check below accepts either no folder
        // name or a folder that is gone.
        const QString classes = run.classFolder();
        ASSERT_TRUE(r.waitUntil([&] { return r.exitCode.has_value(); }));
        EXPECT_EQ(r.failure, c.said);
        EXPECT_EQ(r.said, 1);
        EXPECT_FALSE(r.compileFailed);
        EXPECT_EQ(*r.exitCode, -1);
        EXPECT_FALSE(run.active());
        EXPECT_FALSE(run.stepper().running());
        EXPECT_TRUE(classes.isEmpty() || !QDir(classes).exists()) << classes.toStdString();
        // Even the case where the stepper does start passes on no message of its own; its refusal
        // reaches the recorder through unavailable.
        EXPECT_TRUE(r.got.isEmpty());
        EXPECT_EQ(QDir(pupil.path()).entryList(QDir::Files), QStringList{"Main.java"});
    }
}

} // namespace
