/*
 * Drives a real stepper process with small Java programs and checks the messages it sends back:
 * stops with their frames and rows, output, waits, refusals and exit. Two tests use a bare
 * StepperClient; the others build a SteppedRun, which compiles the program, and call start() to
 * reach main's first line before asking for more. go() suits a request that ends in a stop, while
 * client.send() returns a number to pair with waitFor() for other answers. Output and Exit carry
 * startId instead. Tests of how a run ends read processId() first, because GroupGone() needs it
 * once the stepper has ended.
 */
#include "SteppedRun.h"
#include "judge/CrashExplanation.h"
#include "judge/ProcessTree.h"

#include <QFileInfo>
#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>

namespace {

using Kind = StepperMessage::Kind;

TEST(StepperTest, StepsThroughALoopMarkingWhatChanged) {
    SteppedRun run("Loops");
    const StepperMessage first = run.start();
    EXPECT_EQ(first.reason, "start");
    EXPECT_EQ(first.line, run.line("main-first"));
    EXPECT_EQ(first.source, "Loops.java");
    EXPECT_EQ(Frames(first), QStringList{run.at("main", "main-first")});
    // Nothing is assigned yet: only the parameter is there.
    EXPECT_EQ(Rows(first, "local"), QStringList{"args = String[0]"});

    // The three lines are consecutive in the fixture: main-first, the loop's head, then loop-body.
    // That is why the head is written here as main-first + 1 and below as loop-body - 1.
    EXPECT_EQ(run.go("over").line, run.line("main-first") + 1); // the loop's head
    StepperMessage s = run.go("over");
    EXPECT_EQ(s.line, run.line("loop-body"));
    EXPECT_EQ(Rows(s, "local"), (QStringList{"args = String[0]", "sum = 0", "i = 1"}));
    // The changed flag compares a stop with the one before it. This step runs the body, so sum
    // goes from 0 to 1 and is flagged while i stays 1; the next step runs the head, so i goes from
    // 1 to 2 and sum loses its flag.
    s = run.go("over");
    EXPECT_EQ(s.line, run.line("loop-body") - 1);
    ASSERT_TRUE(FindRow(s, "sum"));
    EXPECT_EQ(FindRow(s, "sum")->value, "1");
    EXPECT_TRUE(FindRow(s, "sum")->changed);
    EXPECT_FALSE(FindRow(s, "i")->changed);
    s = run.go("over");
    EXPECT_EQ(s.line, run.line("loop-body"));
    EXPECT_EQ(FindRow(s, "i")->value, "2");
    EXPECT_TRUE(FindRow(s, "i")->changed);
    EXPECT_FALSE(FindRow(s, "sum")->changed);
}

TEST(StepperTest, StepIntoEntersThePupilsMethodsButNeverTheLibrary) {
    SteppedRun run("Loops");
    run.start({run.line("library-call")});
    // start() always ends at main's first line, even with marks set, so one continue is needed to
    // reach the mark.
    StepperMessage s = run.go("continue");
    EXPECT_EQ(s.reason, "break");
    EXPECT_EQ(s.line, run.line("library-call"));

    // Math.max and println are the JDK's: the step goes on to the next line of ours.
    s = run.go("into");
    EXPECT_EQ(s.line, run.line("call"));
    // The text is compared whole, so this also shows that the line stepped over printed just once.
    EXPECT_EQ(run.outputHolding("6\n"), "6\n");
    s = run.go("into");
    EXPECT_EQ(s.line, run.line("twice-body"));
    EXPECT_EQ(Frames(s),
              (QStringList{run.at("twice(x = 6)", "twice-body"), run.at("main", "call")}));
    EXPECT_EQ(Rows(s, "local"), QStringList{"x = 6"});

    // Stepping out lands on the calling line again, not on the one after it, since the rest of
    // that line is still to run. The following "over" finishes it, and only then does d hold 12,
    // twice the 6 passed in.
    s = run.go("out");
    EXPECT_EQ(s.line, run.line("call"));
    EXPECT_EQ(Frames(s), QStringList{run.at("main", "call")});
    s = run.go("over");
    EXPECT_EQ(s.line, run.line("fact-call"));
    EXPECT_EQ(FindRow(s, "d")->value, "12");
}

TEST(StepperTest, RecursionShowsOneFramePerCallAndAStopMarkCanBeCleared) {
    SteppedRun run("Loops");
    // A mark inside a recursive method is hit once per call: the continues below stop at n = 3, n
    // = 2 and n = 1 in turn, and the stop for n = 2 is passed over unchecked.
    run.start({run.line("fact-test")});
    StepperMessage s = run.go("continue");
    EXPECT_EQ(Frames(s),
              (QStringList{run.at("fact(n = 3)", "fact-test"), run.at("main", "fact-call")}));
    run.go("continue");
    s = run.go("continue");
    EXPECT_EQ(s.reason, "break");
    // Frames run from the innermost outwards. Only the newest call is at the test line; the outer
    // ones stand at the line of the recursive call they are waiting for.
    EXPECT_EQ(
        Frames(s),
        (QStringList{run.at("fact(n = 1)", "fact-test"), run.at("fact(n = 2)", "fact-recurse"),
                     run.at("fact(n = 3)", "fact-recurse"), run.at("main", "fact-call")}));
    // Another frame's variables on request.
    const int id = run.client.send("frame", {"2"});
    // Frames count from 0 at the innermost, so "2" picks the call with n = 3 out of n = 1, n = 2,
    // n = 3. The program does not move, so the answer is a Done with rows and not a Stop.
    const StepperMessage outer = run.waitFor(Kind::Done, id);
    EXPECT_EQ(Rows(outer, "local"), QStringList{"n = 3"});

    // The mark goes first, and its removal is confirmed before the next request, so that it cannot
    // end the run to the cursor early with the reason "break".
    const int cleared =
        run.client.send("clear", {run.file().toUtf8(), QByteArray::number(run.line("fact-test"))});
    run.waitFor(Kind::Done, cleared);
    const int to =
        run.client.send("cursor", {run.file().toUtf8(), QByteArray::number(run.line("after"))});
    s = run.waitFor(Kind::Stop, to);
    EXPECT_EQ(s.reason, "cursor");
    EXPECT_EQ(s.line, run.line("after"));
    EXPECT_EQ(FindRow(s, "f")->value, "6");

    // go() would not do here: the program runs to its end without another stop. Done only says
    // that it was resumed; the end comes as an Exit under the number of the start.
    const int end = run.client.send("continue");
    run.waitFor(Kind::Done, end);
    EXPECT_EQ(run.waitFor(Kind::Exit, run.startId).exitCode, 0);
    EXPECT_EQ(run.outputHolding("18\n"), "6\n18\n");
}

TEST(StepperTest, ShowsEveryKindOfValueAsThePupilWritesIt) {
    SteppedRun run("Values");
    run.start({run.line("all-set"), run.line("in-object")});
    StepperMessage s = run.go("continue");
    ASSERT_EQ(s.line, run.line("all-set"));
    QStringList expected = {"args = String[0]",
                            "b = -5",
                            "s = 300",
                            "i = 123456",
                            "l = 9000000000",
                            "fl = 1.5",
                            "db = 0.1",
                            "flag = true",
                            "c = 'A' (65)",
                            "name = \"Вася\"",
                            "quoted = \"a\\\"b\\tc\"",
                            "big = int[150]"};
    // Only the first 100 of the 150 elements get rows, each holding the square of its index, such
    // as big[7] = 49. The remaining 50 are summed up in one row.
    for (int k = 0; k < 100; ++k)
        expected << QString("  big[%1] = %2").arg(k).arg(k * k);
    // Rows() puts two blanks before a row for each level of depth, so grid[0] has two and
    // grid[0][0] has four. The elements of a set have no index or key to be named by and stand as
    // bare values, in insertion order for a LinkedHashSet.
    expected << "  … ещё 50"
             << "grid = int[2][]"
             << "  grid[0] = int[2]"
             << "    grid[0][0] = 1"
             << "    grid[0][1] = 2"
             << "  grid[1] = int[3]"
             << "    grid[1][0] = 3"
             << "    grid[1][1] = 4"
             << "    grid[1][2] = 5"
             << "list = ArrayList, элементов: 2"
             << "  list.get(0) = \"раз\""
             << "  list.get(1) = \"два\""
             << "ages = HashMap, элементов: 1"
             << "  ages.get(\"Вася\") = 12"
             << "set = LinkedHashSet, элементов: 2"
             << "  3"
             << "  1"
             << "p = Point"
             << "  p.x = 3"
             << "  p.y = 4"
             << "none = null"
             << "boxed = 17";
    // The loop's counter k is out of scope there and not shown.
    EXPECT_EQ(Rows(s, "local"), expected);
    // This stop is in main, which has no object, so the section is empty; the stop inside look()
    // below fills it.
    EXPECT_EQ(Rows(s, "this"), QStringList{});
    // Another class's statics are named with their class.
    EXPECT_EQ(Rows(s, "static"), (QStringList{"counter = 7", "origin = null", "Point.made = 1"}));

    s = run.go("continue");
    ASSERT_EQ(s.line, run.line("in-object"));
    EXPECT_EQ(Frames(s), (QStringList{run.at("look()", "in-object"), run.at("main", "all-set")}));
    EXPECT_EQ(Rows(s, "local"), QStringList{"local = 43"});
    EXPECT_EQ(Rows(s, "this"), (QStringList{"own = 42", "label = \"мой\""}));
}

TEST(StepperTest, UncaughtExceptionStopsAtThePupilsLineWithItsExplanation) {
    SteppedRun run("Crash");
    run.start();
    const StepperMessage s = run.go("continue");
    EXPECT_EQ(s.reason, "exception");
    // Thrown inside Integer.parseInt: the stop is at the nearest line of the pupil's.
    EXPECT_EQ(s.line, run.line("throws"));
    EXPECT_EQ(s.exceptionClass, "java.lang.NumberFormatException");
    EXPECT_EQ(s.exceptionMessage, "For input string: \"пять\"");
    EXPECT_EQ(Frames(s),
              (QStringList{run.at("parse(text = \"пять\")", "throws"), run.at("main", "caller")}));
    EXPECT_EQ(Rows(s, "local"), QStringList{"text = \"пять\""});
    // The stop carries all that the explanation needs: class, message and line. The text has to
    // open with the pupil's own line number and close with the class name without its package.
    const CrashExplanation why = ExplainException(s.exceptionClass, s.exceptionMessage, s.line);
    EXPECT_TRUE(why.text.startsWith(QString("Строка %1: ").arg(run.line("throws"))))
        << why.text.toStdString();
    EXPECT_TRUE(why.text.endsWith("(NumberFormatException)")) << why.text.toStdString();

    const StepperMessage frame = [&] {
        const int id = run.client.send("frame", {"1"});
        return run.waitFor(Kind::Done, id);
    }();
    // Frame 1 is main, the caller of parse, so its own variables appear and text, which belongs to
    // parse, does not.
    EXPECT_EQ(Rows(frame, "local"), (QStringList{"args = String[0]", "before = 5"}));

    // Going on from the stop lets the exception leave main uncaught, and Java then ends with exit
    // code 1.
    run.client.send("continue");
    EXPECT_EQ(run.waitFor(Kind::Exit, run.startId).exitCode, 1);
}

TEST(StepperTest, ProgramReadsWhatIsTypedRunsInItsFolderAndEndsWithItsExitCode) {
    SteppedRun run("Echo");
    // The file has to be in place before the start: the "true" expected at the end of the output
    // depends on the program running in this folder.
    run.folder().write("рядом.txt", "");
    run.start();
    // Taken while the stepper is alive; after the exit there would be no process to ask for its
    // number.
    const qint64 group = run.client.processId();
    const int resumed = run.client.send("continue");
    run.waitFor(Kind::Done, resumed);
    run.client.send("input", {"Мир\n"});
    EXPECT_EQ(run.waitFor(Kind::Exit, run.startId).exitCode, 3);
    EXPECT_EQ(run.outputHolding("true"), "Привет, Мир! true\n");
    // The run is over: the stepper went with the program.
    EXPECT_TRUE(GroupGone(group));
    EXPECT_FALSE(run.client.running());
    // An ordinary end must not be reported through unavailable, even though the stepper process
    // has ended as well.
    EXPECT_TRUE(run.failure.isEmpty()) << run.failure.toStdString();
}

TEST(StepperTest, AReadThatWaitsForThePupilIsSaidWithTheLineThatReadsAndItsEndToo) {
    SteppedRun run("ReadTwice");
    run.start();
    const int resumed = run.client.send("continue");
    // Waiting inside the pupil's method: its frames, innermost first, and its line.
    const StepperMessage first = run.waitFor(Kind::Wait, resumed);
    // A Wait carries the number of the request that resumed the program, here the continue, and
    // not startId.
    EXPECT_EQ(first.line, run.line("ask"));
    EXPECT_EQ(first.source, run.file());
    ASSERT_EQ(first.frames.size(), 2);
    EXPECT_EQ(FrameText(first.frames[0]), run.at("ask(in = Scanner)", "ask"));
    EXPECT_EQ(FrameText(first.frames[1]), run.at("main", "first"));
    run.client.send("input", {"Да"}); // not a line yet: still waiting, said once
    // Leaves time for a mistaken second Wait to arrive before the messages are counted below.
    QTest::qWait(400);
    run.client.send("input", {"\n"});
    // Runs marks the end of the wait, and it comes only once the line end has completed the line
    // being read.
    run.waitFor(Kind::Runs, resumed);
    int waits = 0;
    for (const StepperMessage& m : run.messages)
        waits += m.kind == Kind::Wait;
    EXPECT_EQ(waits, 1);
    // The second read, once the program has computed, is a wait of its own.
    QElapsedTimer clock;
    clock.start();
    StepperMessage second;
    // waitFor() cannot be used for the second wait: messages keeps everything received, so it
    // would hand back the first Wait again. The line tells the two apart, and a line of 0 means
    // that none has been found yet.
    while (second.line == 0 && clock.elapsed() < 30000) {
        for (const StepperMessage& m : run.messages)
            if (m.kind == Kind::Wait && m.line == run.line("second"))
                second = m;
        QTest::qWait(20);
    }
    EXPECT_EQ(second.line, run.line("second"));
    run.client.send("input", {"нет\n"});
    EXPECT_EQ(run.waitFor(Kind::Exit, run.startId).exitCode, 0);
    // Both answers come back joined, which shows that "Да" and its line end, sent separately, were
    // read as one line.
    EXPECT_EQ(run.outputHolding("Данет"), "Данет\n");
}

TEST(StepperTest, EndlessLoopIsPausedAtItsLineAndStoppedWithNothingLeft) {
    SteppedRun run("Forever");
    run.start();
    const int resumed = run.client.send("continue");
    run.waitFor(Kind::Done, resumed);
    // While it runs there is nothing to step.
    const StepperMessage refused = run.waitFor(Kind::Fail, run.client.send("over"));
    // A step needs a stopped program. The request is answered with a Fail under its own number,
    // and the loop runs on undisturbed.
    EXPECT_EQ(refused.reason, "running");
    // Gives the loop time to turn, so that n is above 0 at the pause.
    QTest::qWait(300);
    const StepperMessage s = run.go("pause");
    EXPECT_EQ(s.reason, "pause");
    // Either line of the loop's body: wherever the program happened to be.
    const bool inLoop = s.line == run.line("spin") || s.line == run.line("wrap");
    EXPECT_TRUE(inLoop) << s.line;
    ASSERT_EQ(s.frames.size(), 1);
    EXPECT_EQ(s.frames[0].call, "main");
    ASSERT_TRUE(FindRow(s, "n"));
    EXPECT_GT(FindRow(s, "n")->value.toLongLong(), 0);
    // Stepping from the pause goes on along the loop.
    const int next = s.line == run.line("spin") ? run.line("wrap") : run.line("spin");
    EXPECT_EQ(run.go("over").line, next);

    // The number must be read before stop(), and it must be above 0: kill() with a group of 0
    // would address the test's own process group.
    const qint64 group = run.client.processId();
    ASSERT_GT(group, 0);
    run.client.stop();
    EXPECT_TRUE(GroupGone(group));
}

TEST(StepperTest, ProgramDiesWithTheStepperKilledOutright) {
    SteppedRun run("Forever");
    run.start();
    run.waitFor(Kind::Done, run.client.send("continue"));
    const qint64 stepper = run.client.processId();
    ASSERT_GT(stepper, 0);
    ::kill(pid_t(stepper), SIGKILL);
    // The signal went to the stepper's process alone, not to its group, so the program's JVM has
    // to end by itself. The group still bears the stepper's number after the stepper's death,
    // which lets this check find a JVM left behind.
    EXPECT_TRUE(GroupGone(stepper));
    QElapsedTimer clock;
    clock.start();
    // The report of the death arrives through the event loop, possibly after the group has gone,
    // so it is awaited separately.
    while (run.failure.isEmpty() && clock.elapsed() < 5000)
        QTest::qWait(20);
    // A killed process has no exit code of its own to show, so the text is filled with the word
    // for a signal.
    EXPECT_EQ(run.failure, QString::fromUtf8(DebugTexts::kStepperDied).arg("сигнал"));
}

// The program JVMs (those with the debugging agent) under the stepper: "Main in /folder".
QStringList ProgramsUnder(qint64 stepper) {
    QStringList mains;
    for (const ProcessTree::Member& m : ProcessTree::Measure(stepper).members) {
        QFile file(QStringLiteral("/proc/%1/cmdline").arg(m.pid));
        // A process may end between the measuring and this reading; it is then simply passed over.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // The kernel ends each argument with a zero byte, so the split leaves an empty last word.
        // Without its removal, words.last() below would be empty instead of the main class.
        QList<QByteArray> words = file.readAll().split('\0');
        words.removeAll(QByteArray());
        const bool agent = std::any_of(words.begin(), words.end(), [](const QByteArray& w) {
            return w.startsWith("-agentlib:jdwp");
        });
        // The main class is the last word only because these programs are started without
        // arguments. The cwd link leads to the folder the process runs in.
        if (agent)
            mains << QString::fromUtf8(words.last()) + " in " +
                         QFileInfo(QStringLiteral("/proc/%1/cwd").arg(m.pid)).symLinkTarget();
    }
    return mains;
}

// A stepper given a program on its command line starts that program's JVM before it reads
// its first request; the request takes it when it asks for the same program, and otherwise
// ends it and starts the one asked for.
TEST(StepperTest, TheProgramStartedWithTheStepperRunsOnlyWhenItIsTheOneAskedFor) {
    struct Case {
        const char* name;
        QString main;     // of the command line
        bool otherFolder; // the command line's folder is another
    };
    // The request made by run.start() is the same each time, Loops in the run's own folder; only
    // the command line varies. The first case matches it, the second differs in the class and the
    // third in the folder alone.
    for (const Case& c :
         {Case{"the same program", "Loops", false}, Case{"another main class", "Elsewhere", false},
          Case{"another folder", "Loops", true}}) {
        SCOPED_TRACE(c.name);
        SteppedRun run("Loops");
        const QString classes = run.folder().path() + "/classes";
        const QString folder =
            c.otherFolder ? run.folder().makeDir("elsewhere") : run.folder().path();
        // Replaces the command set by the SteppedRun constructor, so it has to come before
        // start(), which launches the stepper with it.
        run.client.setCommand("java", StepperArguments(QStringLiteral(OMBREL_STEPPER_JAR))
                                          << "--launch" << classes << c.main << folder);
        const StepperMessage first = run.start();
        EXPECT_EQ(first.reason, "start");
        EXPECT_EQ(first.line, run.line("main-first"));
        EXPECT_EQ(run.go("over").line, run.line("main-first") + 1);
        // The program asked for runs, in the source's folder, and nothing else is left.
        QElapsedTimer clock;
        clock.start();
        // A JVM that was launched for another program may take a moment to end, so the list is
        // given time to shrink to one before it is compared.
        while (ProgramsUnder(run.client.processId()).size() > 1 && clock.elapsed() < 10000)
            QTest::qWait(50);
        EXPECT_EQ(ProgramsUnder(run.client.processId()),
                  QStringList{"Loops in " + run.folder().path()});
        const qint64 group = run.client.processId();
        run.client.stop();
        EXPECT_TRUE(GroupGone(group));
    }
}

// The program's JVM runs on from its start while the run's own threads are still starting: what
// the main class prints while it is initialised, before main's first line, is neither lost nor
// said before the start is taken, with the program started at once or launched ahead. (Output
// and stops travel apart: the order of the two is not the program's.)
TEST(StepperTest, OutputBeforeMainsFirstLineFollowsTheStartsAnswerAndIsKept) {
    // N is set by a method call, not by a constant, so announce() runs while the class is
    // initialised. It prints one line to each stream before main begins and returns 3, hence "main
    // 3" later.
    const QByteArray source = "public class Early {\n"
                              "    static final int N = announce();\n"
                              "    static int announce() {\n"
                              "        System.out.println(\"до main\");\n"
                              "        System.err.println(\"и в err\");\n"
                              "        return 3;\n"
                              "    }\n"
                              "    public static void main(String[] args) {\n"
                              "        System.out.println(\"main \" + N); // @main-first\n"
                              "    }\n"
                              "}\n";
    for (const bool ahead : {false, true}) {
        SCOPED_TRACE(ahead ? "launched ahead" : "started at once");
        SteppedRun run(SteppedProgram{"Early", source, {}});
        const QString classes = run.folder().path() + "/classes";
        if (ahead) {
            bool launched = false;
            // Connected before launch() is called, so that the signal cannot be missed.
            QObject::connect(&run.client, &StepperClient::launched, [&] { launched = true; });
            ASSERT_TRUE(run.client.launch({classes, "Early", run.folder().path(), classes}));
            QElapsedTimer clock;
            clock.start();
            // Waits for the launch to be confirmed, so that start() below meets a program already
            // launched; a reported failure ends the wait early.
            while (!launched && run.failure.isEmpty() && clock.elapsed() < 60000)
                QTest::qWait(10);
            ASSERT_TRUE(launched) << run.failure.toStdString();
        }
        const StepperMessage first = run.start();
        EXPECT_EQ(first.reason, "start");
        EXPECT_EQ(first.line, run.line("main-first"));
        // Gives the index of the first message of this kind that belongs to the start and contains
        // the text, or -1 if there is none. Indexes follow the order of arrival, and an empty text
        // matches any message.
        const auto place = [&](StepperMessage::Kind kind, const QString& text) {
            for (int i = 0; i < run.messages.size(); ++i)
                if (run.messages[i].kind == kind && run.messages[i].id == run.startId &&
                    run.messages[i].text.contains(text))
                    return i;
            return -1;
        };
        const int done = place(StepperMessage::Kind::Done, "");
        const int out = place(StepperMessage::Kind::Output, "до main");
        const int err = place(StepperMessage::Kind::ErrorOutput, "и в err");
        // Needed before the comparisons: with done at -1 they would prove nothing about the order.
        // With done at 0 or more, they also fail for output that never came, since its place is
        // -1.
        ASSERT_GE(done, 0);
        EXPECT_GT(out, done);
        EXPECT_GT(err, done);
        run.client.send("continue");
        EXPECT_EQ(run.waitFor(StepperMessage::Kind::Exit, run.startId).exitCode, 0);
        // Only standard output is gathered here; the line printed to System.err arrives as
        // ErrorOutput and is not part of it.
        EXPECT_EQ(run.outputHolding("main 3"), "до main\nmain 3\n");
    }
}

TEST(StepperTest, MissingJavaIsSaidInRussian) {
    StepperClient client;
    QString failure;
    QObject::connect(&client, &StepperClient::unavailable, [&](const QString& r) { failure = r; });
    client.setCommand("/nonexistent/java", StepperArguments(QStringLiteral(OMBREL_STEPPER_JAR)));
    // A Java that cannot be started is known at once: start() returns 0, and the reason has
    // already been signalled by the time it returns, so nothing is awaited.
    EXPECT_EQ(client.start({"/tmp", "Main", "/tmp", "/tmp"}), 0);
    EXPECT_EQ(failure, QString::fromUtf8(DebugTexts::kNoJava).arg("/nonexistent/java"));
}

TEST(StepperTest, JavaWithoutTheDebuggingInterfaceIsSaidInRussianAndTheStepperEnds) {
    StepperClient client;
    // A list and not a single string, so that a second report of the same failure would show.
    QStringList failures;
    QObject::connect(&client, &StepperClient::unavailable,
                     [&](const QString& r) { failures << r; });
    client.setCommand(QStringLiteral(OMBREL_NO_JDI_JAVA),
                      StepperArguments(QStringLiteral(OMBREL_STEPPER_JAR)));
    // Unlike with a missing Java, the process itself starts, so the request gets a number; the
    // failure comes only later, through the event loop.
    EXPECT_NE(client.start({"/tmp", "Main", "/tmp", "/tmp"}), 0);
    const qint64 group = client.processId();
    QElapsedTimer clock;
    clock.start();
    while (failures.isEmpty() && clock.elapsed() < 30000)
        QTest::qWait(20);
    EXPECT_EQ(failures, QStringList{QString::fromUtf8(DebugTexts::kNoJdi)});
    EXPECT_FALSE(client.running());
    EXPECT_TRUE(GroupGone(group));
}

} // namespace
