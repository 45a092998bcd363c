#include "admin/AdminLine.h"
#include "app/Environment.h"
#include "app/GtkBridgeBlock.h"
#include "app/QtTranslation.h"
#include "app/StartLog.h"
#include "app/Startup.h"
#include "app/TempFolders.h"
#include "classroom/ClassCheckLine.h"
#include "commands/Icons.h"
#include "judge/ProgramRun.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/QtDialogs.h"
#include "task/ExportTaskLine.h"

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <malloc.h>

int main(int argc, char** argv) {
    // A long file's text is copied whole at times (loaded, checked, compiled). By default the
    // allocator raises its threshold for mapping a block of its own to the largest block
    // freed so far, so the next copies of a text come from the heap and their pages stay with
    // the editor once freed (6 MB more for a 50,000-line file). A fixed threshold keeps every
    // large block mapped on its own and given back whole when freed.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    // One heap for all threads: each further arena the allocator opens for a thread (the X
    // connection's, the accessibility bridge's, the workers') keeps pages of its own, some
    // 150 KB at start; the editor's threads allocate little, so they never wait on one lock.
    mallopt(M_ARENA_MAX, 1);
    // A task saved as a problem package from the command line: no window either.
    if (argc > 1 && std::strcmp(argv[1], ExportTaskLine::kOption) == 0) {
        QCoreApplication app(argc, argv);
        return ExportTaskLine::Run(QCoreApplication::arguments().mid(2), stdout, stderr);
    }
    // The administrator's options: no window, no display needed.
    if (argc > 1 && AdminLine::Handles(argv[1])) {
        QCoreApplication app(argc, argv);
        Session session;
        const QString exe = QCoreApplication::applicationFilePath();
        StartUp(session, exe, {exe});
        return AdminLine::Run(QCoreApplication::arguments().mid(1), session.env, stdout, stderr);
    }
    // The class check from the command line: no window, no display needed.
    if (argc > 1 && std::strcmp(argv[1], ClassCheckLine::kOption) == 0) {
        QCoreApplication app(argc, argv);
        Session session;
        const QString exe = QCoreApplication::applicationFilePath();
        StartUp(session, exe, {exe});
        return ClassCheckLine::Run(QCoreApplication::arguments().mid(2), session.env, stdout,
                                   stderr);
    }
    // What fails from here on (no display, to begin with) is kept for --check-setup to name.
    StartLog::Begin();
    StartLog::CatchQtMessages();
    GtkBridgeBlock gtkBridgeBlock;
    QApplication app(argc, argv);
    gtkBridgeBlock.restore();
    QApplication::setApplicationName(QStringLiteral("Ombrel-mini"));

    // Qt's own dialogs and buttons speak Russian like the rest of the editor, from the first
    // moment they can be seen.
    QtTranslation::LoadOnFirstInput();

    // The menu bar's arrow for entries that do not fit is read from its file only if shown.
    QApplication::setStyle(Icons::withDeferredArrows(QApplication::style()));

    Session session;
    QtDialogs dialogs;
    MainWindow window(session, dialogs, QCoreApplication::applicationFilePath(),
                      QCoreApplication::arguments());
    window.showMaximized();
    // Decoding and converting the large logo cost more than anything else before the window
    // shows, so it waits for the event loop; the window manager takes the icon up whenever it
    // is set, which is a moment after the window maps.
    QTimer::singleShot(0, [] { QApplication::setWindowIcon(Icons::application()); });
    // Working folders of tests that an editor killed in the middle left behind, and what the
    // pupil's programs of those tests started that left their process group.
    QTimer::singleShot(0, [] {
        TempFolders::RemoveLeftByStoppedEditors(QDir::tempPath());
        TempFolders::RemovePerfDataLeft(QDir::tempPath());
        ProgramRun::KillLeftByStoppedEditors();
        // What start-up freed between the blocks still in use (reading every process's
        // environment above, the logo) goes back to the system, not only the heap's top.
        malloc_trim(0);
    });
    // Returning from main destroys the application normally on every way out, which is when
    // Qt hands the clipboard to the desktop's clipboard manager.
    return app.exec();
}
