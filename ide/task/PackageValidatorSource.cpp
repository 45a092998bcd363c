/*
 * Writes the Java source of two small programs that translate between two ways of judging. Bridge
 * lets a task of ours use a package's output validator; Adapter lets a judge server use a checker
 * of ours. Both start the real judge as a child process and turn its exit code into the one their
 * caller expects. PackageTask.cpp uses Bridge's source as the task's checker, and recognises
 * Adapter's by its mark and its CHECKER line.
 */
#include "task/PackageValidatorSource.h"

#include "task/TaskTexts.h"

namespace PackageValidatorSource {

namespace {

// A Java string literal holding s.
QString literal(const QString& s) {
    QString out = QStringLiteral("\"");
    for (const QChar c : s) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\') + c;
        else if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out + QLatin1Char('"');
}

// An empty list gives "{}", a valid Java initializer, so a package without flags needs no special
// case.
QString array(const QStringList& items) {
    QStringList literals;
    for (const QString& item : items)
        literals << literal(item);
    return QStringLiteral("{") + literals.join(QStringLiteral(", ")) + QStringLiteral("}");
}

} // namespace

// The checker gets input, output and answer; the validator wants input, answer and a feedback
// folder, with the output on its stdin. Exit code 42 becomes 0 and 43 becomes 1. Any other code,
// or a validator that does not start, becomes 3, so a broken validator is not taken for a wrong
// answer.
QByteArray Bridge(const QStringList& command, const QStringList& flags) {
    // The class name and the "PackageValidator.files" folder are fixed in the text and must agree
    // with kBridgeClass and TaskChecker::FilesFolder. The class path must be a single folder,
    // since it is used as a path to find the validator.
    static const char* const kTemplate =
        R"(// Made by Ombrel-mini from a problem package: runs its output validator on the answer.
import java.io.File;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

public class PackageValidator {
    static final String[] COMMAND = %1;
    static final String[] FLAGS = %2;

    public static void main(String[] args) throws Exception {
        String input = args[0], output = args[1], answer = args[2];
        Path feedback = Files.createTempDirectory(Paths.get("").toAbsolutePath(), "feedback");
        List<String> command = new ArrayList<>();
        // Its classes' folder holds the validator too, copied there with them.
        Path files = Paths.get(System.getProperty("java.class.path"), "PackageValidator.files");
        for (String word : COMMAND)
            command.add(word.equals("%3")
                    ? Paths.get(System.getProperty("java.home"), "bin", "java").toString()
                    : word.startsWith("%6") ? files.resolve(word.substring(%7)).toString()
                    : word);
        command.add(input);
        command.add(answer);
        command.add(feedback.toString() + File.separator);
        command.addAll(Arrays.asList(FLAGS));
        ProcessBuilder builder = new ProcessBuilder(command);
        builder.redirectInput(new File(output));
        builder.redirectOutput(ProcessBuilder.Redirect.DISCARD);
        builder.redirectError(ProcessBuilder.Redirect.DISCARD);
        int code;
        try {
            code = builder.start().waitFor();
        } catch (java.io.IOException e) {
            System.err.println(%4);
            System.exit(3);
            return;
        }
        Path message = feedback.resolve("judgemessage.txt");
        if (Files.isRegularFile(message)) {
            byte[] bytes = Files.readAllBytes(message);
            String text = new String(bytes, 0, Math.min(bytes.length, 2000),
                    StandardCharsets.UTF_8).trim().replace('\n', ' ');
            if (!text.isEmpty())
                System.err.println(text);
        }
        if (code == 42)
            System.exit(0);
        if (code == 43)
            System.exit(1);
        System.err.println(String.format(%5, code));
        System.exit(3);
    }
}
)";
    // One arg call fills all the places in a single pass, so a "%1" inside a flag stays as it is.
    // Chained calls would replace it too.
    return QString::fromUtf8(kTemplate)
        .arg(array(command), array(flags), QLatin1String(kJavaWord),
             literal(QString::fromUtf8(TaskTexts::kValidatorNotStarted)),
             literal(QString::fromUtf8(TaskTexts::kValidatorExitCode)), QLatin1String(kFilesWord),
             QString::number(qstrlen(kFilesWord)))
        .toUtf8();
}

QByteArray Adapter(const QString& checkerClass) {
    // Java exits with 1 on an uncaught exception, which is also the checker's code for a wrong
    // answer. The adapter therefore looks for "Exception in thread" in stderr and then exits with
    // 1, neither 42 nor 43, so a crash is not counted against the solution.
    static const char* const kTemplate =
        R"(// %1: runs the checker %2 (input output answer; exit 0 accepted,
// 1 wrong answer, 2 wrong format) as an output validator (input judge_answer feedback_dir
// < output; exit 42 accepted, 43 wrong answer; the comment in judgemessage.txt).
import java.io.File;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;

public class Validator {
    static final String CHECKER = "%2";

    public static void main(String[] args) throws Exception {
        Path feedback = Paths.get(args[2]);
        Path output = feedback.resolve("team_output.txt");
        try (InputStream in = System.in) {
            Files.copy(in, output, java.nio.file.StandardCopyOption.REPLACE_EXISTING);
        }
        String java = Paths.get(System.getProperty("java.home"), "bin", "java").toString();
        ProcessBuilder builder = new ProcessBuilder(java, "-cp",
                System.getProperty("java.class.path"), CHECKER, args[0], output.toString(), args[1]);
        builder.redirectOutput(ProcessBuilder.Redirect.DISCARD);
        File errors = feedback.resolve("checker_stderr.txt").toFile();
        builder.redirectError(errors);
        int code = builder.start().waitFor();
        String said = new String(Files.readAllBytes(errors.toPath()), StandardCharsets.UTF_8);
        String first = said.split("\n", 2)[0].trim();
        if (!first.isEmpty())
            Files.write(feedback.resolve("judgemessage.txt"),
                    (first + "\n").getBytes(StandardCharsets.UTF_8));
        boolean crashed = code == 1 && said.contains("Exception in thread");
        if (!crashed && code == 0)
            System.exit(42);
        if (!crashed && (code == 1 || code == 2))
            System.exit(43);
        System.exit(1);
    }
}
)";
    // ownChecker in PackageTask.cpp looks for this mark and for the CHECKER line in the form
    // above. If either changes, exported packages are no longer recognised as carrying our
    // checker.
    return QString::fromUtf8(kTemplate).arg(QLatin1String(kAdapterMark), checkerClass).toUtf8();
}

} // namespace PackageValidatorSource
