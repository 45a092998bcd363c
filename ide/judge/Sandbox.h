#pragma once

#include <QString>
#include <QStringList>

// Runs a program under bubblewrap (bwrap), so that neither it nor anything it starts can leave
// its run. Two strengths:
// - Contain: a PID namespace of its own that dies with bwrap, and bwrap dies with the editor:
//   a process that leaves its group and clears its environment (setsid env -i ... &) still
//   goes when the run is killed. Everything else is as on the system; for the pupil's own
//   program on their own tests.
// - Confine: for other people's programs (a class's work, a task's checker) as well: no
//   network, the system (/usr, /etc) read-only, the homes, /run, /srv, /mnt and /media not
//   there, only its own working folder writable (with /tmp a folder inside it) and the given
//   folders and files readable; an environment of its own (CleanEnvironment), nothing of the
//   editor's. Run by root, it runs as the unprivileged user nobody, outside the namespace as
//   well as in it: a user namespace's uid mapped to root would still own root's files. Only
//   where nobody may not make namespaces does root fall back to that mapping (nobody inside,
//   no capabilities).
// Both levels drop every capability.
namespace Sandbox {

enum class Level { None, Contain, Confine };

struct Setup {
    Level level = Level::None;
    // Folders and files the program reads besides the system, bound read-only at their own
    // paths: its classes, the JDK, a checker's input, answer and output.
    QStringList readOnly;
};

// The user a confined run takes when the editor runs as root.
inline constexpr unsigned kNobody = 65534;

// True when a confined run changes to the user nobody before bwrap starts: the editor is root
// (and nobody may make namespaces here, see Works).
bool RunsAsNobody();
// In the child, before exec, for a run at level: becomes the user nobody where RunsAsNobody
// (system calls only). False when that failed: the child must not go on.
bool DropToNobody(Level level);
// Lets the user nobody read a folder of the editor's that a confined run binds (its classes,
// a checker's files); nothing where the editor is not root.
void OpenToNobody(const QString& folder);
// Makes a run's working folder (and the /tmp inside it) the confined program's own; the
// folder above it, the run's, only passable.
void GiveToRun(const QString& workFolder, Level level);

// The only variables a confined program sees: PATH (the system's), LANG and LC_ALL (UTF-8),
// HOME (its working folder) and TMPDIR (the folder inside it that is its /tmp); bwrap adds
// PWD, its working folder again.
QStringList CleanEnvironment(const QString& workFolder);
// The folder inside a run's working folder that it gets as its /tmp.
QString TmpOf(const QString& workFolder);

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

// Opens the mount namespace of the sandbox that bwrap (bwrapPid) has made and keeps waiting:
// held open, it outlives the program, so that its unmounting (milliseconds on a busy machine)
// no longer comes between the program's end and bwrap telling it; it goes when the descriptor
// is closed. -1 when the sandbox is not made yet or cannot be opened: it then goes with the
// program, as without. first, when given, is set to the sandbox's first process (0: none).
int HoldMounts(qint64 bwrapPid, qint64* first = nullptr);

// Whether bwrap is there and can make its namespaces here (an unprivileged user may be
// refused them): tried once, at the first call, with the strongest setup, bounded to a few
// seconds; later calls answer at once.
bool Works();

} // namespace Sandbox
