#include "judge/ProcessTree.h"

#include <QHash>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ProcessTree {

namespace {

struct Stat {
    qint64 pid = 0, ppid = 0, group = 0;
    qint64 cpuTicks = 0;
    qint64 startTime = 0;
    qint64 residentPages = 0;
    bool zombie = false; // ended, not yet waited for
};

// The whole of a small /proc file; empty when it cannot be read. Plain system calls: this
// runs several times a second while a test runs, over every process of the machine.
QByteArray readSmall(const char* path) {
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    QByteArray bytes;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        bytes.append(buffer, n);
    }
    ::close(fd);
    return bytes;
}

bool readStat(qint64 pid, Stat& stat) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%lld/stat", static_cast<long long>(pid));
    const QByteArray line = readSmall(path);
    // The command name in brackets may hold blanks and brackets; field 3 follows its last ")".
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0)
        return false;
    const QList<QByteArray> f = line.mid(close + 2).split(' ');
    if (f.size() < 22)
        return false;
    const auto field = [&f](int number) { return f[number - 3].toLongLong(); };
    stat.pid = pid;
    stat.ppid = field(4);
    stat.group = field(5);
    stat.cpuTicks = field(14) + field(15) + field(16) + field(17);
    stat.startTime = field(22);
    stat.residentPages = field(24);
    stat.zombie = f[0] == "Z";
    return true;
}

// A number from a small /proc file; -1 when it cannot be read.
qint64 readNumber(const char* path) {
    bool ok = false;
    const qint64 n = readSmall(path).trimmed().toLongLong(&ok);
    return ok ? n : -1;
}

// Every process listed now; with a window, those it holds, the window noted after the listing
// so that every number listed was given out before the note.
template <typename Visit> void forEachProcess(PidWindow* window, Visit visit) {
    QList<qint64> pids;
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return;
    while (const dirent* entry = ::readdir(proc)) {
        char* end = nullptr;
        const long long pid = std::strtoll(entry->d_name, &end, 10);
        if (pid > 0 && end && *end == '\0')
            pids.append(qint64(pid));
    }
    ::closedir(proc);
    if (window)
        window->note();
    for (const qint64 pid : std::as_const(pids))
        if (!window || window->holds(pid))
            visit(pid);
}

} // namespace

PidWindow::PidWindow(qint64 first) : m_first(first), m_last(first), m_all(first <= 0) {
    note();
}

void PidWindow::note() {
    if (m_all)
        return;
    // The numbers run from 300 (those below are kept for the system's first processes) up to
    // pid_max, then round again.
    static const qint64 pidMax = readNumber("/proc/sys/kernel/pid_max");
    const qint64 last = readNumber("/proc/sys/kernel/ns_last_pid");
    if (last <= 0 || pidMax <= 0 || last >= pidMax) {
        m_all = true;
        return;
    }
    m_given += (last - m_last + pidMax) % pidMax;
    m_last = last;
    // Unseen, the numbers could come round only with the whole range given out between two
    // notes (a run is looked at every tenth of a second); half the range since the first is
    // already far more than a machine gives out while a program runs, and from there every
    // number is read.
    if (m_given >= pidMax / 2)
        m_all = true;
}

bool PidWindow::holds(qint64 pid) const {
    if (m_all)
        return true;
    return m_last >= m_first ? pid >= m_first && pid <= m_last : pid >= m_first || pid <= m_last;
}

Usage Measure(qint64 root, PidWindow* window) {
    Usage usage;
    if (root <= 1)
        return usage;
    QHash<qint64, Stat> all;
    forEachProcess(window, [&all](qint64 pid) {
        Stat stat;
        if (readStat(pid, stat))
            all.insert(pid, stat);
    });
    const auto rootStat = all.constFind(root);
    if (rootStat == all.cend())
        return usage;
    usage.found = true;
    const auto belongs = [&](const Stat& stat) {
        if (stat.group == root)
            return true;
        // Up the parents, as far as the root; the depth bound guards against a loop made by
        // numbers reused while we read.
        qint64 parent = stat.ppid;
        for (int depth = 0; depth < 64 && parent > 1; ++depth) {
            if (parent == root)
                return true;
            const auto up = all.constFind(parent);
            if (up == all.cend())
                return false;
            parent = up->ppid;
        }
        return false;
    };
    const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    qint64 ticks = 0;
    for (const Stat& stat : std::as_const(all)) {
        if (stat.pid != root && !belongs(stat))
            continue;
        ticks += stat.cpuTicks;
        usage.residentBytes += stat.residentPages * pageSize;
        const Member member{stat.pid, stat.startTime};
        if (stat.pid == root)
            usage.members.prepend(member);
        else
            usage.members.append(member);
    }
    usage.cpuMs = ticks * 1000 / (ticksPerSecond > 0 ? ticksPerSecond : 100);
    return usage;
}

