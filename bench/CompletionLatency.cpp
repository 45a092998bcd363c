// Times the list of names by meaning as the editor opens it: the members request after a dot
// with the editor's own client and JVM options, alternated with a warm check, on a text the
// checker has not seen (the pupil has just typed the dot) and again on the same text (asked
// about once more: the checker's kept attribution answers), and the filtering of the answer by
// typed letters, which never waits on the checker.
//
// Usage: ombrel-completion-latency CHECKER_JAR PROGRAM.java RUNS
// PROGRAM.java must compile and end with "}\n"; each run adds a method of its own before that
// brace, once finished ("s.length();", for the warm check) and once ending at "s." (for the
// members requests): "check_ms=", "first_ms=", "again_ms=", "filter_ms=", "entries=".
// Fails when a members answer lacks "length".

#include "TimedRequest.h"
#include "check/CheckInput.h"
#include "check/CheckerClient.h"
#include "editing/MemberCompletionRules.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace {

constexpr int kPauseMs = 150;

// Sends the request after the pause a pupil leaves between keys, and returns the milliseconds
// until its answer, and the answer. Without the pause each request would wait for the
// collection the checker makes after the answer before it, which the editor's checks, sent
// after 700 ms without typing, leave to the pupil's pause.
double pausedRequest(CheckerClient& client, const CheckRequest& request, CheckAnswer* answer) {
    QElapsedTimer pause;
    pause.start();
    while (pause.elapsed() < kPauseMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, kPauseMs);
    return TimeRequest(client, request, answer);
}

// The program with a method of its own before its last brace, whose body is `body`.
QByteArray withProbe(const QByteArray& program, int run, const QByteArray& body) {
    const int end = int(program.lastIndexOf('}'));
    return program.left(end) + "    static void probe" + QByteArray::number(run) +
           "(String s) {\n        " + body + "\n    }\n" + program.mid(end);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s CHECKER_JAR PROGRAM.java RUNS\n", argv[0]);
        return 2;
    }
    const QString jar = QString::fromLocal8Bit(argv[1]);
    const QString file = QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath();
    const QByteArray program = ReadWhole(file);
    const int runs = atoi(argv[3]);

    CheckRequest base;
    base.file = file;
    base.sourcePath = CheckSourceRoot(file, QString());
    base.classPath = base.sourcePath;
    CheckerClient client;
    client.setCommand(QStringLiteral("java"), CheckerArguments(jar));
    CheckAnswer answer;
    // The client compiler has javac's hot paths after a few of each.
    for (int run = -12; run < runs; ++run) {
        CheckRequest check = base;
        check.text = withProbe(program, run + 1000, "s.length();");
        CheckRequest members = base;
        members.text = withProbe(program, run, "s.");
        members.membersMode = QStringLiteral("dot");
        members.membersAt = int(members.text.lastIndexOf("s.") + 2);
        // A full collection of the checker's small heap comes about every second compile: the
        // order changes each run, so that it falls on the check and on the list alike.
        const bool checkFirst = run % 2 == 0;
        double first = checkFirst ? 0 : pausedRequest(client, members, &answer);
        const double checked = pausedRequest(client, check, &answer);
        if (!answer.handled || !answer.compiled) {
            std::fprintf(stderr, "the program does not compile\n");
            return 1;
        }
        if (checkFirst)
            first = pausedRequest(client, members, &answer);
        const double again = pausedRequest(client, members, &answer);
        QStringList names;
        for (const MemberEntry& e : answer.members)
            names << e.name;
        if (!answer.handled || !names.contains(QStringLiteral("length"))) {
            std::fprintf(stderr, "the members answer lacks length\n");
            return 1;
        }
        // Each letter of a name the pupil types filters the whole answer again.
        QElapsedTimer clock;
        clock.start();
        const QString typed = QStringLiteral("toUpperCase");
        for (int letters = 1; letters <= typed.size(); ++letters)
            MemberCompletionRules::Order(names, typed.left(letters));
        const double filtered = clock.nsecsElapsed() / 1e6 / typed.size();
        if (run < 0)
            continue;
        std::printf("check_ms=%.2f\nfirst_ms=%.2f\nagain_ms=%.2f\nfilter_ms=%.3f\nentries=%d\n",
                    checked, first, again, filtered, int(names.size()));
        std::fflush(stdout);
    }
    return 0;
}
