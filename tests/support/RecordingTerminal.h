#pragma once

#include "EnvironmentGuard.h"
#include "TempIdeFolder.h"

#include <QFile>
#include <QString>
#include <QStringList>

// The stand-in terminal of tests/fixtures/record-terminal and the files it leaves. Put it on
// the PATH as "x-terminal-emulator" with installAsDetected(), or name `program` in jdk.ini.
class RecordingTerminal {
public:
    explicit RecordingTerminal(const TempIdeFolder& folder) : m_log(folder.file("terminal")) {
        qputenv("OMBREL_TERMINAL_LOG", m_log.toUtf8());
    }
    ~RecordingTerminal() { qunsetenv("OMBREL_TERMINAL_LOG"); }
    RecordingTerminal(const RecordingTerminal&) = delete;
    RecordingTerminal& operator=(const RecordingTerminal&) = delete;

    static QString program() { return QStringLiteral(OMBREL_FIXTURES_DIR "/record-terminal"); }

    // Makes the stand-in the first terminal that detection finds: no desktop is named, and a
    // folder holding it under the first candidate's name leads the PATH.
    static void installAsDetected(const TempIdeFolder& bin) {
        QFile::link(program(), bin.file("x-terminal-emulator"));
        qputenv("PATH", (bin.path() + ":" + qEnvironmentVariable("PATH")).toLocal8Bit());
        EnvironmentGuard::setSession(nullptr);
    }

    // What the terminal showed, once it would close; it runs beside the editor.
    QString output() const {
        if (!WaitForFile(m_log + ".done", 60000))
            return "terminal never finished";
        return QString::fromUtf8(read(".out"));
    }
    QStringList arguments() const {
        return QString::fromUtf8(read(".args")).split('\n', Qt::SkipEmptyParts);
    }
    bool started() const { return QFile::exists(m_log + ".args"); }
    bool finished() const { return QFile::exists(m_log + ".done"); }
    void forget() const {
        for (const char* suffix : {".args", ".out", ".done"})
            QFile::remove(m_log + suffix);
    }

private:
    QByteArray read(const char* suffix) const {
        QFile file(m_log + suffix);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QString m_log;
};
