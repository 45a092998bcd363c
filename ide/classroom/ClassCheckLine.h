#pragma once

#include <QStringList>
#include <cstdio>

struct Environment;

// ombrel-mini --check-class TASK WORK [--similar FILE]: the class check without a window, its
// итоги.csv on standard output; with --similar, the similar pairs written to FILE as CSV.
namespace ClassCheckLine {

inline constexpr char kOption[] = "--check-class";

// Checks the class with the editor's Java and checker; arguments are the two folders, then
// optionally --similar and a file. 0 with the CSV on out; 2 with a Russian message on err when
// the arguments are wrong or the file cannot be written.
int Run(const QStringList& arguments, const Environment& env, std::FILE* out, std::FILE* err);

} // namespace ClassCheckLine
