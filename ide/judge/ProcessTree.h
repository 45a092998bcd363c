#pragma once

#include <QByteArray>
#include <QList>

// The processes a program started, found in /proc: no other record of them survives a
// process that leaves its group and session (setsid) or whose parent ends.
namespace ProcessTree {

// A process told apart from a later one given the same number by its start time.
struct Member {
    qint64 pid = 0;
    qint64 startTime = 0; // clock ticks after boot
    bool operator==(const Member& other) const {
        return pid == other.pid && startTime == other.startTime;
    }
};

// What the root, its process group and all their descendants use at this moment.
struct Usage {
    bool found = false; // the root still exists (perhaps as a zombie)
    qint64 cpuMs = 0;   // user + system time, with that of ended children they waited for
    qint64 residentBytes = 0;
    QList<Member> members; // the root first
};

// The numbers this PID namespace has given out from a first one on, followed through the
// kernel's count of the last one given (ns_last_pid): a process started after the first has its
// number inside, so a look for a program's processes reads those few rather than every process
// of the machine. The numbers come round again at pid_max: noted at every look, the window
// knows when they may have come round past the first, and from then on it holds every number,
// as it does where the count cannot be read.
class PidWindow {
public:
    PidWindow() = default; // every number
    explicit PidWindow(qint64 first);
    // Reads the count: the numbers given out until now are inside.
    void note();
    bool holds(qint64 pid) const;
    bool holdsAll() const { return m_all; }

private:
    qint64 m_first = 0, m_last = 0;
    qint64 m_given = 0; // numbers given out since the first, as far as the notes tell
    bool m_all = true;
};

// Where a window is given (one that starts at the root), only processes with a number in it
// are read: the root's descendants and group were all started after it.
Usage Measure(qint64 root, PidWindow* window = nullptr);

// The same for the root and its descendants alone, found through the kernel's lists of each
// thread's children rather than by reading every process of the machine: for a run whose
// processes cannot leave its tree (a PID namespace of its own, where orphans go to its first
// process). Where the kernel keeps no such lists it is Measure.
Usage MeasureDescendants(qint64 root);

// This user's processes started at or after startTime whose environment holds the line
// "variable=value": those a program started keep it, whatever became of their parents.
// With a window only the processes numbered in it are read.
QList<Member> Marked(const QByteArray& variable, const QByteArray& value, qint64 startTime,
                     PidWindow* window = nullptr);

// This user's processes whose environment holds the variable, with its value.
struct Carrier {
    Member member;
    QByteArray value;
};
QList<Carrier> Carrying(const QByteArray& variable);

// Kills each that still is the same process, and the process group it leads.
void Kill(const QList<Member>& members);

// The start time of a process; 0 when there is no such process.
qint64 StartTimeOf(qint64 pid);

// Whether the process still is that one and has not ended (an ended one not yet waited for
// does not run).
bool Runs(const Member& member);

} // namespace ProcessTree
