#pragma once

#include "app/Environment.h"

#include <QStandardPaths>

// The JDK tool that checking on tests starts: the one in JdkDir when the pupil chose a JDK,
// else the one the search path finds (the bare name when none does, so that starting it
// fails with its own name).
inline QString JudgeToolPath(const Environment& env, const QString& tool) {
    if (!env.JdkDir.isEmpty())
        return env.toolPath(tool);
    const QString found = QStandardPaths::findExecutable(tool);
    return found.isEmpty() ? tool : found;
}
