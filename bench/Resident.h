#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>

// Figures of other processes, read from /proc.

// A field in kB of a /proc file of lines "Name:   1234 kB", in MB; -1 when it cannot be read
// (the process has ended).
inline double ProcMegabytes(const QString& path, const QByteArray& field) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

// The resident memory (VmRSS) of a process in MB; -1 when it cannot be read.
inline double ResidentMegabytes(qint64 pid) {
    return ProcMegabytes(QStringLiteral("/proc/%1/status").arg(pid), "VmRSS:");
}

// The proportional set size (each shared page divided among the processes that map it).
inline double ProportionalMegabytes(qint64 pid) {
    return ProcMegabytes(QStringLiteral("/proc/%1/smaps_rollup").arg(pid), "Pss:");
}

// Every process as (pid, its parent's pid).
inline QList<QPair<qint64, qint64>> ProcessParents() {
    QList<QPair<qint64, qint64>> all;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        if (!numeric)
            continue;
        QFile stat("/proc/" + entry + "/stat");
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        // After the command's closing parenthesis: state, then the parent's pid.
        const QList<QByteArray> f = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (f.size() > 1)
            all.append({pid, f[1].toLongLong()});
    }
    return all;
}
