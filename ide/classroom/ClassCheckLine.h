#pragma once

#include <QStringList>
#include <cstdio>

struct Environment;

// ombrel-mini --check-class TASK WORK [--csv FILE] [--html FILE]: the class check without a
// window, its итоги.csv on standard output unless --csv names a file for it; --html writes
// итоги.html too.
namespace ClassCheckLine {

inline constexpr char kOption[] = "--check-class";

// Checks the class with the editor's Java and checker; arguments are the two folders and the
// options, in any order. 0 with the CSV on out (or in its file); 2 with a Russian message on
// err when the arguments are wrong; 3 when a result file cannot be written.
int Run(const QStringList& arguments, const Environment& env, std::FILE* out, std::FILE* err);

} // namespace ClassCheckLine
