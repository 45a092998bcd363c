#pragma once

#include "app/Environment.h"
#include "task/ProblemPackage.h"

#include <QString>
#include <QStringList>

// The programs a package's task needs beside the pupil's Java: the chosen JDK's java and
// javac (its accepted solution, a Java validator), g++ and python3 (other validators).
struct PackageTools {
    QString java = QStringLiteral("java");
    QString javac = QStringLiteral("javac");
    QString cpp = QStringLiteral("g++");
    QString python = QStringLiteral("python3");
};

// A problem package opened as a task: its tests, limits, comparison or validator, groups and
// statement are written out as a task folder of ours in the user's cache, so that the tests
// window, F5, the report and the class check judge it as they judge every task. The pupil's
// solution stays in that folder between openings; everything else is made again each time.
namespace PackageTasks {

// The chosen JDK's tools and the system's compilers.
PackageTools ToolsOf(const Environment& env);

inline constexpr char kBridgeClass[] = "PackageValidator";

// The task folder for what the teacher chose: a task folder as it is; a package folder or a
// .zip of one made into a task in the cache. '' when it is neither. Throws CommandError (in
// Russian) for a package that cannot be a task; notes get what was read differently.
QString Resolve(const QString& chosen, const PackageTools& tools, QStringList* notes = nullptr);

// Writes the task of package p into folder (made when missing), keeping the files of the
// pupil's there; compiles a custom validator once. Throws CommandError.
void Materialize(const ProblemPackage& p, const QString& folder, const PackageTools& tools,
                 QStringList* notes = nullptr);

// The folder in the cache where the package at path becomes a task.
QString CacheFolderFor(const QString& path);

// The time limit for a package without one: the slowest test of its first accepted Java
// solution times the multiplier, at least 1 s; 1 s without such a solution. *how says which.
int MeasuredTimeMs(const ProblemPackage& p, const QList<QString>& inputs, const PackageTools& tools,
                   QString* how);

} // namespace PackageTasks
