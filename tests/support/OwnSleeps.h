#pragma once

#include "WaitUntil.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <csignal>
#include <unistd.h>

// The sleeps a test's own program started, told from every other process of the machine by a
// length no one else uses (a program may clear its environment, and with it any mark): the
// processes whose command line is exactly "sleep <seconds>".
inline QList<qint64> SleepsOf(const QByteArray& seconds) {
    QList<qint64> found;
    const QByteArray wanted = QByteArray("sleep\0", 6) + seconds + QByteArray(1, '\0');
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
        bool isNumber = false;
        const qint64 pid = entry.toLongLong(&isNumber);
        QFile cmdline("/proc/" + entry + "/cmdline");
        if (isNumber && cmdline.open(QIODevice::ReadOnly) && cmdline.readAll() == wanted)
            found << pid;
    }
    return found;
}

// A length for this test's sleeps: this process's number, then a digit of the caller's.
inline QByteArray OwnSleepSeconds(int which) {
    return QByteArray::number(qint64(::getpid()) * 10 + which) + "7";
}

inline bool SleepsGone(const QByteArray& seconds, int timeoutMs = 5000) {
    return WaitUntil([&seconds] { return SleepsOf(seconds).isEmpty(); }, timeoutMs);
}

// Kills what a failed test left, so that it does not linger for days.
inline void KillSleeps(const QByteArray& seconds) {
    for (const qint64 pid : SleepsOf(seconds))
        ::kill(pid_t(pid), SIGKILL);
}
