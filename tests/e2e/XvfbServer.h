#pragma once

#include <QProcess>
#include <QSize>
#include <QString>

typedef struct _XDisplay Display;

// A private X server for one test, on a display number of its own, and a client connection
// to find and close windows the way a window manager's close button does.
class XvfbServer {
public:
    XvfbServer();
    ~XvfbServer();

    bool running() const { return m_display != nullptr; }
    QString displayName() const { return m_name; }
    QProcessEnvironment environment() const; // the test's environment with DISPLAY set

    // The id of a top-level window whose title is exactly title, waiting up to timeoutMs; 0
    // when none appears.
    unsigned long waitForWindow(const QString& title, int timeoutMs);
    // Asks the window to close (WM_DELETE_WINDOW), as a click on its close box does.
    void requestClose(unsigned long window);
    // A left click at (x, y) inside the window, as the X server would deliver it.
    void click(unsigned long window, int x, int y);
    // The window's width and height.
    QSize size(unsigned long window);
    // How many pixels of the window show exactly this colour (0xRRGGBB) now.
    int countPixels(unsigned long window, unsigned rgb);

private:
    unsigned long findWindow(unsigned long parent, const QString& title);
    QString titleOf(unsigned long window);

    QProcess m_server;
    QString m_name;
    Display* m_display = nullptr;
};
