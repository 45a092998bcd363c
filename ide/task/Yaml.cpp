/*
 * Turns YAML text into a tree of YamlNode values using libyaml's event parser. Yaml::Parse makes a
 * Reader, whose document method steps over the opening events and lets node build the tree by
 * recursion. Reader holds one current event at a time: node expects its first event to be current
 * and leaves the following one current, and next frees the old event before fetching another. The
 * YamlNode methods at the end look up and convert values in the finished tree.
 */
#include "task/Yaml.h"

#include <yaml.h>

#include <cmath>

namespace {

// The root has depth 0, so depth 32 is still read and 33 is refused. This bounds the recursion of
// node; the count below bounds the size of the tree, and mapping keys count too.
constexpr int kDeepest = 32;
constexpr int kMostNodes = 100000;

const YamlNode& nullNode() {
    static const YamlNode none;
    return none;
}

class Reader {
public:
    // libyaml keeps a pointer to the bytes and does not copy them, so text must outlive the
    // Reader.
    explicit Reader(const QByteArray& text) {
        yaml_parser_initialize(&m_parser);
        yaml_parser_set_input_string(&m_parser,
                                     reinterpret_cast<const unsigned char*>(text.constData()),
                                     size_t(text.size()));
    }
    ~Reader() {
        if (m_hasEvent)
            yaml_event_delete(&m_event);
        yaml_parser_delete(&m_parser);
    }
    // A copy would free the same parser and event twice.
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    std::optional<YamlNode> document(QString* error) {
        if (!next())
            return fail(error);
        if (m_event.type == YAML_STREAM_START_EVENT && !next())
            return fail(error);
        // An empty text is not an error: it gives a default node.
        if (m_event.type == YAML_STREAM_END_EVENT)
            return YamlNode();
        if (m_event.type != YAML_DOCUMENT_START_EVENT || !next())
            return fail(error);
        // Only the first document is read; any that follow it are left unparsed.
        YamlNode root;
        if (!node(root, 0))
            return fail(error);
        return root;
    }

private:
    bool next() {
        if (m_hasEvent)
            yaml_event_delete(&m_event);
        // After a failed parse there is no event to free, and the flag keeps both next and the
        // destructor from trying.
        m_hasEvent = yaml_parser_parse(&m_parser, &m_event) != 0;
        return m_hasEvent;
    }

    std::optional<YamlNode> fail(QString* error) {
        if (error) {
            if (!m_why.isEmpty())
                *error = m_why;
            else if (m_parser.problem)
                *error = QStringLiteral("%1 (line %2)")
                             .arg(QString::fromUtf8(m_parser.problem))
                             .arg(m_parser.problem_mark.line + 1);
            else
                *error = QStringLiteral("unexpected structure");
        }
        return std::nullopt;
    }

    // Reads the node whose first event is the current one; leaves the event after it current.
    bool node(YamlNode& out, int depth) {
        if (depth > kDeepest || ++m_nodes > kMostNodes) {
            m_why = QStringLiteral("too deep or too large");
            return false;
        }
        switch (m_event.type) {
        case YAML_ALIAS_EVENT:
            m_why = QStringLiteral("aliases are not supported");
            return false;
        case YAML_SCALAR_EVENT: {
            if (m_event.data.scalar.anchor) {
                m_why = QStringLiteral("anchors are not supported");
                return false;
            }
            out.kind = YamlNode::Kind::Scalar;
            out.scalar = QString::fromUtf8(reinterpret_cast<const char*>(m_event.data.scalar.value),
                                           qsizetype(m_event.data.scalar.length));
            // Block scalars count as quoted too, since only the plain style leaves this false.
            out.quoted = m_event.data.scalar.style != YAML_PLAIN_SCALAR_STYLE;
            // A plain empty value, ~ or null becomes a default node, while "null" in quotes stays
            // a word.
            if (!out.quoted && (out.scalar.isEmpty() || out.scalar == QLatin1String("~") ||
                                out.scalar == QLatin1String("null")))
                out = YamlNode();
            return next();
        }
        case YAML_SEQUENCE_START_EVENT:
            out.kind = YamlNode::Kind::Sequence;
            if (!next())
                return false;
            while (m_event.type != YAML_SEQUENCE_END_EVENT) {
                YamlNode item;
                if (!node(item, depth + 1))
                    return false;
                out.items << item;
            }
            return next();
        case YAML_MAPPING_START_EVENT:
            out.kind = YamlNode::Kind::Mapping;
            if (!next())
                return false;
            while (m_event.type != YAML_MAPPING_END_EVENT) {
                YamlNode key, value;
                if (!node(key, depth + 1))
                    return false;
                if (key.kind == YamlNode::Kind::Sequence || key.kind == YamlNode::Kind::Mapping) {
                    m_why = QStringLiteral("keys must be plain words");
                    return false;
                }
                if (!node(value, depth + 1))
                    return false;
                // Duplicate keys are all kept in file order; operator[] then returns the first.
                out.entries.append({key.scalar, value});
            }
            return next();
        default:
            m_why = QStringLiteral("unexpected structure");
            return false;
        }
    }

    yaml_parser_t m_parser;
    yaml_event_t m_event;
    bool m_hasEvent = false;
    int m_nodes = 0;
    QString m_why;
};

} // namespace

// A missing key, or a node that is not a mapping, gives a shared empty node, so lookups such as
// node["a"]["b"] need no checks between them. A found value is a reference into this node and
// lives no longer than it.
const YamlNode& YamlNode::operator[](const QString& key) const {
    if (kind == Kind::Mapping)
        for (const auto& entry : entries)
            if (entry.first == key)
                return entry.second;
    return nullNode();
}

// Quotes do not matter here, so "1.5" in quotes is a number too; infinity and NaN are refused.
std::optional<double> YamlNode::number() const {
    if (kind != Kind::Scalar)
        return std::nullopt;
    bool ok = false;
    const double value = scalar.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

// Letter case is ignored, so "Yes" is true, but a quoted "yes" is text and gives no value, as does
// 1.
std::optional<bool> YamlNode::boolean() const {
    if (kind != Kind::Scalar || quoted)
        return std::nullopt;
    const QString s = scalar.toLower();
    if (s == QLatin1String("true") || s == QLatin1String("yes") || s == QLatin1String("on"))
        return true;
    if (s == QLatin1String("false") || s == QLatin1String("no") || s == QLatin1String("off"))
        return false;
    return std::nullopt;
}

namespace Yaml {

std::optional<YamlNode> Parse(const QByteArray& text, QString* error) {
    Reader reader(text);
    return reader.document(error);
}

} // namespace Yaml
