#pragma once

#include "check/CheckProtocol.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The rules of the list of names by meaning (members after a dot, names in scope) and of the
// parameter hint: how the typed letters pick and order the entries, what an entry shows and
// inserts, where an import goes and which argument of a call the caret is in. No widget here.
namespace MemberCompletionRules {

// How well the typed letters match a name, letter case ignored: 0 a prefix in the same case,
// 1 a prefix in another case, 2 the first letters of its humps ("nI", "ni" → nextInt,
// "sB" → StringBuilder), its first letter first, 3 the same with humps passed over
// ("nI" → nextBigInteger); -1 no match. Nothing typed matches everything with 0.
int MatchRank(const QString& name, const QString& typed);
// The indices of the names that match, the best match first, in their given order otherwise.
QList<int> Order(const QStringList& names, const QString& typed);

// A row of the list: "nextInt() : int", "substring(int begin, int end) : String",
// "length : int", "Scanner (java.util)".
QString Label(const MemberEntry& entry);
// What choosing an entry puts in, and where the caret then stands, from the text's start: a
// method gets its brackets with the caret inside, or after them when it takes nothing.
struct Insertion {
    QString text;
    int caret = 0;
};
Insertion InsertionFor(const MemberEntry& entry);

// Where "import name;" goes in the text (a byte offset: after the last import, else after the
// package line, else at the start), or -1 when the class is already imported, by name or by
// its package's "*".
int ImportOffset(const QByteArray& text, const QString& qualifiedName);

// The innermost call still open at the end of the text: the byte offset of its "(", or -1.
// Strings, characters and comments are skipped; looks back at most this far.
int OpenCall(const QByteArray& text, int lookBack = 4000);
// Which argument of the call opened at bracket the end of the text is in (0 the first), or
// -1 when the call's ")" has come.
int ArgumentAt(const QByteArray& text, int bracket);
// A call's variant with the argument at index in bold: "max(<b>int a</b>, int b) : int".
QString HintHtml(const MemberEntry& variant, int argument);
// The parameters of a variant, split at their top-level commas.
QStringList Parameters(const MemberEntry& variant);

} // namespace MemberCompletionRules
