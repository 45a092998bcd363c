/*
 * Turns the bytes of a .ref file into entries and reduces type names to the short form they are
 * compared by. Parse goes line by line and remembers the open entry: a head line opens one through
 * ParseHead, and the lines below fill it. A bad line is noted in errors and the reading goes on.
 * ParseHead and ReferenceBook both shorten types with SimpleType, so a change to it affects both
 * sides of the match.
 */
#include "reference/ReferenceFile.h"

namespace ReferenceFormat {

QString SimpleType(const QString& type) {
    QString plain;
    int depth = 0;
    for (const QChar c : type.trimmed()) {
        if (c == QLatin1Char('<'))
            ++depth;
        else if (c == QLatin1Char('>'))
            --depth;
        else if (depth == 0 && !c.isSpace())
            plain += c;
    }
    // Must come before the search for the last dot, or the dots of int... would be taken for a
    // package separator and leave no name.
    plain.replace(QLatin1String("..."), QLatin1String("[]"));
    const int bracket = plain.indexOf(QLatin1Char('['));
    // java.util.Map.Entry[] splits into java.util.Map.Entry and [], giving Entry[]. With no
    // separator dot is -1, and mid(0) keeps the whole base.
    const QString base = bracket < 0 ? plain : plain.left(bracket);
    const QString dims = bracket < 0 ? QString() : plain.mid(bracket);
    // A nested class keeps only its own name, whether written with '.' or '$'.
    const int dot = qMax(base.lastIndexOf(QLatin1Char('.')), base.lastIndexOf(QLatin1Char('$')));
    return base.mid(dot + 1) + dims;
}

namespace {

bool IsName(const QString& word) {
    if (word.isEmpty() || !(word[0].isLetter() || word[0] == QLatin1Char('_')))
        return false;
    for (const QChar c : word)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$')))
            return false;
    return true;
}

// "@ name", "@ name(...)", "@ name(T, T)"; false when the head is not one of them.
bool ParseHead(const QString& head, ReferenceEntry& entry) {
    const int open = head.indexOf(QLatin1Char('('));
    entry.name = (open < 0 ? head : head.left(open)).trimmed();
    if (!IsName(entry.name))
        return false;
    if (open < 0) {
        entry.kind = ReferenceEntry::Kind::Field;
        return true;
    }
    if (!head.endsWith(QLatin1Char(')')))
        return false;
    // For nextInt(int), open is 7 and the size 12, so 12 - 7 - 2 = 3 characters from index 8 give
    // int.
    const QString inside = head.mid(open + 1, head.size() - open - 2).trimmed();
    if (inside == QLatin1String("...")) {
        entry.kind = ReferenceEntry::Kind::AnyOverload;
        return true;
    }
    entry.kind = ReferenceEntry::Kind::Method;
    if (inside.isEmpty())
        return true;
    for (const QString& type : inside.split(QLatin1Char(','))) {
        const QString simple = SimpleType(type);
        if (simple.isEmpty())
            return false;
        entry.params << simple;
    }
    return true;
}

// The value after "key:" when the line starts with it.
bool Keyed(const QString& line, QLatin1String key, QString& value) {
    if (!line.startsWith(key))
        return false;
    value = line.mid(key.size()).trimmed();
    return true;
}

} // namespace

ReferenceFile Parse(const QByteArray& bytes) {
    ReferenceFile file;
    // Null while no entry is open. It points into file.entries, whose elements an append may move,
    // so it is set anew after each one.
    ReferenceEntry* entry = nullptr;
    const QList<QByteArray> lines = bytes.split('\n');
    auto fault = [&file](int line, const char* what) {
        file.errors << QStringLiteral("line %1: %2").arg(line).arg(QLatin1String(what));
    };
    for (int i = 0; i < lines.size(); ++i) {
        const int number = i + 1;
        QString line = QString::fromUtf8(lines[i]);
        // Example lines are not trimmed later, so the CR of a CRLF line end has to go here.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        QString value;
        // Example lines keep their indentation; everything else is read trimmed.
        if (line.startsWith(QLatin1Char('|'))) {
            if (!entry)
                fault(number, "an example line before any entry");
            else
                entry->example << line.mid(line.startsWith(QLatin1String("| ")) ? 2 : 1);
            continue;
        }
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('@'))) {
            ReferenceEntry next;
            next.line = number;
            const QString head = line.mid(1).trimmed();
            if (head == QLatin1String("class"))
                next.kind = ReferenceEntry::Kind::Class;
            else if (!ParseHead(head, next)) {
                fault(number, "an entry's head is neither \"@class\" nor \"@ name\", "
                              "\"@ name(...)\" or \"@ name(Type, Type)\"");
                // Closes the previous entry, so that lines below a bad head are not added to it.
                entry = nullptr;
                continue;
            }
            file.entries << next;
            entry = &file.entries.last();
            continue;
        }
        if (!entry) {
            if (Keyed(line, QLatin1String("also:"), value))
                file.also << value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            else
                fault(number, "text before any entry");
            continue;
        }
        // A line with no known key is text, joined on with a space, unless a single name starting
        // with an ASCII character stands before its first colon: "Note: x" is a fault. So is also:
        // inside an entry.
        if (Keyed(line, QLatin1String("param:"), value))
            entry->paramTexts << value;
        else if (Keyed(line, QLatin1String("returns:"), value))
            entry->returns = value;
        else if (Keyed(line, QLatin1String("throws:"), value))
            entry->throwsTexts << value;
        else if (line.contains(QLatin1Char(':')) && IsName(line.left(line.indexOf(':'))) &&
                 line[0].unicode() < 128)
            fault(number, "an unknown key (param:, returns:, throws: or a text line)");
        else
            entry->text += (entry->text.isEmpty() ? QString() : QStringLiteral(" ")) + line;
    }
    // Text may come on any line of an entry, so its absence is known only now; these errors follow
    // the others whatever their line numbers.
    for (const ReferenceEntry& e : file.entries)
        if (e.text.isEmpty())
            fault(e.line, "an entry without text");
    return file;
}

} // namespace ReferenceFormat
