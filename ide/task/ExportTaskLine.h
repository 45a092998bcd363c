#pragma once

#include <QStringList>
#include <cstdio>

// "Ombrel-mini --export-task TASK DEST": the task folder written as a problem package in DEST
// and DEST.zip, without a window or a display. What the package could not carry goes to
// standard error, one line each. Exit status 0 when written, 2 when not (the reason said).
namespace ExportTaskLine {

inline constexpr char kOption[] = "--export-task";

int Run(const QStringList& arguments, std::FILE* out, std::FILE* err);

} // namespace ExportTaskLine
