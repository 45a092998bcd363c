#pragma once

#include <QString>
#include <QStringList>

// One finding of javac about the pupil's program, as the compile checker reports it.
struct Diagnostic {
    QString kind;   // "error" | "warning"
    int line = 1;   // from 1
    int column = 1; // from 1, in UTF-16 units of the line, as javac counts
    QString key;    // javac's key: "compiler.err.expected"
    // javac's arguments, flattened: an argument that is itself a diagnostic stands in place
    // as its key followed by its own arguments ("compiler.misc.location", "kindname.class", "A").
    QStringList args;
    QString message; // javac's own English text
    QString file;    // '' for the checked text; else another source file of the program

    bool isError() const { return kind == QLatin1String("error"); }
};

// One row of the error list: "Строка N: " and the explanation, or javac's own message when
// the table has no text for it; never empty. A finding in another file names that file.
QString diagnosticRowText(const Diagnostic& diagnostic);
