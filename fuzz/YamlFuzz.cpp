// problem.yaml and testdata.yaml as read from a package from outside: libyaml's events made
// into a tree that stays bounded (depth, nodes), never holds an alias, and answers every
// question asked of it without a crash.
#include "FuzzCheck.h"
#include "task/Yaml.h"

#include <cmath>

namespace {

int walk(const YamlNode& node, int depth) {
    FUZZ_CHECK(depth <= 34);
    if (const std::optional<double> n = node.number())
        FUZZ_CHECK(std::isfinite(*n));
    FUZZ_CHECK(node.kind == YamlNode::Kind::Scalar || node.text().isEmpty());
    FUZZ_CHECK(node[QStringLiteral("no such key here")].isNull() ||
               node.kind == YamlNode::Kind::Mapping);
    int count = 1;
    for (const YamlNode& item : node.items)
        count += walk(item, depth + 1);
    for (const auto& entry : node.entries)
        count += walk(entry.second, depth + 1);
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QString why;
    const std::optional<YamlNode> doc =
        Yaml::Parse(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), &why);
    if (!doc) {
        FUZZ_CHECK(!why.isEmpty());
        return 0;
    }
    FUZZ_CHECK(walk(*doc, 0) <= 100001);
    return 0;
}
