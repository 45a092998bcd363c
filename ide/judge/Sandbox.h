#pragma once

#include <QString>
#include <QStringList>

// Runs a program under bubblewrap (bwrap), so that neither it nor anything it starts can leave
// its run. Two strengths:
// - Contain: a PID namespace of its own that dies with bwrap, and bwrap dies with the editor:
//   a process that leaves its group and clears its environment (setsid env -i ... &) still
//   goes when the run is killed. Everything else is as on the system; for the pupil's own
//   program on their own tests.
// - Confine: for other people's programs (a class's work) as well: no network, the system
//   (/usr, /etc) read-only, the homes, /tmp, /run, /srv, /mnt and /media not there, only its
//   own working folder writable and the given folders readable.
namespace Sandbox {

enum class Level { None, Contain, Confine };

struct Setup {
    Level level = Level::None;
    QStringList readOnly; // folders the program reads besides the system: its classes, the JDK
};

// bwrap on PATH; '' when there is none.
QString Program();

// The arguments for bwrap that run program with arguments in workFolder (writable, the
// working folder) under the setup's level (not None). With a waitFd (open in bwrap) the
// sandbox, once made, waits for a byte on it before it starts the program.
QStringList Arguments(const Setup& setup, const QString& workFolder, const QString& program,
                      const QStringList& arguments, int waitFd = -1);

// The folder of the JDK a java launcher belongs to (its links followed): ".../bin/java" gives
// "..."; '' when it does not end in bin/java.
QString JdkHomeOf(const QString& java);

// Whether bwrap is there and can make its namespaces here (an unprivileged user may be
// refused them): tried once, at the first call, with the strongest setup, bounded to a few
// seconds; later calls answer at once.
bool Works();

} // namespace Sandbox
