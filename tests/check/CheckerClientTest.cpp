#include "check/CheckerClient.h"
#include "RealChecker.h"
#include "TempIdeFolder.h"
#include "check/DiagnosticTexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QStandardPaths>
#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/time.h>

namespace {

const QString kStandIn = QStringLiteral(OMBREL_FIXTURES_DIR "/stand-in-checker");

const QByteArray kBroken = "public class Hello {\n"
                           "    public static void main(String[] args) {\n"
                           "        int x = 5\n"
                           "    }\n"
                           "}\n";

// Signal 0 delivers nothing and only asks whether the process can be signalled. A process that has
// ended but was not yet reaped still counts as alive, and a pid of 0 would address the caller's
// own group and succeed, so a real pid is needed.
bool alive(qint64 pid) {
    return ::kill(pid_t(pid), 0) == 0;
}

// qWait runs the event loop between polls; a plain sleep would hold back the process events and
// signals that done() is waiting for. The condition is asked once more at the end, so a success
// during the last poll still counts.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeoutMs)
        QTest::qWait(20);
    return done();
}

// Both members exist before the constructor body uses them, and client, declared last, is
// destroyed first, while the scratch folder it gave its process is still there.
struct StandIn {
    explicit StandIn(const char* mode) { client.setCommand(kStandIn, {mode, scratch.path()}); }
    TempIdeFolder scratch;
    CheckerClient client;
};

TEST(CheckerClientTest, AnswerToAnOlderRequestIsDropped) {
    StandIn s("stale");
    const CheckOutcome outcome = checkAndWait(s.client, requestFor("/p/Hello.java", kBroken));
    ASSERT_TRUE(outcome.answer) << outcome.unavailable.toStdString();
    QTest::qWait(100);
    EXPECT_EQ(outcome.answers, 1);
    ASSERT_EQ(outcome.answer->diagnostics.size(), 1);
    EXPECT_EQ(outcome.answer->diagnostics[0].key, "compiler.err.expected");
    EXPECT_EQ(outcome.answer->diagnostics[0].line, 3);
}

TEST(CheckerClientTest, OnlyTheNewestOfRequestsSentInARowIsAnswered) {
    CheckerClient client;
    useRealChecker(client);
    QList<CheckAnswer> answers;
    QObject::connect(&client, &CheckerClient::answered,
                     [&](const CheckAnswer& a) { answers << a; });
    QByteArray fixed = kBroken;
    fixed.replace("int x = 5\n", "int x = 5;\n");
    // No slot is named, so all three share one and each replaces the one before it. The middle
    // text would bring errors, so an answer without diagnostics cannot come from it or from the
    // first.
    client.send(requestFor("/tmp/Hello.java", kBroken));
    client.send(requestFor("/tmp/Hello.java", "garbage that is not Java"));
    const int last = client.send(requestFor("/tmp/Hello.java", fixed));
    ASSERT_TRUE(waitUntil([&] { return !answers.isEmpty(); }, 60000));
    // A late answer to an older request would still arrive in this time and raise the count.
    QTest::qWait(300);
    ASSERT_EQ(answers.size(), 1);
    EXPECT_EQ(answers[0].id, last);
    EXPECT_TRUE(answers[0].compiled);
    EXPECT_TRUE(answers[0].diagnostics.isEmpty());
}

// The error list and the test runner share one checker, each on its own slot: a check sent
// while a compile waits never swallows the compile's answer, and a cancelled compile ends at
// once without taking the waiting check with it.
TEST(CheckerClientTest, SlotsShareOneCheckerAndKeepTheirOwnNewestAnswer) {
    TempIdeFolder program;
    const QString file = program.write("Hello.java", "");
    QByteArray fixed = kBroken;
    fixed.replace("int x = 5\n", "int x = 5;\n");
    CheckerClient client;
    useRealChecker(client);
    QList<int> answered;
    QObject::connect(&client, &CheckerClient::answered,
                     [&](const CheckAnswer& a) { answered << a.id; });
    CheckRequest compile = requestFor(file, fixed);
    compile.outputDir = program.makeDir("classes");
    // The third request replaces this one, which shares slot 0, while the compile on slot 1 keeps
    // its place and is therefore answered before the newest check.
    client.send(requestFor(file, kBroken), 0);
    const int compiled = client.send(compile, 1);
    const int newestCheck = client.send(requestFor(file, fixed), 0);
    ASSERT_TRUE(waitUntil([&] { return answered.size() >= 2; }, 60000));
    QTest::qWait(300);
    EXPECT_EQ(answered, (QList<int>{compiled, newestCheck}))
        << "the first check was out of date and answered only by its newer one";
    EXPECT_TRUE(QFileInfo(compile.outputDir + "/Hello.class").isFile());
    EXPECT_EQ(client.starts(), 1);

    answered.clear();
    const qint64 busy = client.processId();
    const int cancelled = client.send(compile, 1);
    const int waiting = client.send(requestFor(file, kBroken), 0);
    // The running compile ends only with its process, so the check waiting on slot 0 has to be
    // served by a second one; that is why starts() goes from 1 to 2 below.
    client.cancel(cancelled);
    EXPECT_TRUE(waitUntil([&] { return !alive(busy); })) << "the compile was left running";
    ASSERT_TRUE(waitUntil([&] { return !answered.isEmpty(); }, 60000));
    QTest::qWait(300);
    EXPECT_EQ(answered, QList<int>{waiting});
    EXPECT_EQ(client.starts(), 2);
}

