#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// One message of the Java compiler, as javac's raw diagnostics give it: the key names the
// message ("compiler.err.expected"), the arguments fill its blanks.
struct Diagnostic {
    QString kind; // "error", "warning" or "note"
    int line = 0; // 1-based; 0 for a message about no place in the file
    int column = 0;
    QString key;      // "compiler.err.expected"
    QStringList args; // "';'"
    QString message;  // javac's own text for the message when known, else the raw line
};

namespace CompileDiagnostics {

// Reads javac's -XDrawDiagnostics output: "Main.java:3:18: compiler.err.expected: ';'" per
// diagnostic, "- compiler.note...: ..." for those without a place. Count lines ("1 error") and
// javac's usage text are left out.
QList<Diagnostic> ParseRaw(const QByteArray& output);

// The row that shows a diagnostic to the pupil: "Строка 3: ...".
QString RowText(const Diagnostic& diagnostic);

} // namespace CompileDiagnostics
