#include "SteppedRun.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

using Kind = StepperMessage::Kind;

QList<QByteArray> watchFields(const QStringList& expressions, bool stops = false) {
    QList<QByteArray> fields;
    for (const QString& e : expressions)
        fields << (stops ? "1 " : "0 ") + e.toUtf8();
    return fields;
}

// The values of the watches at the stop the fixture's look() makes, one expression at a time:
// what it shows, or the failure the editor words ("kind arg arg").
TEST(WatchTest, ExpressionsAreEvaluatedInTheStoppedFrameOrSayWhyNot) {
    SteppedRun run("Watched");
    run.start({run.line("look")});
    const StepperMessage at = run.go("continue");
    ASSERT_EQ(at.line, run.line("look"));
    const struct {
        const char* expression;
        const char* shown; // the value, or "!kind args" for a failure
    } cases[] = {
        // names: locals, a field of this, a static of the class, a static of the JDK
        {"s", "\"привет\""},
        {"name", "\"ёж\""},
        {"calls", "0"},
        {"Integer.MAX_VALUE", "2147483647"},
        {"Integer", "!class Integer"},
        {"j", "!not-visible j"},
        // arrays and fields
        {"a[0] + a[2]", "6"},
        {"a.length", "3"},
        {"a[3]", "!index 3 3"},
        {"a[-1]", "!index -1 3"},
        {"this.name", "\"ёж\""},
        {"none.length()", "!null none"},
        {"none.x", "!null none"},
        {"s.nothing", "!no-field nothing"},
        // literals and operators
        {"a[0] > a[1]", "true"},
        {"a[0] > a[1] && a[1] > a[2]", "true"},
        {"!(a[0] == 5) || c == 'A'", "true"},
        {"none == null ? 1 : 2", "1"},
        {"7 / 2 + 7 % 2 * 10", "13"},
        {"(double) 7 / 2", "3.5"},
        {"(int) half * 10 + (int) (half * 10)", "5"},
        {"(char) (c + 1)", "'B' (66)"},
        {"c + 1", "66"},
        {"1 << 4 | 1", "17"},
        {"-a[1] * 2L", "-6"},
        {"half / 0", "Infinity"},
        {"a[0] / (a[2] - 1)", "!div-zero"},
        {"5 % 0", "!div-zero"},
        {"s + a[0] + c", "\"привет5A\""},
        {"\"n=\" + list", "\"n=[4, 5]\""},
        {"s + true", "\"приветtrue\""},
        {"s * 2", "!type"},
        {"a[0] +", "!syntax"},
        {"a[0] = 1", "!assign"},
        {"a[0]++", "!increment ++"},
        {"calls += 1", "!assign"},
        {"s = \"x\" + (a[0] == 1)", "!assign"},
        {"--calls", "!increment --"},
        {"\"a++\" + s", "\"a++привет\""}, // inside a literal nothing is written
        // new: of a value, or refused
        {"new StringBuilder(s).length()", "6"},
        {"new String(\"ab\") + 1", "\"ab1\""},
        {"new Watched()", "!changes new Watched()"},
        {"new java.util.ArrayList<>()", "!changes new java.util.ArrayList()"},
        // calls: the JDK's, the collections', one that throws; the pupil's are refused unrun,
        // and so are the JDK's that change something
        {"Math.random()", "!changes Math.random()"},
        {"list.clear()", "!changes list.clear()"},
        {"list.remove(0)", "!changes list.remove(0)"},
        {"\"x\" + this", "!changes this.toString()"},
        {"s.length()", "6"},
        {"s.charAt(1)", "'р' (1088)"},
        {"s.substring(1, 3)", "\"ри\""},
        {"Math.max(a[0], 7)", "7"},
        {"Math.abs(-2.5)", "2.5"},
        {"list.get(1)", "5"},
        {"list.size() * 2", "4"},
        {"list.contains(list.get(0)) && !list.isEmpty()", "true"},
        {"Arrays.toString(a)", "\"[5, 3, 1]\""},
        {"size()", "!changes size()"},
        {"twice(21)", "!changes twice(21)"},
        {"twice(\"x\")", "!no-method twice"},
        {"list.get(5)",
         "!threw java.lang.IndexOutOfBoundsException Index 5 out of bounds for length 2"},
        // a JDK call that backtracks for minutes is abandoned after its second
        {"\"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab\".matches(\"(.*a){12}\")", "!timeout"},
        {"broken()", "!changes broken()"},
        {"forever()", "!changes forever()"},
    };
    QStringList expressions;
    for (const auto& c : cases)
        expressions << QString::fromUtf8(c.expression);
    const StepperMessage answer =
        run.waitFor(Kind::Done, run.client.send("watch", watchFields(expressions)));
    ASSERT_EQ(answer.watches.size(), int(std::size(cases)));
    for (const StepperWatch& w : answer.watches) {
        const auto& c = cases[w.index];
        const QString got = w.error.isEmpty()
                                ? w.value
                                : "!" + QStringList(w.error).join("") +
                                      (w.arguments.isEmpty() ? "" : " " + w.arguments.join(" "));
        EXPECT_EQ(got, QString::fromUtf8(c.shown)) << c.expression;
    }
    // The program is whole after the calls: it steps on with its values.
    const StepperMessage next = run.go("out");
    EXPECT_EQ(next.reason, "step");
    EXPECT_FALSE(next.frames.isEmpty());
    ASSERT_EQ(next.watches.size(), int(std::size(cases)));
    EXPECT_EQ(next.watches[2].value, "0"); // calls: twice(21) never ran
    EXPECT_EQ(next.watches[0].error, "not-visible");
}

