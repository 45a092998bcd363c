/*
 * Works out which class files a Java source leaves in its folder, and lists or deletes them.
 * TopLevelTypes cuts the text into tokens, gathers those outside braces into one declaration at a
 * time and has classify decide what each one is. The names it returns go to Existing along with
 * the main class, and Remove deletes what Existing finds.
 */
#include "app/ProgramClassFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace ProgramClassFiles {

namespace {

bool isNameStart(QChar c) {
    return c.isLetter() || c == u'_' || c == u'$';
}
bool isNamePart(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// Calls take(word) for each of the text's words and signs outside comments, strings and
// characters: names and numbers whole, every other sign alone. Views into the text: a long
// program is scanned without a copy of each word.
template <typename Take> void forEachToken(const QString& text, Take take) {
    const QStringView all(text);
    const qsizetype n = all.size();
    qsizetype i = 0;
    const auto at = [&](QLatin1String what) { return all.mid(i).startsWith(what); };
    // Skips a literal that ends with `close` (a backslash escapes the next character); a plain
    // string or character also ends at its line's end, where javac reports it.
    const auto skipLiteral = [&](QLatin1String close, bool endsAtLineEnd) {
        // The caller has already stepped over the opening quotes. The backslash is tested before
        // the closing mark, so in "a\"b" the middle quote does not end the string.
        while (i < n) {
            if (all[i] == u'\\') {
                i += 2;
            } else if (at(close)) {
                i += close.size();
                return;
            } else if (endsAtLineEnd && all[i] == u'\n') {
                return;
            } else {
                ++i;
            }
        }
    };
    while (i < n) {
        const QChar c = all[i];
        if (c.isSpace()) {
            ++i;
        } else if (at(QLatin1String("//"))) {
            while (i < n && all[i] != u'\n')
                ++i;
        } else if (at(QLatin1String("/*"))) {
            const qsizetype end = text.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else if (at(QLatin1String("\"\"\""))) {
            // Tested before the single quote mark, or the three marks would read as an empty
            // string followed by an open one.
            i += 3;
            skipLiteral(QLatin1String("\"\"\""), false);
        } else if (c == u'"') {
            ++i;
            skipLiteral(QLatin1String("\""), true);
        } else if (c == u'\'') {
            ++i;
            skipLiteral(QLatin1String("'"), true);
        } else if (isNamePart(c)) {
            const qsizetype start = i;
            const bool number = !isNameStart(c);
            while (i < n && (isNamePart(all[i]) || (number && all[i] == u'.')))
                ++i;
            take(all.mid(start, i - start));
        } else {
            take(all.mid(i, 1));
            ++i;
        }
    }
}

bool isName(const QString& token) {
    return !token.isEmpty() && isNameStart(token[0]);
}

// One declaration outside all braces, its body left out: the type's name, or '' when it is
// a package or import line, or nothing at all.
enum class Item { Nothing, Type, Member };
Item classify(const QStringList& item, QString& name) {
    if (item.isEmpty() || item[0] == QLatin1String("package") || item[0] == QLatin1String("import"))
        return Item::Nothing;
    static const QStringList kKinds = {QStringLiteral("class"), QStringLiteral("interface"),
                                       QStringLiteral("enum")};
    // Modifiers and annotations before the keyword are passed over and the first match wins:
    // "@interface Foo" gives Foo through its second token.
    for (qsizetype i = 0; i + 1 < item.size(); ++i) {
        const bool afterDot = i > 0 && item[i - 1] == QLatin1String(".");
        // Java allows record as an ordinary name elsewhere, so it counts only with "(" or "<"
        // after the name that follows, as in "record P(int x)".
        const bool kind =
            kKinds.contains(item[i]) ||
            (item[i] == QLatin1String("record") && i + 2 < item.size() &&
             (item[i + 2] == QLatin1String("(") || item[i + 2] == QLatin1String("<")));
        if (kind && !afterDot && isName(item[i + 1])) {
            name = item[i + 1];
            return Item::Type;
        }
    }
    const bool onlySigns = std::none_of(item.begin(), item.end(), isName);
    return onlySigns ? Item::Nothing : Item::Member;
}

// Sorted by plain character codes, whatever the pupil's locale.
QStringList filesIn(const QString& folder, const QString& pattern) {
    QStringList names =
        QDir(folder).entryList({pattern}, QDir::Files | QDir::Hidden, QDir::Unsorted);
    std::sort(names.begin(), names.end());
    return names;
}

// T$1, T$2 ... T$10 by their numbers, the named ones after them.
void sortNested(QStringList& names, const QString& type) {
    const auto number = [&](const QString& file) {
        bool ok = false;
        // Cuts off the type, the "$" and ".class", the last two being seven characters: for type T
        // and "T$12.class" it reads 2 characters from index 2, "12". "T$1Local.class" leaves
        // "1Local", which is no number and gives -1.
        const int n = file.mid(type.size() + 1, file.size() - type.size() - 7).toInt(&ok);
        return ok ? n : -1;
    };
    std::stable_sort(names.begin(), names.end(), [&](const QString& a, const QString& b) {
        const int na = number(a), nb = number(b);
        if ((na < 0) != (nb < 0))
            return na >= 0;
        // Two unnumbered names compare as equal, so the stable sort leaves them in the order
        // filesIn gave them.
        return na >= 0 && na < nb;
    });
}

QStringList typeFiles(const QString& folder, const QString& type) {
    QStringList result;
    if (QFileInfo(folder + '/' + type + ".class").isFile())
        result << type + ".class";
    QStringList nested = filesIn(folder, type + "$*.class");
    sortNested(nested, type);
    return result + nested;
}

} // namespace

QStringList TopLevelTypes(const QString& text) {
    QStringList types;
    QStringList item;
    int depth = 0;
    int parens = 0;
    bool compact = false;
    const auto endItem = [&] {
        QString name;
        const Item kind = classify(item, name);
        if (kind == Item::Type && !types.contains(name))
            types << name;
        compact = compact || kind == Item::Member;
        item.clear();
    };
    forEachToken(text, [&](QStringView token) {
        if (token == u'{') {
            if (depth == 0)
                item << token.toString();
            ++depth;
        } else if (token == u'}') {
            depth = qMax(0, depth - 1);
            // A brace closed inside parentheses does not end a declaration: in "@A({1, 2}) class B
            // {}" the first "}" comes while parens is 1, and only the second one ends the item,
            // which gives B.
            if (depth == 0 && parens == 0)
                endItem();
        } else if (depth == 0) {
            if (token == u'(')
                ++parens;
            else if (token == u')')
                parens = qMax(0, parens - 1);
            if (token == u';' && parens == 0)
                endItem();
            else
                item << token.toString();
        }
    });
    // Takes in a last declaration whose body is not closed, such as "class A {" in unfinished
    // text.
    endItem();
    // A member outside all types means a compact source file: its types are nested in the implicit
    // class, so their files carry the main class's name before a "$" and Existing finds them
    // through mainClass alone.
    return compact ? QStringList() : types;
}

QString ClassFolder(const QString& sourceFolder, const QString& packageName) {
    if (packageName.isEmpty())
        return sourceFolder;
    return sourceFolder + '/' + QString(packageName).replace('.', '/');
}

QStringList Existing(const QString& classFolder, const QString& mainClass,
                     const QStringList& topLevelTypes) {
    QStringList files = typeFiles(classFolder, mainClass);
    // The main class may be among the types too, and skipping it keeps its files from being listed
    // twice.
    for (const QString& type : topLevelTypes)
        if (type != mainClass)
            files << typeFiles(classFolder, type);
    return files;
}

QStringList Remove(const QString& classFolder, const QString& mainClass,
                   const QStringList& topLevelTypes) {
    QStringList kept;
    for (const QString& file : Existing(classFolder, mainClass, topLevelTypes))
        if (!QFile::remove(classFolder + '/' + file))
            kept << file;
    // An empty result means that every file found was deleted. A file that vanished after the
    // listing fails to delete and is returned as well.
    return kept;
}

} // namespace ProgramClassFiles
