#pragma once

#include <QByteArray>
#include <QString>

// Why a program ended with an error, in words a pupil understands, at the pupil's own line.
struct CrashExplanation {
    int line = 0;      // the line of the pupil's file where it happened; 0 when unknown
    QString exception; // the exception's simple name, '' when none was thrown
    QString text;      // "Строка 12: деление на ноль (ArithmeticException)"
    QString reason;    // the words alone: "деление на ноль"
};

// Reads what Java wrote to standard error when the program ended with exitCode: the uncaught
// exception (its root cause when it wraps others), explained from the JDK's own message, and
// the first frame of its stack trace that lies in sourceFileName ("Main.java"). Without an
// exception it names the exit code.
CrashExplanation ExplainCrash(const QByteArray& standardError, const QString& sourceFileName,
                              int exitCode);

// The same explanation for an exception seen in the running program: its class name
// ("java.lang.ArithmeticException"), the JDK's message and the pupil's line (0: unknown).
// frames: the stack trace's "at ..." lines where known (they tell nextInt from nextLong).
CrashExplanation ExplainException(const QString& className, const QString& message, int line,
                                  const QString& frames = QString());
