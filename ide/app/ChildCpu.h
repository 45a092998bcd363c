#pragma once

#include <QtGlobal>

// The CPU time of this process's children that have ended and been waited for, shared out:
// the kernel keeps one account for all of them, and a program run on a test must be charged
// only with its own. Every child is reaped in the window's thread just before its owner hears
// of its end, so an owner that claims what grew at that moment claims its own child's time;
// owners of other children (the checker, the archive maker) claim theirs to give it to no one.
namespace ChildCpu {

// The account now, in milliseconds (user + system time).
qint64 Waited();

// What grew since the later of start (an earlier Waited()) and the last claim, now claimed.
qint64 Claim(qint64 start);

// Claims all there is, for a child whose time is no one's.
void Forget();

} // namespace ChildCpu
