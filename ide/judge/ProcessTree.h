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

Usage Measure(qint64 root);

// The same for the root and its descendants alone, found through the kernel's lists of each
// thread's children rather than by reading every process of the machine: for a run whose
// processes cannot leave its tree (a PID namespace of its own, where orphans go to its first
// process). Where the kernel keeps no such lists it is Measure.
Usage MeasureDescendants(qint64 root);

// This user's processes started at or after startTime whose environment holds the line
// "variable=value": those a program started keep it, whatever became of their parents.
QList<Member> Marked(const QByteArray& variable, const QByteArray& value, qint64 startTime);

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

} // namespace ProcessTree
