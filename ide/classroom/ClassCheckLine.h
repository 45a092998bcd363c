#pragma once

#include <QStringList>
#include <cstdio>

struct Environment;

// ombrel-mini --check-class TASK WORK: the class check without a window, its итоги.csv on
// standard output.
namespace ClassCheckLine {

inline constexpr char kOption[] = "--check-class";

// Checks the class with the editor's Java and checker; arguments are the two folders. 0 with
// the CSV on out; 2 with a Russian message on err when the arguments are wrong.
int Run(const QStringList& arguments, const Environment& env, std::FILE* out, std::FILE* err);

} // namespace ClassCheckLine
