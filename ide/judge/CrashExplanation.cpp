#include "judge/CrashExplanation.h"

#include "judge/JudgeTexts.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The captures of pattern in message, or an empty list when it does not match.
QStringList match(const char* pattern, const QString& message) {
    const QRegularExpression re(QString::fromLatin1(pattern));
    const QRegularExpressionMatch m = re.match(message);
    return m.hasMatch() ? m.capturedTexts() : QStringList();
}

QString simpleName(const QString& className) {
    return className.mid(className.lastIndexOf(QLatin1Char('.')) + 1);
}

// A number Scanner could not fit into the type it was asked for: the type comes from the
// Scanner method in the frames, since the message names only the input.
QString numberTooLarge(const QString& input, const QString& frames) {
    static const QRegularExpression reader("java\\.util\\.Scanner\\.next(Int|Long|Short|Byte)\\(");
    const QRegularExpressionMatch m = reader.match(frames);
    if (!m.hasMatch())
        return {};
    const QString type = m.captured(1).toLower();
    if (type == QLatin1String("long"))
        return text(JudgeTexts::kInputTooBigForLong).arg(input);
    return text(input.startsWith('-') ? JudgeTexts::kInputTooSmall : JudgeTexts::kInputTooBig)
        .arg(input, type);
}

// The JDK's message for an exception beginners meet, said in Russian; '' when there is no
// text for it. frames are the stack trace's lines below the message.
QString explain(const QString& name, const QString& message, const QString& frames) {
    QStringList m;
    if (name == "ArithmeticException") {
        if (message == "/ by zero")
            return text(JudgeTexts::kArithmeticDivByZero);
        return message.isEmpty() ? QString() : text(JudgeTexts::kArithmetic).arg(message);
    }
    if (name == "ArrayIndexOutOfBoundsException") {
        if (!(m = match("Index (-?\\d+) out of bounds for length (\\d+)", message)).isEmpty())
            return text(JudgeTexts::kArrayIndex).arg(m[1], m[2]);
        if (!(m = match("^(-?\\d+)$", message)).isEmpty())
            return text(JudgeTexts::kArrayIndexNoLength).arg(m[1]);
        return {};
    }
    if (name == "StringIndexOutOfBoundsException") {
        if (!(m = match("[Ii]ndex:? (-?\\d+)(?: out of bounds for length|, length:?) (\\d+)",
                        message))
                 .isEmpty())
            return text(JudgeTexts::kStringIndex).arg(m[1], m[2]);
        if (!(m = match("begin (-?\\d+), end (-?\\d+), length (\\d+)", message)).isEmpty())
            return text(JudgeTexts::kSubstring).arg(m[1], m[2], m[3]);
        if (!(m = match("out of range: (-?\\d+)$", message)).isEmpty())
            return text(JudgeTexts::kStringIndexNoLength).arg(m[1]);
        return {};
    }
    if (name == "IndexOutOfBoundsException") {
        if (!(m = match("Index:? (-?\\d+)(?: out of bounds for length|, Size:) (\\d+)", message))
                 .isEmpty())
            return text(JudgeTexts::kListIndex).arg(m[1], m[2]);
        return {};
    }
    if (name == "NullPointerException") {
        // Helpful messages name the variable; without debug information a local is "<local4>".
        if (!(m = match("because the return value of \"([^\"]+)\" is null", message)).isEmpty())
            return text(JudgeTexts::kNullNamed).arg(m[1]);
        if (!(m = match("because \"([^\"<]+)\" is null", message)).isEmpty())
            return text(JudgeTexts::kNullNamed).arg(m[1]);
        return text(JudgeTexts::kNull);
    }
    if (name == "NumberFormatException") {
        if (!(m = match("For input string: \"(.*)\"", message)).isEmpty())
            return text(JudgeTexts::kNumberFormat).arg(m[1]);
        return text(JudgeTexts::kNumberFormatPlain);
    }
    if (name == "InputMismatchException") {
        if (!(m = match("For input string: \"(.*)\"", message)).isEmpty()) {
            // Scanner names the input only when it is a number out of the type's range.
            if (!match("^[-+]?\\d+$", m[1]).isEmpty())
                if (QString why = numberTooLarge(m[1], frames); !why.isEmpty())
                    return why;
            return text(JudgeTexts::kInputMismatchNamed).arg(m[1]);
        }
        return text(JudgeTexts::kInputMismatch);
    }
    if (name == "NoSuchElementException")
        return text(JudgeTexts::kNoSuchElement);
    if (name == "ClassCastException") {
        if (!(m = match("class (\\S+) cannot be cast to class (\\S+)", message)).isEmpty())
            return text(JudgeTexts::kClassCast).arg(simpleName(m[1]), simpleName(m[2]));
        return text(JudgeTexts::kClassCastPlain);
    }
    if (name == "StackOverflowError")
        return text(JudgeTexts::kStackOverflow);
    if (name == "OutOfMemoryError")
        return text(JudgeTexts::kOutOfMemory);
    if (name == "NegativeArraySizeException" && !message.isEmpty())
        return text(JudgeTexts::kNegativeArraySize).arg(message);
    if (name == "FileNotFoundException" && !message.isEmpty())
        return text(JudgeTexts::kFileNotFound).arg(message);
    return {};
}

