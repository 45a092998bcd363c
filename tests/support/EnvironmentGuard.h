#pragma once

#include "TempIdeFolder.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QThread>

// Puts one environment variable back as it was, set or not, when it goes.
class VariableGuard {
public:
    explicit VariableGuard(const char* name)
        : m_name(name), m_set(qEnvironmentVariableIsSet(name)), m_value(qgetenv(name)) {}
    ~VariableGuard() {
        if (m_set)
            qputenv(m_name, m_value);
        else
            qunsetenv(m_name);
    }
    VariableGuard(const VariableGuard&) = delete;
    VariableGuard& operator=(const VariableGuard&) = delete;

private:
    const char* m_name;
    bool m_set;
    QByteArray m_value;
};

// Puts PATH, DESKTOP_SESSION, DISPLAY and the working folder back as they were, so a test that
// changes them cannot leak into the next one.
class EnvironmentGuard {
public:
    EnvironmentGuard() : m_folder(QDir::currentPath()) {}
    ~EnvironmentGuard() { QDir::setCurrent(m_folder); }
    EnvironmentGuard(const EnvironmentGuard&) = delete;
    EnvironmentGuard& operator=(const EnvironmentGuard&) = delete;

    static void setSession(const char* session) {
        if (session)
            qputenv("DESKTOP_SESSION", session);
        else
            qunsetenv("DESKTOP_SESSION");
    }

private:
    VariableGuard m_path{"PATH"};
    VariableGuard m_session{"DESKTOP_SESSION"};
    VariableGuard m_display{"DISPLAY"};
    QString m_folder;
};

// A shell script with mode 0755 (or 0644 when `executable` is false); returns its path.
inline QString WriteScript(const TempIdeFolder& folder, const QString& name,
                           const QByteArray& body = "exit 0\n", bool executable = true) {
    const QString path = folder.write(name, "#!/bin/sh\n" + body);
    QFile::Permissions mode =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    if (executable)
        mode |= QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    QFile::setPermissions(path, mode);
    return path;
}

// Waits until a file that a program running beside the test writes holds `expected`; the
// file may exist, still empty, well before the program has written it. Returns what the file
// held last ('' when it never appeared).
inline QByteArray WaitForFileBytes(const QString& path, const QByteArray& expected, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    QByteArray held;
    do {
        QFile file(path);
        held = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        if (held == expected)
            break;
        QThread::msleep(50);
    } while (clock.elapsed() <= timeoutMs);
    return held;
}

// Waits for a file that a program running beside the test writes; false after timeoutMs.
inline bool WaitForFile(const QString& path, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!QFile::exists(path)) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QThread::msleep(50);
    }
    return true;
}