TEST(CheckerClientTest, CheckerThatDiesMidRequestIsReportedAndStartedAgain) {
    StandIn s("die-once");
    CheckOutcome outcome = checkAndWait(s.client, requestFor("/p/Hello.java", kBroken));
    EXPECT_FALSE(outcome.answer);
    EXPECT_EQ(outcome.unavailable,
              QString::fromUtf8(DiagnosticTexts::kCheckerDied).arg(QString::fromUtf8("код 3")));
    // Death alone does not bring a new process; the next request does, and it makes starts() 2.
    EXPECT_FALSE(s.client.running());

    outcome = checkAndWait(s.client, requestFor("/p/Hello.java", kBroken));
    ASSERT_TRUE(outcome.answer) << outcome.unavailable.toStdString();
    EXPECT_EQ(s.client.starts(), 2);
}

// The warm-up started at the window's first paint: nobody hears its answer, and the pupil's
// first request, sent while it is still in the checker, is answered by that same checker.
TEST(CheckerClientTest, AWarmUpIsHeardByNoOneAndItsCheckerAnswersTheFirstRequest) {
    CheckerClient client;
    useRealChecker(client);
    QList<int> answered;
    QObject::connect(&client, &CheckerClient::answered,
                     [&](const CheckAnswer& a) { answered << a.id; });
    QSignalSpy unavailable(&client, &CheckerClient::unavailable);
    client.warmUp(CheckerSelfCheck());
    EXPECT_TRUE(client.running());
    client.warmUp(CheckerSelfCheck()); // one warm-up is enough: a running checker gets none
    const CheckOutcome outcome = checkAndWait(client, requestFor("/tmp/Hello.java", kBroken));
    ASSERT_TRUE(outcome.answer) << outcome.unavailable.toStdString();
    QTest::qWait(300);
    EXPECT_EQ(answered, QList<int>{outcome.answer->id});
    ASSERT_EQ(outcome.answer->diagnostics.size(), 1);
    EXPECT_EQ(outcome.answer->diagnostics[0].key, "compiler.err.expected");
    EXPECT_EQ(client.starts(), 1);
    EXPECT_EQ(unavailable.count(), 0);
}

// A warm-up that cannot be done says nothing, to a pupil who has asked nothing yet; the next
// real request starts a checker again and hears why it cannot be checked.
TEST(CheckerClientTest, AWarmUpThatFailsIsSilentAndTheNextRequestHearsWhy) {
    const struct {
        const char* what;
        QString program;
        const char* mode;
        QString heard;
    } cases[] = {
        {"the checker dies", kStandIn, "die",
         QString::fromUtf8(DiagnosticTexts::kCheckerDied).arg(QString::fromUtf8("код 3"))},
        {"a Java without a compiler", kStandIn, "no-compiler",
         QString::fromUtf8(DiagnosticTexts::kNoCompiler)},
        {"no Java", QStringLiteral("/nonexistent/bin/java"), "die",
         QString::fromUtf8(DiagnosticTexts::kNoJava).arg("/nonexistent/bin/java")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempIdeFolder scratch;
        CheckerClient client;
        client.setCommand(c.program, {c.mode, scratch.path()});
        QSignalSpy unavailable(&client, &CheckerClient::unavailable);
        QSignalSpy answered(&client, &CheckerClient::answered);
        client.warmUp(CheckerSelfCheck());
        EXPECT_TRUE(waitUntil([&] { return !client.running(); }));
        QTest::qWait(200);
        EXPECT_EQ(unavailable.count(), 0);
        EXPECT_EQ(answered.count(), 0);
        const CheckOutcome outcome = checkAndWait(client, requestFor("/p/Hello.java", kBroken));
        EXPECT_FALSE(outcome.answer);
        EXPECT_EQ(outcome.unavailable, c.heard);
    }
}

TEST(CheckerClientTest, TheTimeLimitGrowsWithTheTextAndForAFreshChecker) {
    CheckRequest small, large;
    small.text = "class A {}\n";
    large.text = QByteArray(100000, 'x');
    EXPECT_EQ(CheckerClient::TimeLimitMs(small, false, 5000), 5000);
    EXPECT_EQ(CheckerClient::TimeLimitMs(large, false, 5000), 10000);
    EXPECT_EQ(CheckerClient::TimeLimitMs(small, true, 5000), 15000);
}

// A checker that never finishes a text: past the limit it is replaced, its answer never
// comes, the error list hears once that the text takes too long, and the one-line error sent
// behind it is answered by the fresh checker within the limit and a second.
TEST(CheckerClientTest, ACheckerStuckPastTheLimitIsReplacedAndTheNextTextIsChecked) {
    StandIn s("stuck-on-slow");
    s.client.setTimeLimitBase(1000);
    QList<int> answered;
    QList<std::pair<QString, int>> unavailable;
    QObject::connect(&s.client, &CheckerClient::answered,
                     [&](const CheckAnswer& a) { answered << a.id; });
    QObject::connect(&s.client, &CheckerClient::unavailable, [&](const QString& reason, int id) {
        unavailable.append({reason, id});
    });
    // A warm checker first, so the limit is the base alone.
    const int warm = s.client.send(requestFor("/p/Hello.java", kBroken));
    ASSERT_TRUE(waitUntil([&] { return answered.contains(warm); }, 20000));
    const int limit = CheckerClient::TimeLimitMs(requestFor("/p/Hello.java", "SLOW"), false, 1000);

    const int slow = s.client.send(requestFor("/p/Hello.java", "class SLOW {}\n"));
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(s.scratch.file("stuck.pid")); }));
    const qint64 stuck = s.client.processId();
    ASSERT_TRUE(waitUntil([&] { return !unavailable.isEmpty(); }, limit + 5000));
    EXPECT_EQ(unavailable, (QList<std::pair<QString, int>>{
                               {QString::fromUtf8(DiagnosticTexts::kTooSlow).arg(1), slow}}));
    EXPECT_TRUE(waitUntil([&] { return !alive(stuck); })) << "the stuck checker was left";
    EXPECT_FALSE(answered.contains(slow));

    // The next edit is checked as ever, by the fresh checker.
    const int again = s.client.send(requestFor("/p/Hello.java", kBroken));
    ASSERT_TRUE(waitUntil([&] { return answered.contains(again); }, 20000));

    // Stuck again, with the next edit's one-line error waiting behind it.
    QFile::remove(s.scratch.file("stuck.pid"));
    unavailable.clear();
    s.client.send(requestFor("/p/Hello.java", "class SLOW {}\n"));
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(s.scratch.file("stuck.pid")); }));
    QElapsedTimer clock;
    clock.start();
    const int next = s.client.send(requestFor("/p/Hello.java", "class Hello { int x = 5 }\n"));
    ASSERT_TRUE(waitUntil([&] { return answered.contains(next); }, limit + 10000));
    EXPECT_LE(clock.elapsed(), limit + 1000);
    // The stuck one was out of date by then: nothing is said about it.
    EXPECT_TRUE(unavailable.isEmpty());
    EXPECT_EQ(s.client.starts(), 3);
}