// Stop when it changes: the run goes on and stops at the line after which the value differs,
// for a local, an array element (line by line) and a field (by the JVM's watch on it); and
// line by line after its cap of lines it stops anyway, saying so.
TEST(WatchTest, ARunStopsAfterTheLineThatChangesAWatchedValue) {
    SteppedRun run("Watched");
    run.start({run.line("sum")});
    StepperMessage at = run.go("continue");
    ASSERT_EQ(at.line, run.line("sum"));
    const struct {
        const char* expression;
        const char* marker; // the line that changes it
        const char* after;
    } cases[] = {
        {"total", "sum", "1"}, // i = 0 adds nothing: the first change is at i = 1
        {"b[2]", "square", "4"},
        {"calls", "count", "1"},
    };
    run.client.send("clear", {run.file().toUtf8(), QByteArray::number(run.line("sum"))});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        run.waitFor(Kind::Done, run.client.send("watch", watchFields({c.expression}, true)));
        at = run.go("continue");
        EXPECT_EQ(at.reason, "watch");
        EXPECT_EQ(at.stopDetail, 0);
        // Stopped on the line after the change: the changing line ran once more than before.
        EXPECT_NE(at.line, run.line(c.marker));
        ASSERT_EQ(at.watches.size(), 1);
        EXPECT_EQ(at.watches[0].value, c.after);
        EXPECT_TRUE(at.watches[0].changed);
    }
    // b[0] never changes again while the loop counts to 10^8: the cap ends the run.
    run.waitFor(Kind::Done, run.client.send("watch", watchFields({"b[0]"}, true)));
    at = run.go("continue");
    EXPECT_EQ(at.reason, "watch-cap");
    EXPECT_EQ(at.stopDetail, 10000);
    EXPECT_TRUE(at.line == run.line("spin") || at.line == run.line("spin") + 1) << at.line;
    // A field alone is watched by the JVM itself: the loop of 10^8 runs at full speed (line by
    // line it would stop at the cap) and the program ends without a stop, "calls" unchanged.
    run.waitFor(Kind::Done, run.client.send("watch", watchFields({"calls"}, true)));
    const int resumed = run.client.send("continue");
    EXPECT_EQ(run.waitFor(Kind::Exit, run.startId, 60000).exitCode, 0);
    for (const StepperMessage& m : run.messages)
        EXPECT_FALSE(m.kind == Kind::Stop && m.id == resumed) << m.reason.toStdString();
}

// The pupil's method watched, stepped and continued, on each Java: never called, so the
// program prints what it prints unwatched, and every stop says why not. The same for the
// pupil's toString the JDK's list would call back, and for size() of the pupil's own list.
TEST(WatchTest, WatchingThePupilsMethodsLeavesTheProgramsResultAsItIs) {
    const struct {
        const char* java;
        QString bin;
    } javas[] = {{"the JDK of the PATH", {}}, {"Temurin 25", kJava25Bin}};
    for (const auto& java : javas) {
        SCOPED_TRACE(java.java);
        if (!java.bin.isEmpty() && !QFileInfo(java.bin + "/javac").isExecutable()) {
            std::cout << "Temurin 25 is not installed at " << java.bin.toStdString()
                      << "; the program is watched on the JDK of the PATH only\n";
            continue;
        }
        SteppedRun run(SteppedProgram{"Bump", SteppedRun::fixture("Bump"), java.bin});
        run.start({run.line("loop")});
        const QStringList watched{"bump()",         "calls",         "\"\" + points",
                                  "counted.size()", "points.size()", "bump() + 1 > 0 ? 1 : 0"};
        run.waitFor(Kind::Done, run.client.send("watch", watchFields(watched)));
        for (int stop = 0; stop < 4; ++stop) {
            const StepperMessage at = run.go(stop % 2 ? "over" : "continue");
            ASSERT_EQ(at.watches.size(), watched.size());
            const QString said[] = {"changes bump()",         "0", "changes points.toString()",
                                    "changes counted.size()", "1", "changes bump()"};
            for (const StepperWatch& w : at.watches)
                EXPECT_EQ(w.error.isEmpty() ? w.value : w.error + " " + w.arguments.join(" "),
                          said[w.index])
                    << watched[w.index].toStdString();
            const StepperRow* calls = FindRow(at, "calls");
            ASSERT_NE(calls, nullptr);
            EXPECT_EQ(calls->value, "0"); // one stop, one value: the panels agree
        }
        run.client.send("clear", {run.file().toUtf8(), QByteArray::number(run.line("loop"))});
        run.client.send("continue");
        EXPECT_EQ(run.waitFor(Kind::Exit, run.startId).exitCode, 0);
        EXPECT_TRUE(run.outputHolding("s=10 calls=0 10").contains("s=10 calls=0 10"));
    }
}

} // namespace
