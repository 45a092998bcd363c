// Times "Форматировать текст" and "Переименовать…" as the editor does them: the format on the
// editor's own rules (Artistic Style and the token check that guards its result), and the
// rename's answer from the compile checker with the editor's own client and JVM options,
// alternated with a warm check of the same text so that the machine's load weighs on both alike.
//
// Usage: ombrel-format-rename-latency CHECKER_JAR MESSY.java PROGRAM.java NAME RUNS
// MESSY.java is laid out RUNS times ("format_ms=<float>" each); in PROGRAM.java, which must
// compile, NAME's first place is renamed after each warm check ("check_ms=<float>",
// "rename_ms=<float>", "sites=<n>"). Fails when a format is refused or a rename finds fewer
// than two places, or a format changes nothing.

#include "TimedRequest.h"
#include "check/CheckInput.h"
#include "check/CheckerClient.h"
#include "editing/JavaFormat.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s CHECKER_JAR MESSY.java PROGRAM.java NAME RUNS\n", argv[0]);
        return 2;
    }
    const QString jar = QString::fromLocal8Bit(argv[1]);
    const QByteArray messy = ReadWhole(QString::fromLocal8Bit(argv[2]));
    const QString file = QFileInfo(QString::fromLocal8Bit(argv[3])).absoluteFilePath();
    const QByteArray name = argv[4];
    const int runs = atoi(argv[5]);

    JavaFormat::FormatText(messy); // the library's first call pays for its tables
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        const JavaFormat::Result laidOut = JavaFormat::FormatText(messy);
        const double ms = clock.nsecsElapsed() / 1e6;
        if (!laidOut.ok || laidOut.text == messy) {
            std::fprintf(stderr, "the format was refused or changed nothing\n");
            return 1;
        }
        std::printf("format_ms=%.2f\n", ms);
    }

    CheckRequest check;
    check.file = file;
    check.sourcePath = CheckSourceRoot(file, QString());
    check.classPath = check.sourcePath;
    check.text = ReadWhole(file);
    CheckRequest rename = check;
    rename.renameAt = int(check.text.indexOf(name));
    rename.newName = QStringLiteral("renamedInBench");
    CheckerClient client;
    client.setCommand(QStringLiteral("java"), CheckerArguments(jar));
    CheckAnswer answer;
    for (int i = 0; i < 11; ++i) // the client compiler has javac's hot paths after a few
        TimeRequest(client, i % 2 ? rename : check, &answer);
    for (int run = 0; run < runs; ++run) {
        const double checked = TimeRequest(client, check, &answer);
        if (!answer.handled || !answer.compiled) {
            std::fprintf(stderr, "the program does not compile\n");
            return 1;
        }
        const double renamed = TimeRequest(client, rename, &answer);
        if (!answer.handled || answer.sites.size() < 2) {
            std::fprintf(stderr, "the rename found no places: %s\n", qPrintable(answer.refusal));
            return 1;
        }
        std::printf("check_ms=%.2f\nrename_ms=%.2f\nsites=%d\n", checked, renamed,
                    int(answer.sites.size()));
        std::fflush(stdout);
    }
    return 0;
}