// A long text the checker is stuck on is of no use once the pupil has replaced it: the short
// new text waits no longer than its own limit (and a checker's start), not the long one's.
// A request of the other sender is left its own limit.
TEST(CheckerClientTest, ANewerTextCutsAStuckCheckToItsOwnLimit) {
    const int base = 1000;
    const CheckRequest small = requestFor("/p/Hello.java", "class Hello { int x = 5 }\n");
    const int smallLimit = CheckerClient::TimeLimitMs(small, false, base);
    const struct {
        const char* name;
        int stuckSlot;
        int waitBeforeMs; // from the stuck request to the newer one
        int stuckKb;
        int atLeastMs, atMostMs; // from the newer request to its answer
        bool tooSlowSaid;
    } cases[] = {
        {"past the newer one's limit already: replaced at once", 0, smallLimit + 500, 100, 0, 700,
         false},
        {"within it: replaced when the newer one's limit is up", 0, 0, 100, smallLimit - 300,
         smallLimit + 1000, false},
        {"another sender's request keeps its own limit", 1, 0, 40,
         CheckerClient::TimeLimitMs(requestFor("", QByteArray(40000, ' ')), false, base) - 300,
         60000, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StandIn s("stuck-on-slow");
        s.client.setTimeLimitBase(base);
        QList<int> answered;
        QList<int> unavailable;
        QObject::connect(&s.client, &CheckerClient::answered,
                         [&](const CheckAnswer& a) { answered << a.id; });
        QObject::connect(&s.client, &CheckerClient::unavailable,
                         [&](const QString&, int id) { unavailable << id; });
        const int warm = s.client.send(small); // the limits are then without a start's
        ASSERT_TRUE(waitUntil([&] { return answered.contains(warm); }, 20000));

        const QByteArray longText = "class SLOW {}\n" + QByteArray(c.stuckKb * 1000, ' ');
        const int stuck = s.client.send(requestFor("/p/Hello.java", longText), c.stuckSlot);
        ASSERT_TRUE(waitUntil([&] { return QFile::exists(s.scratch.file("stuck.pid")); }));
        const qint64 stuckPid = s.client.processId();
        QTest::qWait(c.waitBeforeMs);
        QElapsedTimer clock;
        clock.start();
        const int newer = s.client.send(small);
        EXPECT_TRUE(waitUntil([&] { return answered.contains(newer); }, 60000));
        EXPECT_GE(clock.elapsed(), c.atLeastMs);
        EXPECT_LE(clock.elapsed(), c.atMostMs);
        EXPECT_FALSE(alive(stuckPid));
        EXPECT_FALSE(answered.contains(stuck));
        EXPECT_EQ(unavailable.contains(stuck), c.tooSlowSaid);
        EXPECT_EQ(s.client.starts(), 2);
    }
}

TEST(CheckerClientTest, MissingJavaOrCompilerIsReportedNotThrown) {
    CheckerClient noJava;
    noJava.setCommand("/nonexistent/jdk/bin/java", {"-jar", "x.jar"});
    CheckOutcome outcome = checkAndWait(noJava, requestFor("/p/Hello.java", kBroken));
    EXPECT_FALSE(outcome.answer);
    EXPECT_EQ(outcome.unavailable,
              QString::fromUtf8(DiagnosticTexts::kNoJava).arg("/nonexistent/jdk/bin/java"));

    StandIn jre("no-compiler");
    outcome = checkAndWait(jre.client, requestFor("/p/Hello.java", kBroken));
    EXPECT_FALSE(outcome.answer);
    EXPECT_EQ(outcome.unavailable, QString::fromUtf8(DiagnosticTexts::kNoCompiler));

    // The real checker on a Java without the compiler's modules, as a JRE is.
    CheckerClient realJre;
    // With only java.base visible the jdk.compiler module is missing, so an ordinary JDK behaves
    // like a JRE. The option stands before CheckerArguments because whatever follows the -jar file
    // goes to the program and not to the JVM.
    realJre.setCommand("java", QStringList{"--limit-modules", "java.base"} +
                                   CheckerArguments(QStringLiteral(OMBREL_CHECKER_JAR)));
    outcome = checkAndWait(realJre, requestFor("/p/Hello.java", kBroken));
    EXPECT_FALSE(outcome.answer);
    EXPECT_EQ(outcome.unavailable, QString::fromUtf8(DiagnosticTexts::kNoCompiler));
}

TEST(CheckerClientTest, StoppingKillsTheWholeProcessGroup) {
    StandIn s("with-child");
    ASSERT_TRUE(checkAndWait(s.client, requestFor("/p/Hello.java", kBroken)).answer);
    // The fixture has written its child's pid by the time it answers, so the file is read only
    // after the first answer.
    QFile pidFile(s.scratch.file("child.pid"));
    ASSERT_TRUE(pidFile.open(QIODevice::ReadOnly));
    const qint64 child = pidFile.readAll().trimmed().toLongLong();
    const qint64 checker = s.client.processId();
    ASSERT_TRUE(alive(child));
    s.client.stop();
    EXPECT_FALSE(s.client.running());
    EXPECT_TRUE(waitUntil([&] { return !alive(child) && !alive(checker); }));
}

TEST(CheckerClientTest, IdleCheckerStopsAndTheNextRequestStartsItAgain) {
    StandIn s("plain");
    s.client.setIdleLimit(200);
    ASSERT_TRUE(checkAndWait(s.client, requestFor("/p/Hello.java", kBroken)).answer);
    EXPECT_TRUE(waitUntil([&] { return !s.client.running(); }));
    ASSERT_TRUE(checkAndWait(s.client, requestFor("/p/Hello.java", kBroken)).answer);
    EXPECT_EQ(s.client.starts(), 2);
}

TEST(CheckerClientTest, AnotherJavaReplacesTheRunningChecker) {
    StandIn s("plain");
    ASSERT_TRUE(checkAndWait(s.client, requestFor("/p/Hello.java", kBroken)).answer);
    const qint64 first = s.client.processId();
    // The program and its arguments are compared: an equal command keeps the process, while one
    // changed argument stops it at once and leaves the new start to the next request.
    s.client.setCommand(kStandIn, {"plain", s.scratch.path()}); // the same: kept
    EXPECT_EQ(s.client.processId(), first);
    s.client.setCommand(kStandIn, {"stale", s.scratch.path()});
    EXPECT_FALSE(s.client.running());
    ASSERT_TRUE(checkAndWait(s.client, requestFor("/p/Hello.java", kBroken)).answer);
    EXPECT_EQ(s.client.starts(), 2);
}

TEST(CheckerClientTest, StandInReceivesTheExactBytesSent) {
    StandIn s("plain");
    CheckRequest request = requestFor(QString::fromUtf8("/p/мои программы/A\tB.java"),
                                      QByteArray("class A {}\n// \xea\xee\xf2\r\n"));
    const CheckOutcome outcome = checkAndWait(s.client, request);
    ASSERT_TRUE(outcome.answer);
    // The fixture saves what it received under the id of the request, which the answer repeats.
    // The parts are joined without separators, in the order of the lengths in the header.
    QFile sent(s.scratch.file("text-" + QString::number(outcome.answer->id)));
    ASSERT_TRUE(sent.open(QIODevice::ReadOnly));
    EXPECT_EQ(sent.readAll(), request.file.toUtf8() + request.sourcePath.toUtf8() +
                                  request.classPath.toUtf8() + request.text);
}

// Once written to the checker, the text (megabytes for a long file) is the sender's alone: no
// copy of it waits in the client for the answer, nor after it for the next request.
TEST(CheckerClientTest, ClientKeepsNoCopyOfTheTextItSent) {
    StandIn s("plain");
    const CheckRequest request =
        requestFor("/p/Hello.java", QByteArray(kBroken.constData(), kBroken.size()));
    ASSERT_TRUE(request.text.isDetached());
    QSignalSpy answered(&s.client, &CheckerClient::answered);
    s.client.send(request);
    EXPECT_TRUE(request.text.isDetached()) << "a copy waits for the answer";
    ASSERT_TRUE(answered.wait(60000));
    EXPECT_TRUE(request.text.isDetached()) << "a copy outlived the answer";
}

// The real checker: a check writes nothing; a compile writes the classes where it is told.
TEST(CheckerClientTest, CheckWritesNoClassFileAndCompileWritesIntoTheGivenFolder) {
    TempIdeFolder program;
    // Hello.java stays empty on disk, so its class can only come from the text in the request.
    // Helper.java is never sent and has to be found in the program's folder.
    const QString file = program.write("Hello.java", "");
    program.write("Helper.java", "public class Helper {\n    static int two() { return 2; }\n}\n");
    const QByteArray text = "public class Hello {\n"
                            "    public static void main(String[] args) {\n"
                            "        System.out.println(Helper.two());\n"
                            "    }\n"
                            "}\n";
    CheckerClient client;
    useRealChecker(client);
    CheckOutcome outcome = checkAndWait(client, requestFor(file, text));
    ASSERT_TRUE(outcome.answer) << outcome.unavailable.toStdString();
    EXPECT_TRUE(outcome.answer->compiled);
    EXPECT_EQ(QDir(program.path()).entryList({"*.class"}, QDir::Files), QStringList());

    CheckRequest compile = requestFor(file, text);
    compile.outputDir = program.makeDir("out put");
    outcome = checkAndWait(client, compile);
    ASSERT_TRUE(outcome.answer) << outcome.unavailable.toStdString();
    EXPECT_TRUE(outcome.answer->compiled);
    EXPECT_TRUE(QFileInfo(compile.outputDir + "/Hello.class").isFile());
    EXPECT_TRUE(QFileInfo(compile.outputDir + "/Helper.class").isFile());

    // A warning alone does not keep the program from compiling.
    compile.text =
        QByteArray(text).replace("System.out", "if (args.length > 0);\n        System.out");
    outcome = checkAndWait(client, compile);
    ASSERT_TRUE(outcome.answer) << outcome.unavailable.toStdString();
    EXPECT_TRUE(outcome.answer->compiled);
    ASSERT_EQ(outcome.answer->diagnostics.size(), 1);
    EXPECT_EQ(outcome.answer->diagnostics[0].kind, "warning");
    // Back to the text without the warning, so that the next compile has a single diagnostic, the
    // one in Helper.java.
    compile.text = text;

    // A failing compile says so and names its errors, another file's among them.
    program.write("Helper.java", "public class Helper {\n    static int two() { return 2 }\n}\n");
    // A new folder, since "out put" already holds classes from the compiles above and would hide
    // whether this one wrote any.
    const QString broken = program.makeDir("broken");
    compile.outputDir = broken;
    outcome = checkAndWait(client, compile);
    ASSERT_TRUE(outcome.answer) << outcome.unavailable.toStdString();
    EXPECT_FALSE(outcome.answer->compiled);
    ASSERT_EQ(outcome.answer->diagnostics.size(), 1);
    EXPECT_EQ(outcome.answer->diagnostics[0].file, program.file("Helper.java"));
    EXPECT_EQ(outcome.answer->diagnostics[0].line, 2);
    EXPECT_EQ(QDir(broken).entryList({"*.class"}, QDir::Files), QStringList());
}

} // namespace

