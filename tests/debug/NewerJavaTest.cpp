/*
 * Runs small Java 25 programs under the stepper and checks where they first stop and what is shown
 * there. One test takes a table of sources through SteppedRun and lets each program finish; the
 * other goes through DebugRun, as the editor does, and gathers its signals until a stop or a
 * failure arrives. Both are skipped when the JDK's javac is not executable.
 */
#include "SteppedRun.h"
#include "debug/DebugRun.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

using Kind = StepperMessage::Kind;

const QString& kJava25 = kJava25Bin;

// Programs of Java 25's forms, each with the line the run must first stop at ("// @first")
// and the rows shown there.
struct Case {
    const char* what;
    // The class to launch, which need not declare main itself: "Child" is launched, but its marked
    // line is in Base.
    const char* name;
    const char* source;
    // An empty list is an expectation too: no top-level row may be shown.
    QStringList rows; // of the first stop, in the panel's order
};

// The marker stands only in the main that must be chosen. In "Both" a stop in the static main()
// would fail on the line, and on the row "args = String[0]" as well.
TEST(NewerJavaTest, InstanceMainStopsAtItsFirstLineChosenAsTheLauncherChoosesIt) {
    if (!QFileInfo(kJava25 + "/javac").isExecutable())
        GTEST_SKIP() << "Temurin 25 is not installed at " << kJava25.toStdString()
                     << "; the forms of Java 25 cannot be stepped here";
    const Case cases[] = {
        {"a compact source file with a field of its implicit class",
         "Main",
         "int count = 2;\n"
         "\n"
         "void main() {\n"
         "    int x = count + 1; // @first\n"
         "    IO.println(x);\n"
         "}\n",
         {"count = 2"}},
        {"an instance main(String[]) in a class",
         "Hello",
         "public class Hello {\n"
         "    String who = \"мир\";\n"
         "\n"
         "    void main(String[] args) {\n"
         "        System.out.println(who); // @first\n"
         "    }\n"
         "}\n",
         {"args = String[0]", "who = \"мир\""}},
        {"main(String[]) wins over a static main() beside it",
         "Both",
         "class Both {\n"
         "    static void main() {\n"
         "        System.out.println(\"без аргументов\");\n"
         "    }\n"
         "\n"
         "    void main(String[] args) {\n"
         "        System.out.println(\"с аргументами\"); // @first\n"
         "    }\n"
         "}\n",
         {"args = String[0]"}},
        {"a main() inherited from the pupil's own class",
         "Child",
         "class Base {\n"
         "    void main() {\n"
         "        System.out.println(\"база\"); // @first\n"
         "    }\n"
         "}\n"
         "\n"
         "class Child extends Base {\n"
         "}\n",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SteppedRun run(SteppedProgram{c.name, c.source, kJava25});
        const StepperMessage first = run.start();
        EXPECT_EQ(first.reason, "start");
        EXPECT_EQ(first.line, run.line("first"));
        // Must hold before frames[0] is read; a failure here ends the whole test, so later cases
        // do not run.
        ASSERT_FALSE(first.frames.isEmpty());
        // Named on the call stack like a static main.
        EXPECT_EQ(FrameText(first.frames[0]), run.at("main", "first"));
        // Only depth 0 is compared, so rows nested under a value don't matter. The stop comes
        // before its line runs: the compact file shows "count = 2", its field already set, but no
        // x yet.
        QStringList rows;
        for (const StepperRow& r : first.rows)
            if (r.depth == 0)
                rows << RowText(r);
        EXPECT_EQ(rows, c.rows);
        run.client.send("continue");
        EXPECT_EQ(run.waitFor(Kind::Exit, run.startId).exitCode, 0);
    }
}

// The editor's own way in: the checker compiles the compact source file with Java 25 and the
// run stops at its first line, the call stack saying "main, строка 4".
TEST(NewerJavaTest, TheEditorsRunOfACompactSourceFileStopsAtItsFirstLine) {
    if (!QFileInfo(kJava25 + "/javac").isExecutable())
        GTEST_SKIP() << "Temurin 25 is not installed at " << kJava25.toStdString();
    // Declared before the run, so the folder outlives it on every way out of the test.
    TempIdeFolder folder;
    DebugJob job;
    job.java = kJava25 + "/java";
    job.checkerJar = QStringLiteral(OMBREL_CHECKER_JAR);
    job.stepperJar = QStringLiteral(OMBREL_STEPPER_JAR);
    job.sourceFile = folder.write("Main.java", "String greeting = \"Привет\";\n"
                                               "\n"
                                               "void main() {\n"
                                               "    IO.println(greeting);\n"
                                               "}\n");
    job.runTarget = "Main";
    DebugRun run;
    QList<StepperMessage> got;
    QString failure;
    QObject::connect(&run, &DebugRun::received, [&](const StepperMessage& m) { got << m; });
    // The prefix keeps failure non-empty even when the signal's text is empty, and so ends the
    // wait below.
    QObject::connect(&run, &DebugRun::compileFailed,
                     [&](const QList<Diagnostic>&, const QString& f) { failure = "compile " + f; });
    QObject::connect(&run, &DebugRun::unavailable, [&](const QString& r) { failure = r; });
    run.start(job);
    // Looks the stop up afresh at each call, because a message appended to got may move its
    // elements and leave an older pointer dangling.
    const auto stop = [&]() -> const StepperMessage* {
        for (const StepperMessage& m : got)
            if (m.kind == Kind::Stop)
                return &m;
        return nullptr;
    };
    QElapsedTimer clock;
    clock.start();
    // qWait runs the event loop, without which queued signals would not arrive. After 90 seconds
    // with neither outcome, the assertion below fails with an empty text.
    while (!stop() && failure.isEmpty() && clock.elapsed() < 90000)
        QTest::qWait(10);
    ASSERT_NE(stop(), nullptr) << failure.toStdString();
    EXPECT_EQ(stop()->line, 4);
    ASSERT_FALSE(stop()->frames.isEmpty());
    EXPECT_EQ(FrameText(stop()->frames[0]), "main, строка 4");
    ASSERT_FALSE(stop()->rows.isEmpty());
    EXPECT_EQ(RowText(stop()->rows[0]), "greeting = \"Привет\"");
    run.stop();
}

} // namespace
