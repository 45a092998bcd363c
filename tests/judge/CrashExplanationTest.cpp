/*
 * Checks how a Java program's standard error and exit code become one Russian sentence, a line
 * number and an exception name. Each table row hands its text, often built by uncaught(), to
 * ExplainCrash along with the source file's name, and the loop compares the three fields of the
 * result. The rows cover uncaught exceptions, errors of the java launcher about main or the class,
 * and runs that left no text, where the exit code alone decides. A second test guards how file
 * names in stack frames are matched.
 */
#include "judge/CrashExplanation.h"

#include <gtest/gtest.h>

namespace {

// Standard error as the JDK writes it for an uncaught exception in main.
QByteArray uncaught(const char* exception, const char* frames) {
    // The exception text comes without a line end, which is added here, while the frames bring
    // their own. Starting from a QByteArray makes each + a concatenation, as two plain pointers
    // cannot be added. A caller may pass a QByteArray as frames: it converts to a pointer into a
    // temporary that lives until the caller's full expression ends, and the result holds its own
    // copy of the bytes.
    return QByteArray("Exception in thread \"main\" ") + exception + "\n" + frames;
}

// One run of a program: standardError and exitCode go into ExplainCrash, and text, line and
// exception must come out.
struct Case {
    const char* what;
    // The trace need not start at the first byte: one row has the program's own output before it,
    // another a JVM notice before the launcher's error. With CR LF line ends the CR must not stay
    // in the message, or "/ by zero" would no longer be recognised as division by zero.
    QByteArray standardError;
    // It matters in the two rows with empty standard error: 3 is named in the sentence, while -1
    // stands for a program killed by a signal and gives a sentence without a number. The other
    // rows have 1.
    int exitCode;
    // The whole sentence in UTF-8. With a known line it starts with "Строка 12: " and goes on in
    // lower case; without one the same explanation starts with a capital, as in "Деление на ноль".
    const char* text;
    // 0 when no frame lies in the pupil's file, as with a lone Other.java frame, and for launcher
    // errors and bare exit codes.
    int line;
    // The class name without its package: java.lang.ArithmeticException gives ArithmeticException,
    // while the nested Main$Oops stays as it is. Empty for launcher errors, even when a "Caused
    // by" line names ClassNotFoundException.
    const char* exception;
};

TEST(CrashExplanationTest, ExplainsTheExceptionAtThePupilsLine) {
    // The frame for rows where the place is not the point, hence the many 12s below. Rows that put
    // library frames above it wrap it in a QByteArray, because a literal and a pointer cannot be
    // joined with +.
    const char* inMain = "\tat Main.main(Main.java:12)\n";
    // The wording depends on the message and the frames, not on the class alone. Index errors come
    // in several JDK forms, and the length is left out where the message lacks it. A name such as
    // "<local1>" is not shown, as it means nothing to a pupil. For 99999999999 the advice to use
    // long appears just with a Scanner.nextInt frame, since the value exceeds the int maximum of
    // 2147483647; a minus sign turns "too big" into "too small". Twenty nines under nextLong
    // exceed long too, so BigInteger is advised.
    const std::vector<Case> cases = {
        {"division by zero", uncaught("java.lang.ArithmeticException: / by zero", inMain), 1,
         "Строка 12: деление на ноль (ArithmeticException)", 12, "ArithmeticException"},
        {"other arithmetic",
         uncaught("java.lang.ArithmeticException: BigInteger divide by zero", inMain), 1,
         "Строка 12: ошибка в вычислениях: BigInteger divide by zero (ArithmeticException)", 12,
         "ArithmeticException"},
        {"array index",
         uncaught("java.lang.ArrayIndexOutOfBoundsException: Index 5 out of bounds for length 5",
                  "\tat Main.fill(Main.java:7)\n\tat Main.main(Main.java:3)\n"),
         1, "Строка 7: индекс 5 за пределами массива длины 5 (ArrayIndexOutOfBoundsException)", 7,
         "ArrayIndexOutOfBoundsException"},
        {"negative array index",
         uncaught("java.lang.ArrayIndexOutOfBoundsException: Index -1 out of bounds for length 3",
                  inMain),
         1, "Строка 12: индекс -1 за пределами массива длины 3 (ArrayIndexOutOfBoundsException)",
         12, "ArrayIndexOutOfBoundsException"},
        {"string index, JDK 17",
         uncaught("java.lang.StringIndexOutOfBoundsException: String index out of range: 5",
                  "\tat java.base/java.lang.StringLatin1.charAt(StringLatin1.java:48)\n"
                  "\tat java.base/java.lang.String.charAt(String.java:1517)\n" +
                      QByteArray(inMain)),
         1, "Строка 12: индекс 5 за пределами строки (StringIndexOutOfBoundsException)", 12,
         "StringIndexOutOfBoundsException"},
        {"string index, JDK 21",
         uncaught("java.lang.StringIndexOutOfBoundsException: Index 5 out of bounds for length 3",
                  inMain),
         1, "Строка 12: индекс 5 за пределами строки длины 3 (StringIndexOutOfBoundsException)", 12,
         "StringIndexOutOfBoundsException"},
        {"string index, JDK 11",
         uncaught("java.lang.StringIndexOutOfBoundsException: index 5, length 3", inMain), 1,
         "Строка 12: индекс 5 за пределами строки длины 3 (StringIndexOutOfBoundsException)", 12,
         "StringIndexOutOfBoundsException"},
        {"substring",
         uncaught("java.lang.StringIndexOutOfBoundsException: begin 2, end 10, length 3", inMain),
         1,
         "Строка 12: кусок строки с 2 по 10 не помещается в строку длины 3 "
         "(StringIndexOutOfBoundsException)",
         12, "StringIndexOutOfBoundsException"},
        {"list index",
         uncaught("java.lang.IndexOutOfBoundsException: Index 3 out of bounds for length 0",
                  inMain),
         1, "Строка 12: индекс 3 за пределами списка длины 0 (IndexOutOfBoundsException)", 12,
         "IndexOutOfBoundsException"},
        {"null with a name",
         uncaught("java.lang.NullPointerException: Cannot invoke \"String.length()\" because "
                  "\"s\" is null",
                  inMain),
         1,
         "Строка 12: «s» равно null: там нет объекта, с которым можно работать "
         "(NullPointerException)",
         12, "NullPointerException"},
        {"null from a method",
         uncaught("java.lang.NullPointerException: Cannot invoke \"String.trim()\" because the "
                  "return value of \"Main.name()\" is null",
                  inMain),
         1,
         "Строка 12: «Main.name()» равно null: там нет объекта, с которым можно работать "
         "(NullPointerException)",
         12, "NullPointerException"},
        {"null without a name",
         uncaught("java.lang.NullPointerException: Cannot load from int array because "
                  "\"<local1>\" is null",
                  inMain),
         1,
         "Строка 12: обращение к null: там нет объекта, с которым можно работать "
         "(NullPointerException)",
         12, "NullPointerException"},
        {"number format",
         uncaught("java.lang.NumberFormatException: For input string: \"abc\"",
                  "\tat java.base/java.lang.Integer.parseInt(Integer.java:652)\n" +
                      QByteArray(inMain)),
         1, "Строка 12: строку «abc» нельзя превратить в число (NumberFormatException)", 12,
         "NumberFormatException"},
        {"input mismatch", uncaught("java.util.InputMismatchException", inMain), 1,
         "Строка 12: во входных данных не то, что программа ждала (например, слово вместо "
         "числа) (InputMismatchException)",
         12, "InputMismatchException"},
        {"input mismatch, too big",
         uncaught("java.util.InputMismatchException: For input string: \"99999999999\"", inMain), 1,
         "Строка 12: во входных данных «99999999999», а программа ждала другое число или слово "
         "(InputMismatchException)",
         12, "InputMismatchException"},
        {"a number too big for int",
         uncaught("java.util.InputMismatchException: For input string: \"99999999999\"",
                  "\tat java.base/java.util.Scanner.nextInt(Scanner.java:2264)\n"
                  "\tat java.base/java.util.Scanner.nextInt(Scanner.java:2212)\n" +
                      QByteArray(inMain)),
         1,
         "Строка 12: во входных данных число 99999999999, а оно слишком большое для int — читайте "
         "такие числа через nextLong() и храните в переменной типа long (InputMismatchException)",
         12, "InputMismatchException"},
        {"a number too small for int",
         uncaught("java.util.InputMismatchException: For input string: \"-99999999999\"",
                  "\tat java.base/java.util.Scanner.nextInt(Scanner.java:2264)\n" +
                      QByteArray(inMain)),
         1,
         "Строка 12: во входных данных число -99999999999, а оно слишком маленькое для int — "
         "читайте такие числа через nextLong() и храните в переменной типа long "
         "(InputMismatchException)",
         12, "InputMismatchException"},
        {"a number too big for long",
         uncaught("java.util.InputMismatchException: For input string: \"99999999999999999999\"",
                  "\tat java.base/java.util.Scanner.nextLong(Scanner.java:2379)\n" +
                      QByteArray(inMain)),
         1,
         "Строка 12: во входных данных число 99999999999999999999, а оно не помещается даже в "
         "long — читайте его через nextBigInteger() и храните в BigInteger "
         "(InputMismatchException)",
         12, "InputMismatchException"},
        {"no such element", uncaught("java.util.NoSuchElementException: No line found", inMain), 1,
         "Строка 12: входные данные кончились, а программа хотела прочитать ещё "
         "(NoSuchElementException)",
         12, "NoSuchElementException"},
        {"class cast",
         uncaught("java.lang.ClassCastException: class java.lang.String cannot be cast to class "
                  "java.lang.Integer (java.lang.String and java.lang.Integer are in module "
                  "java.base of loader 'bootstrap')",
                  inMain),
         1, "Строка 12: объект типа «String» нельзя превратить в «Integer» (ClassCastException)",
         12, "ClassCastException"},
        {"stack overflow",
         uncaught("java.lang.StackOverflowError",
                  "\tat Main.f(Main.java:3)\n\tat Main.f(Main.java:3)\n\tat Main.f(Main.java:3)\n"),
         1,
         "Строка 3: метод вызывает сам себя без конца: у рекурсии нет выхода, или она слишком "
         "глубокая (StackOverflowError)",
         3, "StackOverflowError"},
        {"out of memory", uncaught("java.lang.OutOfMemoryError: Java heap space", inMain), 1,
         "Строка 12: программе не хватило памяти: слишком большой массив или слишком много "
         "объектов (OutOfMemoryError)",
         12, "OutOfMemoryError"},
        {"negative size", uncaught("java.lang.NegativeArraySizeException: -3", inMain), 1,
         "Строка 12: размер массива не может быть отрицательным: -3 (NegativeArraySizeException)",
         12, "NegativeArraySizeException"},
        {"file not found",
         uncaught("java.io.FileNotFoundException: data.txt (No such file or directory)", inMain), 1,
         "Строка 12: файл не найден: data.txt (No such file or directory) "
         "(FileNotFoundException)",
         12, "FileNotFoundException"},
        {"unknown exception with a message",
         uncaught("java.lang.IllegalStateException: Scanner closed", inMain), 1,
         "Строка 12: программа остановилась из-за исключения: Scanner closed "
         "(IllegalStateException)",
         12, "IllegalStateException"},
        {"the pupil's own exception", uncaught("Main$Oops", inMain), 1,
         "Строка 12: программа остановилась из-за исключения (Main$Oops)", 12, "Main$Oops"},
        {"root cause inside a wrapper",
         "Exception in thread \"main\" java.lang.ExceptionInInitializerError\n"
         "Caused by: java.lang.RuntimeException: java.lang.ArithmeticException: / by zero\n"
         "\tat Main.<clinit>(Main.java:4)\n"
         "Caused by: java.lang.ArithmeticException: / by zero\n"
         "\tat Main.calc(Main.java:9)\n"
         "\t... 1 more\n",
         1, "Строка 9: деление на ноль (ArithmeticException)", 9, "ArithmeticException"},
        {"cause without its own frame",
         "Exception in thread \"main\" java.lang.RuntimeException: wrapped\n"
         "\tat Main.main(Main.java:6)\n"
         "Caused by: java.lang.ArithmeticException: / by zero\n"
         "\t... 1 more\n",
         1, "Строка 6: деление на ноль (ArithmeticException)", 6, "ArithmeticException"},
        {"CR LF and earlier output",
         "debug: started\r\nException in thread \"main\" java.lang.ArithmeticException: / by "
         "zero\r\n\tat Main.main(Main.java:5)\r\n",
         1, "Строка 5: деление на ноль (ArithmeticException)", 5, "ArithmeticException"},
        {"no frame in the pupil's file",
         uncaught("java.lang.ArithmeticException: / by zero", "\tat Other.f(Other.java:2)\n"), 1,
         "Деление на ноль (ArithmeticException)", 0, "ArithmeticException"},
        {"another thread's exception first",
         "Exception in thread \"worker\" "
         "java.lang.ArithmeticException: / by zero\n\tat Main.lambda$main$0(Main.java:8)\n"
         "Exception in thread \"main\" java.lang.NullPointerException\n\tat "
         "Main.main(Main.java:9)\n",
         1, "Строка 8: деление на ноль (ArithmeticException)", 8, "ArithmeticException"},
        {"no main at all",
         "Error: Main method not found in class Main, please define the main method as:\n"
         "   public static void main(String[] args)\n"
         "or a JavaFX application class must extend javafx.application.Application\n",
         1,
         "В классе «Main» нет метода main, с которого начинается программа — главный метод пишут "
         "так: «public static void main(String[] args) { ... }»",
         0, ""},
        {"main without static, after a JVM notice",
         "Picked up JAVA_TOOL_OPTIONS: -Xss2m\n"
         "Error: Main method is not static in class Main, please define the main method as:\n"
         "   public static void main(String[] args)\n",
         1,
         "Метод main в классе «Main» написан без слова static — главный метод пишут так: «public "
         "static void main(String[] args) { ... }»",
         0, ""},
        {"main returning int",
         "Error: Main method must return a value of type void in class Main, please \n"
         "define the main method as:\n   public static void main(String[] args)\n",
         1,
         "Метод main в классе «Main» должен ничего не возвращать (void) — главный метод пишут "
         "так: «public static void main(String[] args) { ... }»",
         0, ""},
        {"class not found",
         "Error: Could not find or load main class Main\n"
         "Caused by: java.lang.ClassNotFoundException: Main\n",
         1,
         "Java не нашла класс «Main» — проверьте, что имя класса после «public class» совпадает с "
         "именем файла",
         0, ""},
        {"System.exit(3)", "", 3, "Программа завершилась с кодом 3 (должен быть 0)", 0, ""},
        {"killed by a signal", "", -1, "Программа аварийно остановилась", 0, ""},
    };
    for (const Case& c : cases) {
        // The sentences of many rows are alike, so a failure has to name its row.
        SCOPED_TRACE(c.what);
        // The file name goes in without a folder because stack frames carry just the bare name, as
        // in "(Main.java:12)".
        const CrashExplanation e = ExplainCrash(c.standardError, "Main.java", c.exitCode);
        // The sentence is compared whole, down to the dashes and quotes. TestRunnerTest expects
        // several of the same sentences from real runs, so a change of wording has to be made in
        // both places.
        EXPECT_EQ(e.text, QString::fromUtf8(c.text));
        // Checked apart from the text, as a caller can use the number without parsing it back out
        // of the sentence.
        EXPECT_EQ(e.line, c.line);
        EXPECT_EQ(e.exception, c.exception);
    }
}

// "MyMain.java" ends with "Main.java", so a plain search for the shorter name would also hit the
// longer one. The name in a frame has to match as a whole.
TEST(CrashExplanationTest, FramesOfAnotherFileWithTheSameEndingDoNotCount) {
    const CrashExplanation e =
        ExplainCrash(uncaught("java.lang.ArithmeticException: / by zero",
                              "\tat MyMain.f(MyMain.java:2)\n\tat Main.main(Main.java:11)\n"),
                     "Main.java", 1);
    EXPECT_EQ(e.line, 11);
}

} // namespace
