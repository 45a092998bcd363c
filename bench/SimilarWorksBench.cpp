// Times the similar works of a class: PUPILS generated works of some 60 lines each (methods
// drawn from a pool, names, numbers and some statements of their own, in an order of their
// own; one in ten a copy of the one before with the methods reordered), compared as the class
// check compares them: each work's tokens from a checker started for it (the JVM's start
// included), the fingerprints, and every pair on the machine's cores. Then the comparing
// alone on works already tokenised. Then the class check's first verdict with the comparing
// beside it and without, alternating, median of RUNS: it starts only once the first pupil is
// finished, so the two should not differ beyond their spread.
//
// Usage: ombrel-similar-bench FIXTURES PUPILS [RUNS]
// Prints one "key=value" line per figure.

#include "app/JdkTool.h"
#include "classroom/ClassCheck.h"
#include "classroom/SimilarWorks.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <random>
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

// Methods a pupil might write; A, B, C stand for names, N for a number.
const char* const kPool[] = {
    "    static long sumOf(int[] A) {\n        long B = 0;\n        for (int C = 0; C < "
    "A.length; C++) {\n            B += A[C];\n        }\n        return B;\n    }\n",
    "    static int maxOf(int[] A) {\n        int B = A[0];\n        for (int C : A) {\n      "
    "      if (C > B) {\n                B = C;\n            }\n        }\n        return B;\n "
    "   }\n",
    "    static void sort(int[] A) {\n        for (int B = 0; B < A.length; B++) {\n          "
    "  for (int C = B + 1; C < A.length; C++) {\n                if (A[C] < A[B]) {\n       "
    "             int t = A[B];\n                    A[B] = A[C];\n                    A[C] = "
    "t;\n                }\n            }\n        }\n    }\n",
    "    static boolean isPrime(int A) {\n        if (A < N) {\n            return false;\n    "
    "    }\n        for (int B = 2; B * B <= A; B++) {\n            if (A % B == 0) {\n        "
    "        return false;\n            }\n        }\n        return true;\n    }\n",
    "    static String reverse(String A) {\n        StringBuilder B = new StringBuilder();\n   "
    "     for (int C = A.length() - 1; C >= 0; C--) {\n            B.append(A.charAt(C));\n   "
    "     }\n        return B.toString();\n    }\n",
    "    static int countEven(int[] A) {\n        int B = 0;\n        for (int C : A) {\n     "
    "       if (C % 2 == 0) B++;\n        }\n        return B;\n    }\n",
    "    static long factorial(int A) {\n        long B = 1;\n        while (A > 1) {\n        "
    "    B *= A;\n            A--;\n        }\n        return B;\n    }\n",
    "    static int gcd(int A, int B) {\n        while (B != 0) {\n            int C = A % B;\n "
    "           A = B;\n            B = C;\n        }\n        return A;\n    }\n",
    "    static double average(int[] A) {\n        if (A.length == 0) return N;\n        "
    "double B = 0;\n        for (int C : A) B += C;\n        return B / A.length;\n    }\n",
    "    static int[] readAll(java.util.Scanner A) {\n        int B = A.nextInt();\n        int[] "
    "C = new int[B];\n        for (int i = 0; i < B; i++) C[i] = A.nextInt() + N;\n        "
    "return C;\n    }\n",
    "    static void printAll(int[] A) {\n        StringBuilder B = new StringBuilder();\n     "
    "   for (int C = 0; C < A.length; C++) {\n            if (C > 0) B.append(' ');\n          "
    "  B.append(A[C]);\n        }\n        System.out.println(B);\n    }\n",
    "    static int fib(int A) {\n        int B = 0, C = 1;\n        for (int i = 0; i < A; "
    "i++) {\n            int t = B + C;\n            B = C;\n            C = t;\n        }\n  "
    "      return B;\n    }\n",
};
const char* const kNames[] = {"a",   "b",   "c",     "x",   "y",  "n",  "m",   "k",   "s",   "arr",
                              "res", "tmp", "count", "sum", "i2", "j2", "val", "num", "cur", "acc"};

QByteArray method(int which, QRandomGenerator& random) {
    QByteArray text = kPool[which];
    for (const char* placeholder : {"A", "B", "C"}) {
        const QByteArray name = QByteArray(kNames[random.bounded(20)]) + placeholder[0];
        text.replace(QByteArray("(") + placeholder, "(" + name)
            .replace(QByteArray(" ") + placeholder, " " + name)
            .replace(QByteArray("[") + placeholder, "[" + name)
            .replace(QByteArray(placeholder) + ".", name + ".")
            .replace(QByteArray(placeholder) + "[", name + "[")
            .replace(QByteArray(placeholder) + ")", name + ")")
            .replace(QByteArray(placeholder) + ";", name + ";");
    }
    return text.replace("N", QByteArray::number(random.bounded(100)));
}

