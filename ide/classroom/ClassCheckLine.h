#pragma once

#include <QStringList>
#include <cstdio>

struct Environment;

// ombrel-mini --check-class TASK WORK [--csv FILE] [--html FILE] [--similar FILE]
// [--trust-checker]: the class check without a window, its итоги.csv on standard output unless
// --csv names a file for it; --html writes итоги.html too, --similar the similar pairs as CSV.
namespace ClassCheckLine {

inline constexpr char kOption[] = "--check-class";
// Runs a task's checker even where no sandbox can cage it: the teacher trusts it.
inline constexpr char kTrustChecker[] = "--trust-checker";

// Checks the class with the editor's Java and checker; arguments are the two folders and the
// options, in any order. What задача.ini holds wrong goes to err first, in the window's words.
// 0 with the CSV on out (or in its file); 2 with a Russian message on err when the arguments
// are wrong; 3 with one when a result file cannot be written or the teacher's side fails: a
// temporary folder that cannot be used or a checker that does not compile (no CSV then), a
// checker that would run uncaged without kTrustChecker, or one that failed on every test
// (after the CSV).
int Run(const QStringList& arguments, const Environment& env, std::FILE* out, std::FILE* err);

} // namespace ClassCheckLine
