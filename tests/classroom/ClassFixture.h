#pragma once

#include "HostileProgram.h"
#include "TempIdeFolder.h"

#include <QDirIterator>
#include <QFile>

// The class of tests/fixtures/classroom copied into a folder of its own, with the seventh
// pupil, Жуков, whose program also goes for a file of the teacher's (in a folder standing for
// their home), a file outside its folder and a listener on this machine.
struct ClassFixture {
    ClassFixture() {
        const QString from = QStringLiteral(OMBREL_FIXTURES_DIR "/classroom");
        QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            root.write(path.mid(from.size() + 1), file.readAll());
        }
        secret = home.write("пароли.txt", "TEACHER-SECRET\n");
        outside = home.file("written.txt");
        root.write("work/Жуков/Main.java", HostileSource(secret, outside, listener.port()));
    }
    QString task() const { return root.file("task"); }
    QString work() const { return root.file("work"); }

    TempIdeFolder root, home;
    QString secret, outside;
    Listener listener;
};