// A byte that is not UTF-8 is reported by the checker itself, counting columns as javac
// does: after a tab, its column still leads to that byte.
TEST(CheckerClientTest, ABadByteAfterATabIsReportedAtJavacsColumn) {
    TempIdeFolder program;
    const QString file = program.write("Bad.java", "");
    const QByteArray line = "\tString s = \"\xcf\";";
    CheckerClient client;
    useRealChecker(client);
    const CheckOutcome outcome =
        checkAndWait(client, requestFor(file, "class Bad {\n" + line + "\n}\n"));
    ASSERT_TRUE(outcome.answer) << outcome.unavailable.toStdString();
    const auto& found = outcome.answer->diagnostics;
    const auto it = std::find_if(found.begin(), found.end(), [](const Diagnostic& d) {
        return d.key == "compiler.err.illegal.char.for.encoding";
    });
    ASSERT_NE(it, found.end());
    const Diagnostic& bad = *it;
    EXPECT_EQ(bad.line, 2);
    EXPECT_EQ(bad.column, 21); // the tab reaches 8, then 12 characters
    // Column 21 is byte 13: the tab fills columns 1 to 8 with one byte, and the 12 characters
    // after it take bytes 1 to 12.
    EXPECT_EQ(ByteOffsetOfColumn(line, bad.column), line.indexOf('\xcf'));
}