// A statement a pupil adds of their own, after a line of a method.
QByteArray ownStatement(QRandomGenerator& random) {
    const QByteArray name = QByteArray(kNames[random.bounded(20)]) + "Z";
    switch (random.bounded(4)) {
    case 0:
        return "        int " + name + " = " + QByteArray::number(random.bounded(50)) + ";\n";
    case 1:
        return "        System.out.print(\"" + name + "\");\n";
    case 2:
        return "        if (" + name + "Ok()) return;\n";
    default:
        return "        " + name + "++;\n";
    }
}

// Each pupil's own choice of methods in an order of their own, with statements of their own
// in a third of the places; every tenth copies the one before with the methods reordered.
QStringList makeClass(const QString& root, int pupils) {
    QRandomGenerator random(43);
    QStringList files;
    QList<QByteArray> previous;
    for (int p = 0; p < pupils; ++p) {
        QList<QByteArray> methods;
        if (p % 10 == 9) {
            methods = previous;
            std::reverse(methods.begin(), methods.end());
        } else {
            for (int m = 0; m < 12; ++m) {
                if (!random.bounded(2))
                    continue;
                QByteArray own;
                for (const QByteArray& line : method(m, random).split('\n'))
                    if (!line.isEmpty())
                        own += line + "\n" +
                               (line.endsWith(';') && random.bounded(3) == 0 ? ownStatement(random)
                                                                             : QByteArray());
                methods << own;
            }
            std::shuffle(methods.begin(), methods.end(), std::mt19937(random.generate()));
        }
        previous = methods;
        QByteArray text = "import java.util.*;\n\npublic class Main {\n";
        for (const QByteArray& m : methods)
            text += m + "\n";
        text += "    public static void main(String[] args) {\n        Scanner in = new "
                "Scanner(System.in);\n        System.out.println(in.nextInt() + in.nextInt());\n"
                "    }\n}\n";
        const QString file =
            QString("%1/work/pupil%2/Main.java").arg(root).arg(p, 3, 10, QChar('0'));
        write(file, text);
        files << file;
    }
    return files;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: ombrel-similar-bench FIXTURES PUPILS [RUNS]\n");
        return 2;
    }
    const int pupils = std::atoi(argv[2]);
    const int runs = argc > 3 ? std::atoi(argv[3]) : 3;
    QTemporaryDir root;
    const QStringList files = makeClass(root.path(), pupils);
    qint64 bytes = 0;
    for (const QString& f : files)
        bytes += QFileInfo(f).size();
    const QString java = JdkToolPath(Environment(), "java");
    const QString jar = QStringLiteral(OMBREL_CHECKER_JAR);

    SimilarWorks similar;
    QSignalSpy done(&similar, &SimilarWorks::finished);
    similar.start(java, jar, files, QString());
    done.wait(10 * 60 * 1000);
    if (!similar.failure().isEmpty())
        std::fprintf(stderr, "similar: %s\n", qPrintable(similar.failure()));
    long tokens = 0;
    for (const Similarity::Work& w : similar.works())
        tokens += long(w.tokens.size());
    int over = 0;
    for (const Similarity::Pair& p : similar.pairs())
        over += p.ofSmaller >= Similarity::kDefaultThresholdPercent / 100.0;
    std::printf("pupils=%d\nbytes_per_work=%lld\npairs=%d\npairs_over_threshold=%d\ncores=%d\n"
                "tokens_per_work=%ld\nsimilar_ms=%lld\n",
                pupils, bytes / std::max(1, pupils), pupils * (pupils - 1) / 2, over,
                QThread::idealThreadCount(), tokens / std::max(1, pupils), similar.elapsedMs());
    // The comparing alone, the works already read by the checker.
    QElapsedTimer clock;
    clock.start();
    const auto pairs = Similarity::Pairs(similar.works(), 0, QThread::idealThreadCount());
    std::printf("compare_ms=%.1f\n", clock.nsecsElapsed() / 1e6);

    // The first verdict of the class check, the comparing beside it or not.
    const QString fixtures = QString::fromLocal8Bit(argv[1]);
    std::vector<double> alone, beside;
    for (int run = 0; run < runs; ++run)
        for (const bool compare : {false, true}) {
            ClassJob job =
                MakeClassJob(fixtures + "/classroom/task", root.path() + "/work", java, jar);
            ClassCheck check;
            SimilarWorks besideIt;
            QSignalSpy first(&check, &ClassCheck::pupilFinished);
            QSignalSpy finished(&check, &ClassCheck::finished);
            QElapsedTimer wall;
            wall.start();
            check.start(job);
            if (compare)
                CompareBeside(besideIt, check, job);
            first.wait(10 * 60 * 1000);
            (compare ? beside : alone).push_back(wall.nsecsElapsed() / 1e6);
            check.stop();
        }
    std::printf("first_verdict_alone_ms=%.0f\nfirst_verdict_beside_ms=%.0f\n", median(alone),
                median(beside));
    return 0;
}
