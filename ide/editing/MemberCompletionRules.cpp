/*
 * Scores and formats member entries for a completion list, and reads the editor's bytes to place
 * imports and call tips. Order ranks each name through MatchRank and keeps the indices of those
 * that match. OpenCall and ArgumentAt both read through WalkCode, so brackets and commas in
 * strings or comments do not count; ArgumentAt starts from a bracket offset such as OpenCall
 * returns. HintHtml marks that argument among the pieces Parameters splits. Places in the text are
 * byte offsets.
 */
#include "editing/MemberCompletionRules.h"

#include <QRegularExpression>
#include <algorithm>

namespace MemberCompletionRules {

namespace {

// In "nextInt2" the humps start at 0, 4 and 7. A run of capitals is one hump, so the S of
// "HTTPServer" starts none.
bool IsHumpStart(const QString& name, int i) {
    if (i == 0)
        return true;
    const QChar c = name[i], before = name[i - 1];
    return (c.isUpper() && !before.isUpper()) || (before == '_' && c != '_') ||
           (c.isDigit() && !before.isDigit());
}

// The typed letters, from t on, taken by the name from n on: each letter either goes on in
// the hump it is in or starts the next hump, or with skipping, any later one.
bool MatchesHumps(const QString& name, int n, const QString& typed, int t, bool skipping) {
    // Tested before n, because the last typed letter may have taken the last character of the
    // name.
    if (t == typed.size())
        return true;
    if (n >= name.size())
        return false;
    if (name[n].toLower() == typed[t].toLower() &&
        MatchesHumps(name, n + 1, typed, t + 1, skipping))
        return true;
    // Also reached when name[n] matched but the rest did not, so the same letter gets another try
    // at a later hump. Without skipping only the nearest hump is tried: "nI" stops at the B of
    // nextBigInteger, with skipping it goes on to the I.
    for (int next = n + 1; next < name.size(); ++next) {
        if (!IsHumpStart(name, next))
            continue;
        if (name[next].toLower() == typed[t].toLower() &&
            MatchesHumps(name, next + 1, typed, t + 1, skipping))
            return true;
        if (!skipping)
            break;
    }
    return false;
}

// Bytes from 0x80 up are parts of UTF-8 letters; the cast is needed because a signed char would
// make them negative.
bool IsName(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '$' || (static_cast<unsigned char>(c) >= 0x80);
}

// Walks the text from start to its end, calling step for each byte outside strings,
// characters and comments.
template <typename Step> void WalkCode(const QByteArray& text, int start, Step step) {
    for (int i = start; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"' || c == '\'') {
            // Stops on the closing quote or at the line's end, so an unclosed quote hides no later
            // line. A backslash takes the next character with it, which keeps an escaped quote
            // inside the string.
            for (++i; i < text.size() && text[i] != c && text[i] != '\n'; ++i)
                if (text[i] == '\\')
                    ++i;
            continue;
        }
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            while (i < text.size() && text[i] != '\n')
                ++i;
            continue;
        }
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            const int end = int(text.indexOf("*/", i + 2));
            // Leaves i on the closing "/", which the outer ++i passes; an unclosed comment runs to
            // the end of the text.
            i = end < 0 ? int(text.size()) : end + 1;
            continue;
        }
        step(i, c);
    }
}

} // namespace

// An empty typed leaves here with 0, so typed[0] below has a character to read.
int MatchRank(const QString& name, const QString& typed) {
    if (name.startsWith(typed))
        return 0;
    if (name.startsWith(typed, Qt::CaseInsensitive))
        return 1;
    // The humps begin where the name begins: "nI" is not hasNextInt.
    if (name.isEmpty() || name[0].toLower() != typed[0].toLower())
        return -1;
    // The first letters have already matched, so both walks start at 1. The strict walk goes
    // first, to give the better rank when both would succeed.
    return MatchesHumps(name, 1, typed, 1, false)  ? 2
           : MatchesHumps(name, 1, typed, 1, true) ? 3
                                                   : -1;
}

QList<int> Order(const QStringList& names, const QString& typed) {
    QList<QPair<int, int>> ranked;
    for (int i = 0; i < names.size(); ++i)
        if (const int rank = MatchRank(names[i], typed); rank >= 0)
            ranked << qMakePair(rank, i);
    // Stable, so equal ranks keep the given order: "n" over nextInt, Number, next ranks 0, 1, 0
    // and gives the indices 0, 2, 1.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<int> order;
    for (const auto& r : ranked)
        order << r.second;
    return order;
}

QString Label(const MemberEntry& entry) {
    if (entry.kind == QLatin1String("class")) {
        // For a class the owner is its qualified name, and what precedes the last dot is shown as
        // the package.
        const int dot = int(entry.owner.lastIndexOf('.'));
        return dot < 0 ? entry.name : entry.name + " (" + entry.owner.left(dot) + ')';
    }
    if (entry.kind == QLatin1String("method") || entry.kind == QLatin1String("constructor")) {
        const QString call = entry.name + '(' + entry.parameters + ')';
        return entry.result.isEmpty() ? call : call + " : " + entry.result;
    }
    return entry.result.isEmpty() ? entry.name : entry.name + " : " + entry.result;
}

