#pragma once

#include "EnvironmentGuard.h"
#include "TempIdeFolder.h"

#include <QFile>
#include <initializer_list>
#include <utility>

// A problem package written by the test itself in a folder of its own, with the user's cache
// in another, so that what a package becomes lands where the test looks.
struct PackageFixture {
    PackageFixture() : cache("XDG_CACHE_HOME") {
        qputenv("XDG_CACHE_HOME", cacheRoot.path().toUtf8());
    }
    QString path() const { return root.file("pkg"); }
    QString write(const QString& name, const QByteArray& bytes) const {
        return root.write("pkg/" + name, bytes);
    }
    // Tests as name -> (input, answer), under data/ (e.g. "secret/g1/a").
    void tests(std::initializer_list<std::pair<const char*, std::pair<const char*, const char*>>>
                   list) const {
        for (const auto& [name, pair] : list) {
            write(QString("data/") + name + ".in", pair.first);
            write(QString("data/") + name + ".ans", pair.second);
        }
    }

    VariableGuard cache;
    TempIdeFolder root, cacheRoot;
};
