#pragma once

#include <QByteArray>
#include <QProcessEnvironment>

// The mark every process of one run of the pupil's program carries in its environment (tests,
// the step-by-step run): what it starts inherits it, whatever becomes of its parents, so the
// run finds them by it, and the next editor finds what a killed editor left.
namespace RunMark {

inline constexpr char kVariable[] = "OMBREL_RUN";

// A new run's mark, "<editor pid>-<its start time>-<run>", the runs counted across this editor.
QByteArray Next();

// The variable with the mark, to add to a process's environment.
QProcessEnvironment Environment(const QByteArray& mark);

} // namespace RunMark
