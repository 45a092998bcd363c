#pragma once

#include "ScriptedDialogs.h"
#include "TempIdeFolder.h"
#include "app/Environment.h"
#include "commands/CommandMap.h"
#include "mainwindow/MainWindow.h"

#include <QAction>
#include <memory>

// A real main window started from a temporary IDE folder, with scripted dialogs. Put files
// into ide before start() to shape the start-up.
struct WindowFixture {
    MainWindow& start(const QStringList& arguments = {}) {
        window = std::make_unique<MainWindow>(session, dialogs, ide.exePath(),
                                              QStringList{ide.exePath()} + arguments);
        return *window;
    }
    QAction* action(const char* id) const { return window->commands().action(id); }
    void trigger(const char* id) const { action(id)->trigger(); }

    TempIdeFolder ide;
    Session session;
    ScriptedDialogs dialogs;
    std::unique_ptr<MainWindow> window;
};
