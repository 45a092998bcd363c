/*
 * Looks up descriptions of classes and members in .ref files and renders them as HTML. Both
 * describeHtml and pageHtml go through find, which starts findIn at depth 0; that takes the
 * owner's parsed file from file and, without a match there, tries the classes in its also list.
 * Parsed files and failed reads share the cache m_files, so one book does not see a file change
 * after its first question. Text is escaped here before it enters the markup.
 */
#include "reference/ReferenceBook.h"

#include "reference/ReferenceTexts.h"

#include <QDir>
#include <QFile>
#include <QResource>

// The reference's files as one binary resource (ReferenceResource.cpp, made by the build).
extern const unsigned char kReferenceResource[];

namespace {

// The static local makes the registration run once per process, at the first book made without a
// folder; a book given its own folder does not need it.
void RegisterResource() {
    static const bool registered = QResource::registerResource(kReferenceResource);
    Q_UNUSED(registered);
}

constexpr int kAlsoDepth = 4; // "also:" chains are short; a loop among them ends here
constexpr qint64 kMaxFileBytes = 1024 * 1024;

QString Escaped(const QString& text) {
    return text.toHtmlEscaped();
}

QString SimpleClass(const QString& binaryName) {
    return ReferenceFormat::SimpleType(binaryName);
}

// ParseHead has already shortened the entry's types, so only the asked ones are shortened here:
// String in an entry matches java.lang.String. Two empty lists match, which is how a method
// without parameters is found.
bool SameTypes(const QStringList& entry, const QStringList& asked) {
    if (entry.size() != asked.size())
        return false;
    for (int i = 0; i < entry.size(); ++i)
        if (entry[i] != ReferenceFormat::SimpleType(asked[i]))
            return false;
    return true;
}

// "name: what" as the name in code type and the rest as text.
QString NamedLine(const QString& line) {
    const int colon = line.indexOf(QLatin1Char(':'));
    if (colon <= 0)
        return Escaped(line);
    // Only the first colon splits the line. Filling both places in one arg call keeps a %1 inside
    // the name from being replaced by the text.
    return QStringLiteral("<code>%1</code> — %2")
        .arg(Escaped(line.left(colon).trimmed()), Escaped(line.mid(colon + 1).trimmed()));
}

// body goes in unescaped, so it must be HTML already; ListSection takes raw lines and escapes them
// itself.
QString Section(const char* title, const QString& body) {
    return QStringLiteral("<p><b>%1:</b> %2</p>").arg(QString::fromUtf8(title), body);
}

QString ListSection(const char* title, const QStringList& lines) {
    if (lines.isEmpty())
        return QString();
    QString items;
    for (const QString& line : lines)
        items += QStringLiteral("<li>%1</li>").arg(NamedLine(line));
    return QStringLiteral("<p><b>%1:</b></p><ul>%2</ul>").arg(QString::fromUtf8(title), items);
}

} // namespace

ReferenceBook::ReferenceBook(const QString& folder) : m_folder(folder) {
    if (m_folder.isEmpty()) {
        RegisterResource();
        m_folder = QStringLiteral(":/reference");
    }
}

QStringList ReferenceBook::classes() const {
    QStringList names;
    for (const QString& name : QDir(m_folder).entryList({QStringLiteral("*.ref")}, QDir::Files))
        names << name.chopped(4);
    return names;
}

// The pointer leads into m_files, which the book owns. A file that could not be read is kept as an
// empty optional, so asking again gives nullptr without another try.
const ReferenceFile* ReferenceBook::file(const QString& owner) {
    auto known = m_files.find(owner);
    if (known == m_files.end()) {
        std::optional<ReferenceFile> parsed;
        QFile source(m_folder + QLatin1Char('/') + owner + QStringLiteral(".ref"));
        // A slash in the owner could lead into another folder, and an empty owner names no class;
        // both are cached as absent.
        if (!owner.isEmpty() && !owner.contains(QLatin1Char('/')) &&
            source.open(QIODevice::ReadOnly))
            parsed = ReferenceFormat::Parse(source.read(kMaxFileBytes));
        known = m_files.insert(owner, parsed);
    }
    return known->has_value() ? &**known : nullptr;
}

