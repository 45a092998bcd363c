#pragma once

#include "TempIdeFolder.h"

#include <QByteArray>

// Points XDG_STATE_HOME at a throw-away folder for one test, so the recovery copies it makes
// or looks for are its own; puts the variable back afterwards.
class StateFolder {
public:
    StateFolder()
        : m_old(qgetenv("XDG_STATE_HOME")), m_wasSet(qEnvironmentVariableIsSet("XDG_STATE_HOME")) {
        qputenv("XDG_STATE_HOME", m_dir.path().toLocal8Bit());
    }
    ~StateFolder() {
        if (m_wasSet)
            qputenv("XDG_STATE_HOME", m_old);
        else
            qunsetenv("XDG_STATE_HOME");
    }
    StateFolder(const StateFolder&) = delete;
    StateFolder& operator=(const StateFolder&) = delete;

    QString path() const { return m_dir.path(); }
    QString recoveryFolder() const { return m_dir.file("ombrel-mini/recovery"); }

private:
    TempIdeFolder m_dir;
    QByteArray m_old;
    bool m_wasSet;
};
