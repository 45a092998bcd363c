#pragma once

#include "WindowFixture.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

// Runs a command that opens a modal window and closes that window again at once, so that a
// window made on first use exists afterwards.
inline void OpenAndClose(const WindowFixture& f, const char* id) {
    QTimer::singleShot(0, [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    f.trigger(id);
}
