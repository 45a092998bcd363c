/*
 * Backs a test's throw-away folder with a QTemporaryDir, which deletes the tree when the object
 * goes. Names are resolved against it by file(), and failures to create, write or read throw
 * instead of returning an error.
 */
#include "TempIdeFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

TempIdeFolder::TempIdeFolder() {
    if (!m_dir.isValid())
        throw std::runtime_error("cannot create a temporary folder");
}

QString TempIdeFolder::path() const {
    return m_dir.path();
}

QString TempIdeFolder::file(const QString& name) const {
    return m_dir.filePath(name);
}

QString TempIdeFolder::write(const QString& name, const QByteArray& bytes) const {
    const QString target = file(name);
    // Creates parent folders, so "tests/01" works in an empty folder; a failure here surfaces when
    // the open below throws.
    QDir().mkpath(QFileInfo(target).path());
    QFile f(target);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + target.toStdString());
    return target;
}

QByteArray TempIdeFolder::read(const QString& name) const {
    QFile f(file(name));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + file(name).toStdString());
    return f.readAll();
}

QString TempIdeFolder::makeDir(const QString& name) const {
    QDir().mkpath(file(name));
    return file(name);
}
