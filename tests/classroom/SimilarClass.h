/*
 * Builds small Java programs as UTF-8 text for the tests that compare pupils' works. The constants
 * hold one solution method by method; Original joins them, Reordered joins them in another order,
 * and Renamed and Inserted edit what Original returns. Works gathers all the programs under the
 * pupils' names. The edits find their places by exact text, spaces included, and replace changes
 * nothing when there is no match, so a new wording or indent in a constant must be followed in the
 * functions that search for it.
 */
#pragma once

#include <QByteArray>
#include <QList>
#include <QRegularExpression>
#include <QString>

// A small class written out here: one solution (Аня), its copy with every name changed
// (Борис), with the methods in another order and other comments and blanks (Вера), with a
// statement put into every method (Гриша); a solution of its own (Дима); and two works that
// share only the task's skeleton (Ева, Жора). All start from the skeleton's readNumbers.
namespace SimilarClass {

inline const QByteArray kSkeleton = R"(import java.util.Scanner;

public class Main {
    // Читает количество чисел, потом сами числа.
    static int[] readNumbers(Scanner in) {
        int n = in.nextInt();
        int[] a = new int[n];
        for (int i = 0; i < n; i++) {
            a[i] = in.nextInt();
        }
        return a;
    }

    public static void main(String[] args) {
    }
}
)";

inline const QByteArray kReadNumbers = R"(    static int[] readNumbers(Scanner in) {
        int n = in.nextInt();
        int[] a = new int[n];
        for (int i = 0; i < n; i++) {
            a[i] = in.nextInt();
        }
        return a;
    }
)";

inline const QByteArray kSum = R"(    static long sum(int[] a) {
        long total = 0;
        for (int i = 0; i < a.length; i++) {
            total += a[i];
        }
        return total;
    }
)";

inline const QByteArray kLargest = R"(    static int largest(int[] a) {
        int best = a[0];
        for (int i = 1; i < a.length; i++) {
            if (a[i] > best) {
                best = a[i];
            }
        }
        return best;
    }
)";

// After round i the i + 1 largest numbers stand at the end, so the inner loop stops earlier each
// time: 3 1 2 becomes 1 2 3 in round 0, and round 1 compares only the first two.
inline const QByteArray kSort = R"(    static void bubbleSort(int[] a) {
        for (int i = 0; i < a.length - 1; i++) {
            for (int j = 0; j + 1 < a.length - i; j++) {
                if (a[j] > a[j + 1]) {
                    int t = a[j];
                    a[j] = a[j + 1];
                    a[j + 1] = t;
                }
            }
        }
    }
)";

// Sum and largest are printed before the sort changes the array in place; trim drops the space
// after the last number.
inline const QByteArray kMain = R"(    public static void main(String[] args) {
        Scanner in = new Scanner(System.in);
        int[] a = readNumbers(in);
        System.out.println("Сумма: " + sum(a));
        System.out.println("Наибольшее: " + largest(a));
        bubbleSort(a);
        StringBuilder line = new StringBuilder();
        for (int x : a) {
            line.append(x).append(' ');
        }
        System.out.println(line.toString().trim());
    }
)";

// Аня's methods, each as it stands in her file.
inline const QList<QByteArray> kMethods = {kSum, kLargest, kSort, kMain};

// The pieces go in unaltered, because the stretch test looks up each of kMethods in this text with
// indexOf.
inline QByteArray Original() {
    return "import java.util.Scanner;\n\npublic class Main {\n" + kReadNumbers + "\n" + kSum +
           "\n" + kLargest + "\n" + kSort + "\n" + kMain + "}\n";
}

// Decodes to QString first because QRegularExpression works on QString. No new name equals an old
// one, so a later replacement never renames the result of an earlier one.
inline QByteArray Renamed() {
    QString text = QString::fromUtf8(Original());
    const QList<std::pair<const char*, const char*>> names = {{"readNumbers", "vvod"},
                                                              {"sum", "summa"},
                                                              {"total", "s"},
                                                              {"largest", "maxi"},
                                                              {"best", "m"},
                                                              {"bubbleSort", "sortirovka"},
                                                              {"a", "mas"},
                                                              {"i", "k"},
                                                              {"j", "l"},
                                                              {"t", "buf"},
                                                              {"line", "stroka"},
                                                              {"x", "el"},
                                                              {"in", "sc"},
                                                              {"n", "razmer"},
                                                              {"args", "parametry"}};
    // Matches whole words that do not follow a dot: the i in int stays, and System.in keeps its in
    // while in.nextInt() becomes sc.nextInt(). So a[i] turns into mas[i], then into mas[k].
    for (const auto& [from, to] : names)
        text.replace(QRegularExpression(QStringLiteral("(?<!\\.)\\b%1\\b").arg(from)), to);
    return text.toUtf8();
}

