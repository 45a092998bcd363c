#pragma once

#include "reference/ReferenceFile.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

// What stands at the caret, as the checker names it: the declaring class by its binary name,
// the member, its parameter types (erased, fully qualified, "java.lang.String"), and the
// declaration as the pupil would read it.
struct ReferenceSymbol {
    QString kind;  // "class", "method", "constructor", "field", "variable"
    QString owner; // binary name of the declaring class ("java.util.Scanner"); '' for a local
    QString name;  // the member's name; '' for a class
    QStringList params;
    QString signature;
};

// The Russian reference behind F1 and the completion list: one file per class in the
// program's resources (":/reference/<binary name>.ref"), each read on its first question and
// then kept. The resource itself is registered when the first book is made, so make it only
// when a question comes (ReferenceCommand::book).
class ReferenceBook {
public:
    // folder holds the files; the resources' by default.
    explicit ReferenceBook(const QString& folder = QString());

    // The entry for a class (member '') or a member. A method's entry for exactly these
    // parameter types comes first, then one for all its overloads ("name(...)"); with no
    // parameter types a field's entry also fits. A member the class's file leaves out is
    // looked for in the classes its "also:" names (a list's "add" in List's file).
    // A constructor is named like its class.
    std::optional<ReferenceEntry> find(const QString& owner, const QString& member,
                                       const QStringList& paramTypes);

    // A short description for a side pane beside a list entry; '' without an entry.
    QString describeHtml(const QString& owner, const QString& member,
                         const QStringList& paramTypes);
    // The whole page of the panel "Справка": the declaration, then the entry, or the words
    // that there is no Russian text for it yet.
    QString pageHtml(const ReferenceSymbol& symbol);

    // The classes that have a file, by binary name.
    QStringList classes() const;
    // The parsed file of a class; nullptr when there is none.
    const ReferenceFile* file(const QString& owner);

private:
    std::optional<ReferenceEntry> findIn(const QString& owner, const QString& member,
                                         const QStringList& paramTypes, int depth);

    QString m_folder;
    QHash<QString, std::optional<ReferenceFile>> m_files;
};
