#pragma once

#include <QProcessEnvironment>
#include <QStringList>
#include <functional>

class QProcess;

// How every JVM of ours is started (the compile checker, the pupil's program on tests, any
// later helper): the same text encoding whatever the editor's locale, and no JVM outliving
// the editor.
namespace JvmLaunch {

// Options that make source files, standard streams and the default charset UTF-8. Java 17
// reads the sun.* stream names, 18 and later the plain ones; each ignores the other's.
QStringList Utf8Options();

// What every JVM of ours is given first: the options above, and no shared-memory file for
// monitoring tools, which each JVM would otherwise make in /tmp/hsperfdata_<user>/, a
// folder open to all that outlives the user's account (and in a PID namespace, where every
// sandboxed run is process 2, the JVMs would warn on standard output that it is locked).
QStringList CommonOptions();

// Whether the locale these variables choose (LC_ALL, else LC_CTYPE, else LANG; an empty
// value counts as unset) encodes text as UTF-8.
bool IsUtf8Locale(const QProcessEnvironment& environment);

// The environment for a JVM started from one with these variables: unchanged when its locale
// is UTF-8, else with LC_ALL=C.UTF-8. The JVM takes the encoding of file names from the
// locale alone (no option sets it), and under "C" it cannot open a file in a folder named
// with Cyrillic letters.
QProcessEnvironment EnvironmentFor(const QProcessEnvironment& base);

// Sets the process up before it is started: the environment above (from this process's own)
// with the extra variables, and in the child, before exec: a session and process group of its
// own, so it and all it starts are killed as one; death by SIGKILL when the editor dies,
// however the editor ends; an immediate exit when the editor died before that was set up;
// then childSetup, which must only make system calls. The parent-death signal follows the
// thread that starts the process: start it on a thread that lives as long as the editor
// (the GUI thread).
void Prepare(QProcess& process, const QProcessEnvironment& extra = {},
             std::function<void()> childSetup = {});

// Kills the process group of a process set up by Prepare (it and all it started) and waits
// briefly for the process's end, so that it is reaped before the caller goes on.
void KillGroup(QProcess& process);

// How a finished helper JVM ended, as the pupil reads it: "сигнал" or "код 1".
QString HowItEnded(const QProcess& process);

} // namespace JvmLaunch
