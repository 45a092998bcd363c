#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// One entry of the Russian reference: a class, or one member of it.
struct ReferenceEntry {
    enum class Kind { Class, Method, AnyOverload, Field };
    Kind kind = Kind::Class;
    QString name;            // the member's name ('' for the class; a constructor's is the class's)
    QStringList params;      // a method's parameter types as the file writes them (simple names)
    QString text;            // what it does
    QStringList paramTexts;  // "name: what it is", one per parameter
    QString returns;         // what it gives back; '' for nothing
    QStringList throwsTexts; // "Exception: when"
    QStringList example;     // lines of code
    int line = 0;            // where the entry begins in its file
};

// One class's file, data/<binary name>.ref (format: docs/reference.md).
struct ReferenceFile {
    QStringList also; // classes whose entries serve the members this file leaves out
    QList<ReferenceEntry> entries;
    QStringList errors; // "line N: what is wrong"; empty for a file read without fault
};

namespace ReferenceFormat {
ReferenceFile Parse(const QByteArray& bytes);
// A type name as entries are matched by: no package, no type arguments, "..." as "[]"
// ("java.util.List<java.lang.String>" -> "List", "java.lang.Object..." -> "Object[]").
QString SimpleType(const QString& type);
} // namespace ReferenceFormat
