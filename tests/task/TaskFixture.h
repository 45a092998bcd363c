/*
 * Gives a test its own copy of a fixture task, which it can read and change without touching the
 * original.
 */
#pragma once

#include "TempIdeFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <stdexcept>

// A copy of a task folder of tests/fixtures/tasks, hidden files and subfolders included, in a
// throw-away parent folder: the task is parent.file(name).
struct TaskCopy {
    explicit TaskCopy(const QString& name) {
        const QString from = QStringLiteral(OMBREL_FIXTURES_DIR "/tasks/") + name;
        if (!QFileInfo(from).isDir())
            throw std::runtime_error("no task fixture " + name.toStdString());
        folder = parent.makeDir(name);
        // Without QDir::Hidden the walk would skip dot folders such as statements/.html of the
        // "package" task.
        QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                throw std::runtime_error("cannot read " + path.toStdString());
            // The tail keeps its leading slash: for "sum", ".../tasks/sum/tests/01" becomes
            // "sum/tests/01", relative to parent.
            parent.write(name + path.mid(from.size()), file.readAll());
        }
    }
    QString file(const QString& relative) const { return folder + '/' + relative; }
    QByteArray read(const QString& relative) const {
        QFile f(file(relative));
        // An unreadable file gives empty bytes, just as an empty one does.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    TempIdeFolder parent;
    QString folder;
};
