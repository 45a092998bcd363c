#pragma once

#include "app/Environment.h"

#include <QStandardPaths>

// A JDK tool of the pupil's Java (java, javac): the one in JdkDir when the pupil chose a JDK,
// else the one the search path finds, never one from /bin by accident. The bare name when
// the search path has none, so that starting it fails with its own name.
inline QString JdkToolPath(const Environment& env, const QString& tool) {
    if (!env.JdkDir.isEmpty())
        return env.toolPath(tool);
    const QString found = QStandardPaths::findExecutable(tool);
    return found.isEmpty() ? tool : found;
}
