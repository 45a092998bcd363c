#include "app/ChildCpu.h"

#include <atomic>
#include <sys/resource.h>

namespace ChildCpu {

namespace {
// The account when its growth was last claimed; runs may end on more than one thread.
std::atomic<qint64> claimed{0};
} // namespace

qint64 Waited() {
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    return (qint64(usage.ru_utime.tv_sec) + usage.ru_stime.tv_sec) * 1000 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
}

qint64 Claim(qint64 start) {
    const qint64 now = Waited();
    const qint64 grown = now - qMax(start, claimed.load());
    claimed = now;
    return qMax<qint64>(grown, 0);
}

void Forget() {
    claimed = Waited();
}

} // namespace ChildCpu
