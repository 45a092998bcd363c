#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A throw-away folder standing for the IDE folder (or a pupil's folder) in a test.
class TempIdeFolder {
public:
    TempIdeFolder();
    QString path() const;                    // without a trailing "/"
    QString file(const QString& name) const; // path() + "/" + name
    QString exePath() const { return file("Ombrel-mini"); }
    QString write(const QString& name, const QByteArray& bytes) const; // returns the path
    QByteArray read(const QString& name) const;
    QString makeDir(const QString& name) const;

private:
    QTemporaryDir m_dir;
};
