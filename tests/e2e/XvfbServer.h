#pragma once

#include <QProcess>
#include <QSize>
#include <QString>

typedef struct _XDisplay Display;

// A private X server for one test, on a display number of its own, managed by openbox as a
// pupil's desktop is by its window manager (focus and activation then behave as they do
// there), and a client connection to find and close windows the way a close button does.
class XvfbServer {
public:
    XvfbServer();
    ~XvfbServer();

    // False only where Xvfb is not installed: the one reason to skip an end-to-end test.
    bool xvfbInstalled() const { return m_xvfbInstalled; }
    // The server runs and openbox manages its screen; otherwise problem() says what failed.
    bool running() const { return m_problem.isEmpty(); }
    QString problem() const { return m_problem; }
    QString displayName() const { return m_name; }
    QProcessEnvironment environment() const; // the test's environment with DISPLAY set

    // The id of a shown window whose title is exactly title, waiting up to timeoutMs; 0 when
    // none appears. Hidden helper windows may carry the same title, and under a window manager
    // the shown one sits inside its frame, so the order of the search cannot tell them apart.
    unsigned long waitForWindow(const QString& title, int timeoutMs);
    // How many windows are shown at the top of the screen: under openbox, one frame for each
    // window of a program.
    int shownTopLevelWindows();
    // Asks the window to close (WM_DELETE_WINDOW), as a click on its close box does.
    void requestClose(unsigned long window);
    // A left click at (x, y) inside the window, as the X server would deliver it.
    void click(unsigned long window, int x, int y);
    // The window's width and height.
    QSize size(unsigned long window);
    // How many pixels of the window show exactly this colour (0xRRGGBB) now.
    int countPixels(unsigned long window, unsigned rgb);

private:
    QString startServer();
    QString tryServer(const QString& xvfb);
    QString startWindowManager();
    bool windowManagerReady();
    unsigned long windowProperty(unsigned long window, const char* name);
    bool shown(unsigned long window);
    unsigned long findWindow(unsigned long parent, const QString& title);
    QString titleOf(unsigned long window);

    bool m_xvfbInstalled = false;
    QString m_problem;
    QProcess m_server;
    QProcess m_windowManager;
    QString m_name;
    Display* m_display = nullptr;
};