Insertion InsertionFor(const MemberEntry& entry) {
    Insertion insertion{entry.name, int(entry.name.size())};
    // "substring" with parameters becomes 11 characters with the caret at 10; "nextInt" without
    // them becomes 9 with the caret at 9. Other kinds, constructors among them, insert the bare
    // name.
    if (entry.kind == QLatin1String("method")) {
        insertion.text += QLatin1String("()");
        insertion.caret += entry.parameters.isEmpty() ? 2 : 1;
    }
    return insertion;
}

int ImportOffset(const QByteArray& text, const QString& qualifiedName) {
    const int dot = int(qualifiedName.lastIndexOf('.'));
    const QByteArray exact = qualifiedName.toUtf8();
    const QByteArray star = qualifiedName.left(dot).toUtf8() + ".*";
    static const QRegularExpression kHead(
        QStringLiteral("^[ \\t]*(import|package)\\s+(static\\s+)?([\\w.$*\\s]+?)\\s*;[^\\n]*\\n?"),
        QRegularExpression::MultilineOption);
    int offset = 0;
    const QString chars = QString::fromUtf8(text);
    for (auto it = kHead.globalMatch(chars); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Java allows blanks around the dots of a name, so they go before comparing. A static
        // import never counts as importing the class, but still moves the offset on.
        const QByteArray name = m.captured(3).remove(QRegularExpression("\\s")).toUtf8();
        if (m.captured(1) == QLatin1String("import") && m.captured(2).isEmpty() &&
            (name == exact || name == star))
            return -1;
        // Match positions count UTF-16 units, so the text before them is encoded again to get
        // bytes; a Cyrillic comment above would otherwise shift the place.
        offset = int(chars.left(int(m.capturedEnd())).toUtf8().size());
    }
    return offset;
}

int OpenCall(const QByteArray& text, int lookBack) {
    const int start = qMax(0, int(text.size()) - lookBack);
    QList<int> open; // every bracket still open, "(" as its offset, others as -1
    // Brackets pair by nesting alone, not by kind. A ";" drops all that are open, so a call left
    // unclosed in an earlier statement is not taken for the current one.
    WalkCode(text, start, [&](int i, char c) {
        if (c == '(' || c == '[' || c == '{')
            open << (c == '(' ? i : -1);
        else if ((c == ')' || c == ']' || c == '}') && !open.isEmpty())
            open.removeLast();
        else if (c == ';')
            open.clear();
    });
    // The innermost bracket decides: in "max(a[" the caret is in an index, so there is no call to
    // show.
    if (open.isEmpty() || open.last() < 0)
        return -1;
    // A call has a name before its bracket; "if (", "for (" and a cast's bracket do not count.
    int end = open.last();
    while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\t'))
        --end;
    int nameStart = end;
    while (nameStart > 0 && IsName(text[nameStart - 1]))
        --nameStart;
    const QByteArray name = text.mid(nameStart, end - nameStart);
    static const QList<QByteArray> kKeywords = {"if",    "for",          "while",  "switch",
                                                "catch", "synchronized", "return", "try"};
    if (name.isEmpty() || (name[0] >= '0' && name[0] <= '9') || kKeywords.contains(name))
        return -1;
    return open.last();
}

// In "max(a, min(b, c), " with bracket 3 the comma inside min is at depth 1 and is passed over, so
// the result is 2.
int ArgumentAt(const QByteArray& text, int bracket) {
    int depth = 0, argument = 0;
    bool closed = false;
    WalkCode(text, bracket + 1, [&](int, char c) {
        // WalkCode cannot be stopped early, so the flag makes it ignore everything after the
        // call's own bracket.
        if (closed)
            return;
        if (c == '(' || c == '[' || c == '{')
            ++depth;
        else if (c == ')' || c == ']' || c == '}') {
            if (depth == 0)
                closed = true;
            --depth;
        } else if (c == ',' && depth == 0)
            ++argument;
    });
    return closed ? -1 : argument;
}

QStringList Parameters(const MemberEntry& variant) {
    QStringList parameters;
    // Commas inside type arguments do not split: "Map<K, V> m, int n" gives two parameters.
    int depth = 0, from = 0;
    const QString& all = variant.parameters;
    for (int i = 0; i < all.size(); ++i) {
        if (all[i] == '<')
            ++depth;
        else if (all[i] == '>')
            --depth;
        else if (all[i] == ',' && depth == 0) {
            parameters << all.mid(from, i - from).trimmed();
            from = i + 1;
        }
    }
    // Without this test a method that takes nothing would get one empty parameter.
    if (!all.trimmed().isEmpty())
        parameters << all.mid(from).trimmed();
    return parameters;
}

QString HintHtml(const MemberEntry& variant, int argument) {
    QStringList shown;
    const QStringList parameters = Parameters(variant);
    for (int i = 0; i < parameters.size(); ++i) {
        // A last parameter of "..." takes every argument from its place on.
        const bool current =
            i == argument || (i == parameters.size() - 1 &&
                              parameters[i].contains(QLatin1String("...")) && argument > i);
        // Escaped before the bold tags go round it, so the "<" of a generic type shows as text.
        const QString escaped = parameters[i].toHtmlEscaped();
        shown << (current ? "<b>" + escaped + "</b>" : escaped);
    }
    QString html = variant.name.toHtmlEscaped() + '(' + shown.join(QLatin1String(", ")) + ')';
    if (!variant.result.isEmpty())
        html += " : " + variant.result.toHtmlEscaped();
    return html;
}

} // namespace MemberCompletionRules