inline QByteArray Reordered() {
    // Both edits add only Java comments, so the tokens within each method stay those of Original.
    QByteArray main = kMain, sort = kSort;
    main.replace("        bubbleSort(a);\n", "        bubbleSort(a);   // сортировка\n");
    sort.replace("                    int t", "                    /* обмен */ int t");
    return "import java.util.Scanner;\n/** Моя программа. */\npublic class Main\n{\n" + main +
           "\n\n" + sort + "\n" + kReadNumbers + kLargest + "\n\n\n" + kSum + "}\n";
}

inline QByteArray Inserted() {
    // Each replacement puts one statement into a different method; readNumbers stays as it was.
    // Nothing reads steps or swaps, so the sum, the largest and the sorted order do not change.
    QByteArray text = Original();
    text.replace("        long total = 0;\n", "        long total = 0;\n        int steps = 0;\n");
    text.replace("        int best = a[0];\n",
                 "        int best = a[0];\n        System.out.flush();\n");
    text.replace("            for (int j = 0;",
                 "            int swaps = 0;\n            for (int j = 0;");
    text.replace("        bubbleSort(a);\n",
                 "        bubbleSort(a);\n        System.out.println();\n");
    return text;
}

// One loop finds sum and largest, and the library sorts a clone. For 3 1 2 Arrays.toString gives
// [1, 2, 3]; cutting the brackets and the commas leaves 1 2 3, the same line kMain prints.
inline QByteArray Independent() {
    return "import java.util.Arrays;\nimport java.util.Scanner;\n\npublic class Main {\n" +
           kReadNumbers + R"(
    public static void main(String[] args) {
        int[] numbers = readNumbers(new Scanner(System.in));
        long s = 0;
        int m = Integer.MIN_VALUE;
        for (int v : numbers) {
            s += v;
            m = Math.max(m, v);
        }
        System.out.println("Сумма: " + s);
        System.out.println("Наибольшее: " + m);
        int[] sorted = numbers.clone();
        Arrays.sort(sorted);
        String out = Arrays.toString(sorted);
        System.out.println(out.substring(1, out.length() - 1).replace(",", ""));
    }
}
)";
}

// The skeleton with main written: the evens' sum, and the count of the numbers over ten.
inline QByteArray SkeletonWith(const QByteArray& body) {
    QByteArray text = kSkeleton;
    // Puts the body right after main's opening line, so it must bring its own indent and end with
    // a line break before the closing brace.
    text.replace("    public static void main(String[] args) {\n",
                 "    public static void main(String[] args) {\n" + body);
    return text;
}
inline QByteArray SkeletonEvens() {
    return SkeletonWith(R"(        int[] a = readNumbers(new Scanner(System.in));
        int s = 0;
        for (int v : a)
            if (v % 2 == 0)
                s += v;
        System.out.println(s);
)");
}
// Ten itself is not counted: 10 11 25 gives 2.
inline QByteArray SkeletonOverTen() {
    return SkeletonWith(R"(        Scanner sc = new Scanner(System.in);
        int[] a = readNumbers(sc);
        int count = 0;
        int k = 0;
        while (k < a.length) {
            if (a[k] > 10) count++;
            k++;
        }
        System.out.printf("%d%n", count);
)");
}

struct Pupil {
    const char* name;
    QByteArray source;
};
// The order counts: the stretch test takes the first work as the original that the copies are
// compared with.
inline QList<Pupil> Works() {
    return {{"Аня", Original()},        {"Борис", Renamed()},    {"Вера", Reordered()},
            {"Гриша", Inserted()},      {"Дима", Independent()}, {"Ева", SkeletonEvens()},
            {"Жора", SkeletonOverTen()}};
}

} // namespace SimilarClass
