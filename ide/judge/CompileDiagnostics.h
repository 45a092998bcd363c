#pragma once

#include "check/Diagnostic.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace CompileDiagnostics {

// Reads javac's -XDrawDiagnostics output: "Main.java:3:18: compiler.err.expected: ';'" per
// diagnostic, "- compiler.note...: ..." for those without a place. Count lines ("1 error") and
// javac's usage text are left out.
QList<Diagnostic> ParseRaw(const QByteArray& output);

// The row that shows a diagnostic to the pupil: "Строка 3: ...".
QString RowText(const Diagnostic& diagnostic);

} // namespace CompileDiagnostics
