#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

// A YAML document as problem packages write theirs (problem.yaml, testdata.yaml): mappings,
// sequences and scalars, read through libyaml. Anchors and aliases, which such files never
// need and which let a few bytes grow into a huge tree, are refused, as are trees deeper than
// a person writes.
struct YamlNode {
    enum class Kind { Null, Scalar, Sequence, Mapping };
    Kind kind = Kind::Null;
    QString scalar;
    bool quoted = false;   // a quoted scalar is a string even when it reads as a number
    QList<YamlNode> items; // Sequence
    QList<QPair<QString, YamlNode>> entries; // Mapping, in the file's order; keys as scalars

    bool isNull() const { return kind == Kind::Null; }
    // The value under key of a mapping; a Null node when there is none or this is no mapping.
    const YamlNode& operator[](const QString& key) const;
    // A scalar's text; '' for anything else.
    QString text() const { return kind == Kind::Scalar ? scalar : QString(); }
    // A scalar read as a number ("2", "1.5", "1e-6"); nullopt for anything else.
    std::optional<double> number() const;
    // A scalar read as YAML's true/false; nullopt for anything else.
    std::optional<bool> boolean() const;
};

namespace Yaml {

// The first document of text; nullopt with *error set when it is not YAML this reader takes.
// An empty text is a Null node.
std::optional<YamlNode> Parse(const QByteArray& text, QString* error = nullptr);

} // namespace Yaml