namespace {
// The children of every thread of a process (a child belongs to the thread that started it);
// false when this kernel keeps no such lists.
bool appendChildren(qint64 pid, QList<qint64>& children) {
    char path[320]; // a task name is at most 255 bytes
    std::snprintf(path, sizeof path, "/proc/%lld/task", static_cast<long long>(pid));
    DIR* tasks = ::opendir(path);
    if (!tasks)
        return true; // ended meanwhile
    bool listed = false;
    while (const dirent* entry = ::readdir(tasks)) {
        if (entry->d_name[0] < '0' || entry->d_name[0] > '9')
            continue;
        std::snprintf(path, sizeof path, "/proc/%lld/task/%s/children", static_cast<long long>(pid),
                      entry->d_name);
        if (::access(path, R_OK) != 0)
            continue;
        listed = true;
        for (const QByteArray& word : readSmall(path).split(' ')) {
            bool ok = false;
            const qint64 child = word.trimmed().toLongLong(&ok);
            if (ok && child > 1)
                children.append(child);
        }
    }
    ::closedir(tasks);
    return listed;
}
} // namespace

Usage MeasureDescendants(qint64 root) {
    Usage usage;
    Stat rootStat;
    if (root <= 1 || !readStat(root, rootStat))
        return usage;
    QList<qint64> queue{root};
    if (!appendChildren(root, queue))
        return Measure(root);
    usage.found = true;
    const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    qint64 ticks = 0;
    // A bound against numbers reused while we read making a loop; a program with more
    // processes than this has long hit a limit.
    constexpr qsizetype kMostMembers = 4096;
    for (qsizetype next = 0; next < queue.size() && next < kMostMembers; ++next) {
        Stat stat = rootStat;
        if (next > 0) {
            if (!readStat(queue[next], stat) || queue.indexOf(queue[next]) != next)
                continue;
            appendChildren(queue[next], queue);
        }
        ticks += stat.cpuTicks;
        usage.residentBytes += stat.residentPages * pageSize;
        usage.members.append(Member{stat.pid, stat.startTime});
    }
    usage.cpuMs = ticks * 1000 / (ticksPerSecond > 0 ? ticksPerSecond : 100);
    return usage;
}

namespace {
// Calls visit(member, value) for each process started at or after startTime whose
// environment holds the variable. The environment of another user's process cannot be read.
template <typename Visit>
void forEachCarrier(const QByteArray& variable, qint64 startTime, PidWindow* window, Visit visit) {
    const QByteArray prefix = variable + '=';
    forEachProcess(window, [&](qint64 pid) {
        Stat stat;
        // The start time comes first: it rules out nearly every process before any
        // environment is read.
        if (!readStat(pid, stat) || stat.startTime < startTime)
            return;
        char path[64];
        // Only this user's processes: on a machine pupils share, an editor run by root must
        // not take another pupil's running program for one its own stopped editor left.
        std::snprintf(path, sizeof path, "/proc/%lld", static_cast<long long>(pid));
        struct stat owner {};
        if (::stat(path, &owner) != 0 || owner.st_uid != ::getuid())
            return;
        std::snprintf(path, sizeof path, "/proc/%lld/environ", static_cast<long long>(pid));
        const QByteArray environment = readSmall(path);
        for (const QByteArray& entry : environment.split('\0')) {
            if (entry.startsWith(prefix)) {
                visit(Member{pid, stat.startTime}, entry.mid(prefix.size()));
                return;
            }
        }
    });
}
} // namespace

QList<Member> Marked(const QByteArray& variable, const QByteArray& value, qint64 startTime,
                     PidWindow* window) {
    QList<Member> marked;
    forEachCarrier(variable, startTime, window, [&](const Member& member, const QByteArray& found) {
        if (found == value)
            marked.append(member);
    });
    return marked;
}

QList<Carrier> Carrying(const QByteArray& variable) {
    QList<Carrier> carriers;
    forEachCarrier(variable, 0, nullptr, [&](const Member& member, const QByteArray& value) {
        carriers.append({member, value});
    });
    return carriers;
}

void Kill(const QList<Member>& members) {
    for (const Member& m : members) {
        Stat stat;
        if (m.pid <= 1 || !readStat(m.pid, stat) || stat.startTime != m.startTime)
            continue;
        if (stat.group == m.pid)
            ::kill(-pid_t(m.pid), SIGKILL);
        ::kill(pid_t(m.pid), SIGKILL);
    }
}

bool Runs(const Member& member) {
    Stat stat;
    return member.pid > 1 && readStat(member.pid, stat) && stat.startTime == member.startTime &&
           !stat.zombie;
}

qint64 StartTimeOf(qint64 pid) {
    Stat stat;
    return readStat(pid, stat) ? stat.startTime : 0;
}

} // namespace ProcessTree