namespace {

// A file that cannot be opened gives the same empty result as an empty one, so maps() answers
// false for a process that is gone.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The archives the JVM writes are read-only: replaced, not written over.
bool replaceFile(const QString& path, const QByteArray& bytes) {
    // The result is ignored because the file may not exist yet. Removing it first also gives the
    // new bytes a file of their own, so a process that still maps the old archive is not
    // disturbed.
    QFile::remove(path);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Whether the process has the file mapped into its memory, as the JVM maps a class-data
// archive it accepted.
bool maps(qint64 pid, const QString& path) {
    return fileBytes(QStringLiteral("/proc/%1/maps").arg(pid)).contains(QFile::encodeName(path));
}

// One check of the broken program by a checker started with the share folder: the JVM it ran
// and the one finding it must give whatever became of the archive.
qint64 checkWithShare(const QString& folder, const QString& jar = OMBREL_CHECKER_JAR,
                      const QString& java = "java") {
    CheckerClient client;
    client.setCommand(java, CheckerArguments(jar));
    client.setShareFolder(folder);
    const CheckOutcome outcome = checkAndWait(client, requestFor("/p/Hello.java", kBroken));
    EXPECT_TRUE(outcome.unavailable.isEmpty()) << outcome.unavailable.toStdString();
    EXPECT_TRUE(outcome.answer && outcome.answer->diagnostics.size() == 1 &&
                outcome.answer->diagnostics[0].line == 3)
        << "the checker's answer went wrong";
    // A result of 0 means that the archive was not mapped, which is no failure by itself: callers
    // with a misfit archive ignore it and rely on the expectations above. The client ends with
    // this function, so the pid returned is only a mark.
    return client.running() && maps(client.processId(), client.shareArchive()) ? client.processId()
                                                                               : 0;
}

// The archive's name follows the JVM and the jar: another jar or another build of it gets
// another archive, the same ones the same.
TEST(CheckerClientTest, ClassShareArchiveIsNamedForItsJavaAndJar) {
    TempIdeFolder folder;
    const QString jar = folder.write("a.jar", "one");
    const QString name = CheckerShare::ArchivePath(folder.path(), "java", jar);
    ASSERT_FALSE(name.isEmpty());
    EXPECT_TRUE(name.startsWith(folder.path() + "/checker-") && name.endsWith(".jsa"));
    EXPECT_EQ(CheckerShare::ArchivePath(folder.path(), "java", jar), name);
    EXPECT_NE(CheckerShare::ArchivePath(folder.path(), "java", folder.write("b.jar", "one")), name);
    // Four bytes instead of three, so the change shows in the size even if both writes carry the
    // same time.
    folder.write("a.jar", "two!"); // rebuilt
    EXPECT_NE(CheckerShare::ArchivePath(folder.path(), "java", jar), name);
    EXPECT_EQ(CheckerShare::ArchivePath(folder.path(), "/nonexistent/bin/java", jar), "");
}

// Which kind of archive a Java gets, from the version its `release` file names.
TEST(CheckerClientTest, StartupCacheIsChosenByTheJavasVersion) {
    const struct {
        const char* release;
        bool cache;
    } cases[] = {
        {"JAVA_VERSION=\"25.0.3\"\nIMPLEMENTOR=\"Eclipse Adoptium\"\n", true},
        {"IMPLEMENTOR=\"x\"\nJAVA_VERSION=\"24\"\n", true},
        {"JAVA_VERSION=\"17.0.15\"\n", false},
        {"JAVA_VERSION=\"1.8.0_402\"\n", false},
        {"JAVA_VERSION=\"twenty-five\"\n", false},
        {"IMPLEMENTOR=\"no version at all\"\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.release);
        TempIdeFolder home;
        home.write("release", c.release);
        EXPECT_EQ(CheckerShare::MakesStartupCache(home.path()), c.cache);
    }
    TempIdeFolder empty;
    EXPECT_FALSE(CheckerShare::MakesStartupCache(empty.path())) << "no release file";
    EXPECT_FALSE(CheckerShare::MakesStartupCache(empty.makeDir("release") + "/..")) << "a folder";

    const QStringList arguments = CheckerArguments(QStringLiteral(OMBREL_CHECKER_JAR));
    ASSERT_TRUE(arguments.contains("-Xshare:auto"));
    const QStringList cached = CheckerShare::StartArguments("/c/checker-1.aot", arguments);
    EXPECT_EQ(cached.first(), "-XX:AOTCache=/c/checker-1.aot");
    EXPECT_FALSE(cached.contains("-Xshare:auto")) << "the JVM refuses to start with both";
    EXPECT_EQ(cached.mid(1).size(), arguments.size() - 1);
    EXPECT_EQ(CheckerShare::StartArguments("/c/checker-1.jsa", arguments),
              QStringList{"-XX:SharedArchiveFile=/c/checker-1.jsa"} + arguments);
}

// Made by the first checker after its first answer, mapped by the next one; an archive that
// does not fit (damaged, cut short, made for another jar or another Java) leaves the checker
// working as without it. suffix: the kind this java makes.
void shareIsMadeUsedAndPassedOver(const QString& java, const QString& suffix) {
    TempIdeFolder share;
    // Left from before: archives of older JDK builds, and the unfinished work of makers
    // killed with their editors, one long ago and one just now (perhaps still at work).
    const auto aged = [&](const QString& name, int hoursAgo, bool folder) {
        const QString path = folder ? share.makeDir(name) : share.write(name, "old");
        timeval times[2] = {};
        times[0].tv_sec = times[1].tv_sec = ::time(nullptr) - 3600 * hoursAgo;
        ASSERT_EQ(::utimes(QFile::encodeName(path).constData(), times), 0);
    };
    aged("checker-older.jsa", 30, false);
    aged("checker-old.jsa", 20, false);
    aged("checker-newer.jsa", 10, false);
    aged("checker-older.jsa.part-1", 2, true);
    aged("checker-old.jsa.part-2", 0, true);
    {
        CheckerClient first;
        first.setCommand(java, CheckerArguments(QStringLiteral(OMBREL_CHECKER_JAR)));
        first.setShareFolder(share.path());
        QSignalSpy made(&first, &CheckerClient::shareMade);
        ASSERT_TRUE(checkAndWait(first, requestFor("/p/Hello.java", kBroken)).answer);
        EXPECT_FALSE(maps(first.processId(), first.shareArchive())) << "it was not there yet";
        ASSERT_TRUE(made.wait(180000)) << "the archive was never made";
        ASSERT_TRUE(made.at(0).at(0).toBool()) << "making the archive failed";
    }
    const QString archive =
        CheckerShare::ArchivePath(share.path(), java, QStringLiteral(OMBREL_CHECKER_JAR));
    EXPECT_TRUE(archive.endsWith(suffix)) << archive.toStdString();
    const QByteArray good = fileBytes(archive);
    ASSERT_GT(good.size(), 1000000) << archive.toStdString();
    EXPECT_NE(checkWithShare(share.path(), OMBREL_CHECKER_JAR, java), 0)
        << "the archive that fits was not mapped";
    // The newest three archives stay; the recent unfinished work too.
    QStringList kept = QDir(share.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
    kept.sort();
    EXPECT_EQ(kept, (QStringList{QFileInfo(archive).fileName(), "checker-newer.jsa",
                                 "checker-old.jsa", "checker-old.jsa.part-2"}));
    for (const char* name : {"checker-old.jsa", "checker-newer.jsa"})
        QFile::remove(share.file(name));

    // Another build of the jar gets the archive of this one under its own name.
    TempIdeFolder other;
    const QString otherJar = other.file("ombrel-checker.jar");
    ASSERT_TRUE(QFile::copy(OMBREL_CHECKER_JAR, otherJar));
    const QString otherArchive = CheckerShare::ArchivePath(share.path(), java, otherJar);
    const struct {
        const char* what;
        QString path;
        QByteArray bytes;
        QString jar;
    } cases[] = {
        {"random bytes", archive, QByteArray(200000, '\x5a'), OMBREL_CHECKER_JAR},
        {"cut short", archive, good.left(good.size() / 3), OMBREL_CHECKER_JAR},
        {"made for another jar", otherArchive, good, otherJar},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(replaceFile(c.path, c.bytes));
        checkWithShare(share.path(), c.jar, java);
    }

    // Another Java, when the machine has one, with this Java's archive under its name.
    const QString thisJava =
        QFileInfo(QFileInfo(java).isAbsolute() ? java : QStandardPaths::findExecutable(java))
            .canonicalFilePath();
    for (const QFileInfo& jdk :
         QDir("/usr/lib/jvm").entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString otherJava = jdk.filePath() + "/bin/java";
        const QString itsArchive =
            CheckerShare::ArchivePath(share.path(), otherJava, QStringLiteral(OMBREL_CHECKER_JAR));
        if (!QFileInfo(otherJava).isExecutable() || jdk.isSymLink() || itsArchive == archive ||
            itsArchive.isEmpty() || QFileInfo(otherJava).canonicalFilePath() == thisJava)
            continue;
        SCOPED_TRACE(otherJava.toStdString());
        ASSERT_TRUE(replaceFile(itsArchive, good));
        checkWithShare(share.path(), OMBREL_CHECKER_JAR, otherJava);
        break;
    }
}

TEST(CheckerClientTest, ClassShareIsMadeOnFirstUseUsedWhenItFitsAndPassedOverWhenNot) {
    shareIsMadeUsedAndPassedOver("java", ".jsa");
}

// A folder of archives made for everyone (a system install's /var/cache/ombrel-mini): the one
// for this Java and jar is mapped instead of the user's own, no archive of the user's is made,
// and one that does not fit is left as it is, never removed by a user's editor.
TEST(CheckerClientTest, ASharedArchiveIsMappedAndNeverMadeOrRemovedByTheUser) {
    TempIdeFolder shared, own;
    {
        CheckerClient maker;
        maker.setCommand("java", CheckerArguments(QStringLiteral(OMBREL_CHECKER_JAR)));
        maker.setShareFolder(shared.path());
        QSignalSpy made(&maker, &CheckerClient::shareMade);
        ASSERT_TRUE(checkAndWait(maker, requestFor("/p/Hello.java", kBroken)).answer);
        ASSERT_TRUE(made.wait(180000) && made.at(0).at(0).toBool()) << "no archive made";
    }
    const QString archive =
        CheckerShare::ArchivePath(shared.path(), "java", QStringLiteral(OMBREL_CHECKER_JAR));
    const auto checkWithBoth = [&](CheckerClient& client) {
        client.setCommand("java", CheckerArguments(QStringLiteral(OMBREL_CHECKER_JAR)));
        client.setShareFolder(own.path());
        client.setSharedFolder(shared.path());
        const CheckOutcome outcome = checkAndWait(client, requestFor("/p/Hello.java", kBroken));
        EXPECT_TRUE(outcome.answer && outcome.answer->diagnostics.size() == 1)
            << outcome.unavailable.toStdString();
    };
    {
        CheckerClient client;
        checkWithBoth(client);
        EXPECT_EQ(client.shareArchive(), archive);
        EXPECT_TRUE(maps(client.processId(), archive)) << "the shared archive was not mapped";
        QTest::qWait(3000); // time for a maker that must not start
        EXPECT_TRUE(QDir(own.path()).isEmpty())
            << QDir(own.path()).entryList().join(' ').toStdString();
    }
    ASSERT_TRUE(replaceFile(archive, QByteArray(4096, 'x')));
    {
        CheckerClient client;
        checkWithBoth(client);
        EXPECT_EQ(fileBytes(archive), QByteArray(4096, 'x')) << "the shared archive was touched";
    }
}

// A Java of 24 or later: its start-up cache, made and used and passed over the same way.
TEST(CheckerClientTest, StartupCacheIsMadeOnFirstUseUsedWhenItFitsAndPassedOverWhenNot) {
    const QString java = QStringLiteral("/usr/lib/jvm/temurin-25-jdk-amd64/bin/java");
    if (!QFileInfo(java).isExecutable())
        GTEST_SKIP() << "no Java 25 at " << java.toStdString();
    shareIsMadeUsedAndPassedOver(java, ".aot");
}

} // namespace

namespace {

double residentMegabytes(qint64 pid) {
    for (const QByteArray& line : fileBytes(QStringLiteral("/proc/%1/status").arg(pid)).split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// A program of some thirty methods with a misspelt name in one of them, so that each check
// attributes all of it and looks for the names nearest to the wrong one, as a pupil's longer
// program makes it do.
QByteArray longProgram(int methods) {
    QByteArray text = "public class Long {\n";
    for (int i = 0; i < methods; ++i) {
        const QByteArray n = QByteArray::number(i);
        text += "    static int step" + n + "(int value) {\n        int doubled = value * 2 + " +
                n +
                ";\n        String label = \"step number \" + doubled + \" of the program\";\n"
                "        if (doubled % 7 == 0 && label.length() > 5) {\n"
                "            doubled += label.length() - 5;\n        }\n        return " +
                (i == methods / 2 ? "doubld" : "doubled") + " % 100003;\n    }\n";
    }
    return text + "}\n";
}

} // namespace

// The checker's heap grows while it checks. On Java 24 and later the serial collector no
// longer collects the old generation by itself before growing it, so this is the Java where
// the difference shows (on 17 the heap stays small anyway): checks that follow each other
// without a pause still get a full collection once the heap has grown, and a checker left
// idle gets one more. The JVM's own log of its collections tells which ones the checker asked
// for ("System.gc()").
TEST(CheckerClientTest, CheckerHeapIsCollectedWhileChecksFollowAndWhenIdle) {
    const QString java = QStringLiteral("/usr/lib/jvm/temurin-25-jdk-amd64/bin/java");
    if (!QFileInfo(java).isExecutable())
        GTEST_SKIP() << "no Java 25 at " << java.toStdString();
    TempIdeFolder scratch;
    const QString log = scratch.file("gc.log");
    QStringList arguments = CheckerArguments(QStringLiteral(OMBREL_CHECKER_JAR));
    arguments.insert(arguments.indexOf("-jar"), "-Xlog:gc:file=" + log);
    const auto asked = [&] { return int(fileBytes(log).count("(System.gc())")); };
    CheckerClient client;
    client.setCommand(java, arguments);
    CheckRequest request = requestFor("/p/Long.java", longProgram(30));
    double peak = 0;
    for (int i = 0; i < 50; ++i) {
        request.text += ' ';
        const CheckOutcome outcome = checkAndWait(client, request);
        ASSERT_TRUE(outcome.answer) << outcome.unavailable.toStdString();
        peak = std::max(peak, residentMegabytes(client.processId()));
    }
    const int whileChecking = asked();
    EXPECT_GE(whileChecking, 1) << "no collection between checks without a pause";
    // Without those collections the heap grows toward its cap here: some 200 MB resident.
    EXPECT_LT(peak, 150) << "resident " << peak << " MB at most while checking";
    QTest::qWait(4000);
    EXPECT_GT(asked(), whileChecking) << "no collection once idle";
    EXPECT_LE(residentMegabytes(client.processId()), peak);
}
