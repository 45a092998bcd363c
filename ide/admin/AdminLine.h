#pragma once

#include <QStringList>
#include <cstdio>

struct Environment;

// The administrator's commands: ombrel-mini --help, --version, --check-setup and, for the
// package's scripts, --make-shared-cache and --clean-temp (the session's end). None needs a
// display; each answers on out and returns 0 when all is well, 1 otherwise.
namespace AdminLine {

inline constexpr char kHelp[] = "--help";
inline constexpr char kVersion[] = "--version";
inline constexpr char kCheckSetup[] = "--check-setup";
inline constexpr char kMakeSharedCache[] = "--make-shared-cache";
inline constexpr char kCleanTemp[] = "--clean-temp";

// Whether argument (argv[1]) is one of the options above, or any other that starts with "--"
// and names no file: those are answered here, never by opening a window.
bool Handles(const char* argument);

// Runs the option in arguments[0] with the rest; env as start-up filled it.
int Run(const QStringList& arguments, const Environment& env, std::FILE* out, std::FILE* err);

} // namespace AdminLine