// Java's launcher refuses a class whose main is missing or not the one it can call; it writes
// one "Error:" line instead of a stack trace.
QString launcherError(const QString& standardError) {
    QStringList m;
    const QString shape = text(JudgeTexts::kMainShape);
    if (!(m = match("(?m)^Error: Main method not found in class ([\\w$.]+)", standardError))
             .isEmpty())
        return text(JudgeTexts::kMainNotFound).arg(m[1], shape);
    if (!(m = match("(?m)^Error: Main method is not static in class ([\\w$.]+)", standardError))
             .isEmpty())
        return text(JudgeTexts::kMainNotStatic).arg(m[1], shape);
    if (!(m = match("(?m)^Error: Main method must return a value of type void in class ([\\w$.]+)",
                    standardError))
             .isEmpty())
        return text(JudgeTexts::kMainNotVoid).arg(m[1], shape);
    if (!(m = match("(?m)^Error: Could not find or load main class ([\\w$.]+)", standardError))
             .isEmpty())
        return text(JudgeTexts::kMainClassNotFound).arg(m[1]);
    return {};
}

struct Thrown {
    QString className, message;
    qsizetype firstFrame = -1; // index of the line after the exception's own
};

} // namespace

CrashExplanation ExplainCrash(const QByteArray& standardError, const QString& sourceFileName,
                              int exitCode) {
    const QStringList lines =
        QString::fromUtf8(standardError).split(QRegularExpression("\r?\n|\r"));
    static const QRegularExpression header(
        "^(?:Exception in thread \"[^\"]*\" |Caused by: )([\\w$.]+)(?:: (.*))?$");
    const QRegularExpression frame("^\\s+at .*\\(" + QRegularExpression::escape(sourceFileName) +
                                   ":(\\d+)\\)$");

    // The root cause is the last "Caused by" of the first uncaught exception.
    Thrown top, root;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QRegularExpressionMatch m = header.match(lines[i]);
        if (!m.hasMatch())
            continue;
        const bool cause = lines[i].startsWith(QLatin1String("Caused by: "));
        if (!cause && top.firstFrame >= 0)
            break;
        if (!cause || top.firstFrame >= 0) {
            root = {m.captured(1), m.captured(2), i + 1};
            if (!cause)
                top = root;
        }
    }

    CrashExplanation result;
    if (root.firstFrame < 0) {
        result.text = launcherError(QString::fromUtf8(standardError));
        if (result.text.isEmpty())
            result.text = exitCode >= 0 ? text(JudgeTexts::kExitCode).arg(exitCode)
                                        : text(JudgeTexts::kKilledBySignal);
        result.text[0] = result.text[0].toUpper();
        return result;
    }
    // Frames a cause shares with what wraps it are left out as "... 3 more", so the line may
    // only be found below the outer exception.
    for (const Thrown* t : {&root, &top}) {
        for (qsizetype i = t->firstFrame; i < lines.size() && !result.line; ++i) {
            if (header.match(lines[i]).hasMatch())
                break;
            const QRegularExpressionMatch m = frame.match(lines[i]);
            if (m.hasMatch())
                result.line = m.captured(1).toInt();
        }
    }
    QStringList frames;
    for (qsizetype i = root.firstFrame; i < lines.size() && !header.match(lines[i]).hasMatch(); ++i)
        frames << lines[i];
    return ExplainException(root.className, root.message, result.line, frames.join('\n'));
}

CrashExplanation ExplainException(const QString& className, const QString& message, int line,
                                  const QString& frames) {
    CrashExplanation result;
    result.line = line;
    result.exception = simpleName(className);
    QString why = explain(result.exception, message, frames);
    // Without words of our own the exception names itself, as Java prints it.
    result.reason = !why.isEmpty()      ? why
                    : message.isEmpty() ? result.exception
                                        : result.exception + ": " + message;
    if (why.isEmpty())
        why = message.isEmpty() ? text(JudgeTexts::kUnknownException)
                                : text(JudgeTexts::kUnknownExceptionMessage).arg(message);
    if (line)
        why = text(JudgeTexts::kLinePrefix).arg(line) + why;
    else
        why[0] = why[0].toUpper();
    result.text = why + " (" + result.exception + ")";
    return result;
}
