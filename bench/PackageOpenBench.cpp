// Times opening a problem package as a task: a 2023-07 package of TESTS tests (inputs of some
// 2 KB, four scored groups, a Markdown statement and a sample) made into a task folder in the
// cache as "Открыть задачу…" makes it, first into an empty cache and then again over what the
// last opening left (the pupil's solution kept, the rest made anew); then the same package as
// a .zip, its unpacking included. Median of RUNS each.
//
// Usage: ombrel-package-bench TESTS [RUNS]
// Prints one "key=value" line per figure.

#include "task/PackageTask.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

bool write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int tests = argc > 1 ? std::max(1, atoi(argv[1])) : 100;
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 7;
    QTemporaryDir root, cache;
    qputenv("XDG_CACHE_HOME", cache.path().toUtf8());
    const QString pkg = root.filePath("pkg");
    bool ok = write(pkg + "/problem.yaml", "problem_format_version: 2023-07-draft\n"
                                           "name:\n  ru: Сумма\n  en: Sum\ntype: scoring\n"
                                           "limits:\n  time_limit: 1\n  memory: 256\n");
    ok &= write(pkg + "/data/testdata.yaml", "output_validator_args: float_tolerance 1e-6\n");
    ok &= write(pkg + "/problem_statement/problem.ru.md",
                QByteArray("Сложите числа.\n\n").repeated(40));
    ok &= write(pkg + "/data/sample/1.in", "1 2\n") && write(pkg + "/data/sample/1.ans", "3\n");
    for (int i = 0; i < tests; ++i) {
        const QString group = QString("g%1").arg(i * 4 / tests + 1);
        QByteArray input;
        long sum = 0;
        for (int k = 0; k < 300; ++k) {
            input += QByteArray::number(i * 1000 + k) + ' ';
            sum += i * 1000 + k;
        }
        const QString base =
            QString("%1/data/secret/%2/%3").arg(pkg, group).arg(i, 3, 10, QChar('0'));
        ok &= write(base + ".in", input + "\n") &&
              write(base + ".ans", QByteArray::number(sum) + "\n");
        ok &= write(QString("%1/data/secret/%2/testdata.yaml").arg(pkg, group), "score: 25\n");
    }
    QProcess zip;
    zip.setWorkingDirectory(pkg);
    zip.start("zip", {"-q", "-r", root.filePath("pkg.zip"), "."});
    ok &= zip.waitForFinished(60000) && zip.exitCode() == 0;
    if (!ok) {
        std::fprintf(stderr, "cannot write the package\n");
        return 1;
    }
    const PackageTools tools;
    std::vector<double> first, again, zipped;
    try {
        for (int r = 0; r < runs; ++r) {
            QDir(cache.path()).removeRecursively();
            QDir().mkpath(cache.path());
            QElapsedTimer clock;
            clock.start();
            const QString folder = PackageTasks::Resolve(pkg, tools);
            first.push_back(clock.nsecsElapsed() / 1e6);
            write(folder + "/Main.java", "public class Main {}\n");
            clock.restart();
            PackageTasks::Resolve(pkg, tools);
            again.push_back(clock.nsecsElapsed() / 1e6);
            clock.restart();
            PackageTasks::Resolve(root.filePath("pkg.zip"), tools);
            zipped.push_back(clock.nsecsElapsed() / 1e6);
            if (QDir(folder + "/tests").entryList(QDir::Files).size() != 2 * (tests + 1)) {
                std::fprintf(stderr, "the task lacks tests\n");
                return 1;
            }
        }
    } catch (...) {
        std::fprintf(stderr, "the package did not open\n");
        return 1;
    }
    std::printf("tests=%d\nruns=%d\nfirst_open_ms=%.1f\nreopen_ms=%.1f\nzip_open_ms=%.1f\n",
                tests + 1, runs, median(first), median(again), median(zipped));
    return 0;
}