std::optional<ReferenceEntry> ReferenceBook::find(const QString& owner, const QString& member,
                                                  const QStringList& paramTypes) {
    return findIn(owner, member, paramTypes, 0);
}

std::optional<ReferenceEntry> ReferenceBook::findIn(const QString& owner, const QString& member,
                                                    const QStringList& paramTypes, int depth) {
    const ReferenceFile* found = file(owner);
    if (!found)
        return std::nullopt;
    using Kind = ReferenceEntry::Kind;
    // Both are only candidates until the loop ends, while an exact method match returns at once.
    // So name(...) standing above name(int) in the file does not hide it. After the loop the
    // overload entry goes before the field.
    const ReferenceEntry* overloads = nullptr;
    const ReferenceEntry* field = nullptr;
    for (const ReferenceEntry& entry : found->entries) {
        if (member.isEmpty()) {
            if (entry.kind == Kind::Class)
                return entry;
            continue;
        }
        if (entry.name != member)
            continue;
        if (entry.kind == Kind::Method && SameTypes(entry.params, paramTypes))
            return entry;
        if (entry.kind == Kind::AnyOverload)
            overloads = &entry;
        if (entry.kind == Kind::Field && paramTypes.isEmpty())
            field = &entry;
    }
    if (overloads)
        return *overloads;
    if (field)
        return *field;
    // A constructor belongs to its own class: a superclass's entry would describe another.
    if (member.isEmpty() || member == SimpleClass(owner) || depth >= kAlsoDepth)
        return std::nullopt;
    // Goes depth first in the order of the also list, and the first entry found wins. The owner is
    // depth 0 and the limit is 4, so a chain reaches at most five files.
    for (const QString& other : found->also)
        if (auto entry = findIn(other, member, paramTypes, depth + 1))
            return entry;
    return std::nullopt;
}

QString ReferenceBook::describeHtml(const QString& owner, const QString& member,
                                    const QStringList& paramTypes) {
    const auto entry = find(owner, member, paramTypes);
    if (!entry)
        return QString();
    QString html = QStringLiteral("<p>%1</p>").arg(Escaped(entry->text));
    if (!entry->returns.isEmpty())
        html += Section(ReferenceTexts::kReturns, Escaped(entry->returns));
    if (!entry->example.isEmpty())
        html += QStringLiteral("<pre>%1</pre>").arg(Escaped(entry->example.join('\n')));
    return html;
}

QString ReferenceBook::pageHtml(const ReferenceSymbol& symbol) {
    QString html;
    if (!symbol.signature.isEmpty())
        html += QStringLiteral("<h3><code>%1</code></h3>").arg(Escaped(symbol.signature));
    if (!symbol.owner.isEmpty() && !symbol.name.isEmpty())
        html += QStringLiteral("<p><i>%1</i></p>")
                    .arg(Escaped(QString::fromUtf8(ReferenceTexts::kClassOf).arg(symbol.owner)));
    // A constructor of java.util.Scanner is asked for as Scanner, the form its entry has and the
    // one by which findIn knows not to search the also classes.
    const QString member =
        symbol.kind == QLatin1String("constructor") ? SimpleClass(symbol.owner) : symbol.name;
    const auto entry = symbol.kind == QLatin1String("variable")
                           ? std::nullopt
                           : find(symbol.owner, member, symbol.params);
    if (!entry) {
        if (symbol.kind == QLatin1String("variable"))
            html += QStringLiteral("<p>%1</p>").arg(QString::fromUtf8(ReferenceTexts::kLocal));
        html += QStringLiteral("<p>%1.</p>").arg(QString::fromUtf8(ReferenceTexts::kNoText));
        return html;
    }
    html += QStringLiteral("<p>%1</p>").arg(Escaped(entry->text));
    html += ListSection(ReferenceTexts::kParams, entry->paramTexts);
    if (!entry->returns.isEmpty())
        html += Section(ReferenceTexts::kReturns, Escaped(entry->returns));
    html += ListSection(ReferenceTexts::kThrows, entry->throwsTexts);
    if (!entry->example.isEmpty())
        html += QStringLiteral("<p><b>%1:</b></p><pre>%2</pre>")
                    .arg(QString::fromUtf8(ReferenceTexts::kExample),
                         Escaped(entry->example.join('\n')));
    return html;
}
