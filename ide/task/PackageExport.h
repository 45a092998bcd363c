#pragma once

#include <QString>
#include <QStringList>

// A task folder of ours written out as a problem package of the ICPC format, version 2023-07,
// for a judge server (DOMjudge imports the format): problem.yaml with the name, limits and
// type, the tests in data/secret (in a folder per group, its points in testdata.yaml), the
// comparison as the default validator's flags, or the task's checker as the output validator
// behind an adapter of ours, the statement as problem_statement/problem.ru.md with the pictures
// it shows, and the teacher's solution in submissions/accepted/. A .zip of the package is
// written beside it.
namespace PackageExport {

// Writes the task in taskFolder as the package folder dest (which must not exist or be empty)
// and dest + ".zip". Returns, in Russian, what of the task the format could not carry as it
// is. Throws CommandError.
QStringList Write(const QString& taskFolder, const QString& dest);

// A name for the package's folder from the task's folder name, as judge servers take short
// names: Latin letters, digits, "-" and "_"; "task" when nothing of it is left.
QString ShortName(const QString& taskFolder);

} // namespace PackageExport
