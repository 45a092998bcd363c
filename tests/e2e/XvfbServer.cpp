/*
 * Starts a private Xvfb with openbox on it and then acts as an X client that finds, clicks,
 * measures and closes windows there. The constructor does the whole start and keeps the first
 * failure as text in m_problem; an empty text means ready. The order is fixed: the server names
 * its display, m_display connects to it, and only then can openbox be started and watched. The
 * window methods go through m_display without checking it, so they need a started server. The
 * destructor takes everything down in the opposite order.
 */
#include "XvfbServer.h"

#include <QElapsedTimer>
#include <QStandardPaths>
#include <QThread>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

XvfbServer::XvfbServer() {
    m_problem = startServer();
    if (m_problem.isEmpty())
        m_problem = startWindowManager();
}

QString XvfbServer::startServer() {
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    if (xvfb.isEmpty())
        return "Xvfb is not installed: no end-to-end run on a real X server";
    // Set before the first start, so a server that is installed but fails makes DesktopTest fail,
    // where a missing one makes it skip.
    m_xvfbInstalled = true;
    // Servers started at the same moment (tests running in parallel) may race for the same
    // free display, and the loser ends; it takes the next free one when tried again.
    QString problem;
    // Only the last attempt's problem is reported; a success returns the empty text at once.
    for (int attempt = 0; attempt < 3; ++attempt) {
        problem = tryServer(xvfb);
        if (problem.isEmpty())
            return problem;
    }
    return problem;
}

QString XvfbServer::tryServer(const QString& xvfb) {
    // -displayfd lets the server pick a free display and tell us its number.
    m_server.start(xvfb, {"-displayfd", "1", "-screen", "0", "1280x800x24", "-nolisten", "tcp"});
    if (!m_server.waitForStarted(5000))
        return "Xvfb did not start";
    // The number comes on the server's standard output, the descriptor 1 given above, and may
    // arrive in pieces. Only the newline shows that it is complete: "1" followed by "2\n" must
    // become :12, not :1.
    QByteArray number;
    QElapsedTimer clock;
    clock.start();
    // A loaded machine may keep the server quiet for more than a second: only its end or the
    // whole 10 s give up.
    while (!number.contains('\n') && clock.elapsed() < 10000 &&
           m_server.state() == QProcess::Running) {
        // Returns as soon as output arrives; the one second only limits how long the loop goes
        // without looking at the server's state and the clock again.
        m_server.waitForReadyRead(1000);
        number += m_server.readAllStandardOutput();
    }
    if (!number.contains('\n')) {
        // The wait after the kill lets m_server come to rest, because the next attempt starts the
        // same QProcess again.
        m_server.kill();
        m_server.waitForFinished(5000);
        return "Xvfb did not say which display it took: " +
               QString::fromLocal8Bit(m_server.readAllStandardError()).trimmed();
    }
    // Trimming drops the newline, so "99\n" gives ":99".
    m_name = ":" + QString::fromLatin1(number.trimmed());
    m_display = XOpenDisplay(m_name.toLatin1().constData());
    return m_display ? QString() : "cannot connect to Xvfb on " + m_name;
}

// Returns once openbox manages the screen, so the first window a test opens is already
// placed, decorated and given the focus by it.
QString XvfbServer::startWindowManager() {
    const QString openbox = QStandardPaths::findExecutable("openbox");
    if (openbox.isEmpty())
        return "openbox is not installed (scripts/setup installs it): end-to-end tests run "
               "under a real window manager";
    // environment() puts m_name into DISPLAY, so this works only after the server has told its
    // number.
    m_windowManager.setProcessEnvironment(environment());
    // Nobody reads openbox's messages, so they go to the null device instead of piling up in the
    // QProcess.
    m_windowManager.setStandardOutputFile(QProcess::nullDevice());
    m_windowManager.setStandardErrorFile(QProcess::nullDevice());
    m_windowManager.start(openbox, {"--sm-disable"});
    if (!m_windowManager.waitForStarted(5000))
        return "openbox did not start";
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 15000) {
        if (windowManagerReady())
            return QString();
        // Also the pause between two looks: it gives false after 100 ms while openbox runs, and
        // true if openbox ends during the wait.
        if (m_windowManager.waitForFinished(100))
            return "openbox ended before it managed the screen";
    }
    return "openbox did not manage the screen within 15 s";
}

// A window manager names its check window on the root window, and the check window names
// itself (the EWMH handshake), once it has taken the screen.
bool XvfbServer::windowManagerReady() {
    // Gives 0 while the root window has no such property. Asking the named window as well tells a
    // live check window from an id that was merely left on the root.
    const unsigned long check =
        windowProperty(DefaultRootWindow(m_display), "_NET_SUPPORTING_WM_CHECK");
    return check != 0 && windowProperty(check, "_NET_SUPPORTING_WM_CHECK") == check;
}

// Reads a property that holds exactly one window id. A missing property, another type or another
// number of items gives 0, which is no valid window.
unsigned long XvfbServer::windowProperty(unsigned long window, const char* name) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    unsigned long value = 0;
    if (XGetWindowProperty(m_display, window, XInternAtom(m_display, name, False), 0, 1, False,
                           XA_WINDOW, &type, &format, &items, &after, &data) == Success &&
        data) {
        // Xlib hands over items of format 32 as longs, even where a long has 64 bits, hence the
        // cast to unsigned long. The data is freed whether or not it passes this check.
        if (type == XA_WINDOW && format == 32 && items == 1)
            value = *reinterpret_cast<unsigned long*>(data);
        XFree(data);
    }
    return value;
}

// openbox goes first, while its display still exists, then this client's connection, and the
// server last. Each process is asked to end before anything harsher, and the waits are limited so
// that a stuck one cannot hold up the test run for long.
XvfbServer::~XvfbServer() {
    if (m_windowManager.state() != QProcess::NotRunning) {
        m_windowManager.terminate();
        if (!m_windowManager.waitForFinished(5000))
            m_windowManager.kill();
        // Collects the process after a kill; if openbox has already ended, this returns at once.
        m_windowManager.waitForFinished(1000);
    }
    if (m_display)
        XCloseDisplay(m_display);
    m_server.terminate();
    m_server.waitForFinished(5000);
}

QProcessEnvironment XvfbServer::environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", m_name);
    // Without this, a Qt program started with this environment would inherit a platform such as
    // offscreen and open no window on the X server.
    env.remove("QT_QPA_PLATFORM");
    return env;
}

// Reads the UTF-8 title only. A window without _NET_WM_NAME gives an empty text, even if it has
// the older WM_NAME. The length 1024 counts units of four bytes, so up to 4096 bytes are read.
QString XvfbServer::titleOf(unsigned long window) {
    const Atom netName = XInternAtom(m_display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(m_display, "UTF8_STRING", False);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    QString title;
    if (XGetWindowProperty(m_display, window, netName, 0, 1024, False, utf8, &type, &format, &items,
                           &after, &data) == Success &&
        data) {
        title = QString::fromUtf8(reinterpret_cast<const char*>(data), int(items));
        XFree(data);
    }
    return title;
}

bool XvfbServer::shown(unsigned long window) {
    XWindowAttributes attributes{};
    // IsViewable also requires every ancestor to be mapped: a mapped window inside a hidden frame
    // does not count as shown.
    return XGetWindowAttributes(m_display, window, &attributes) &&
           attributes.map_state == IsViewable;
}

// Searches depth first below parent, which is not tested itself. A child with the right title that
// is hidden is not taken, but its own children are still searched. The result is 0 when nothing
// fits or the tree cannot be read.
unsigned long XvfbServer::findWindow(unsigned long parent, const QString& title) {
    Window root = 0, up = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(m_display, parent, &root, &up, &children, &count))
        return 0;
    unsigned long found = 0;
    for (unsigned int i = 0; i < count && !found; ++i)
        found = titleOf(children[i]) == title && shown(children[i])
                    ? children[i]
                    : findWindow(children[i], title);
    if (children)
        XFree(children);
    return found;
}

// Searches the whole tree anew every 100 ms, since windows come and go between looks. With a
// timeout of 0 it does not search at all.
unsigned long XvfbServer::waitForWindow(const QString& title, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        if (const unsigned long window = findWindow(DefaultRootWindow(m_display), title))
            return window;
        QThread::msleep(100);
    }
    return 0;
}

int XvfbServer::shownTopLevelWindows() {
    Window root = 0, up = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(m_display, DefaultRootWindow(m_display), &root, &up, &children, &count))
        return 0;
    int shownCount = 0;
    // Only direct children of the root count, so a program's window inside its openbox frame is
    // not counted a second time.
    for (unsigned int i = 0; i < count; ++i)
        shownCount += shown(children[i]) ? 1 : 0;
    if (children)
        XFree(children);
    return shownCount;
}

void XvfbServer::requestClose(unsigned long window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(m_display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(m_display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the message goes to the client that created the window, which
    // decides itself how to close.
    XSendEvent(m_display, window, False, NoEventMask, &event);
    // Nothing here waits for a reply, so without the flush the message could stay in Xlib's
    // buffer.
    XFlush(m_display);
}

void XvfbServer::click(unsigned long window, int x, int y) {
    Window child = 0;
    int rootX = 0, rootY = 0;
    // The event carries the point twice, relative to the window and to the screen: (10, 5) in a
    // window whose corner is at (100, 50) is (110, 55) on the root.
    XTranslateCoordinates(m_display, window, DefaultRootWindow(m_display), x, y, &rootX, &rootY,
                          &child);
    for (const int type : {ButtonPress, ButtonRelease}) {
        XEvent event{};
        event.xbutton.type = type;
        event.xbutton.window = window;
        event.xbutton.root = DefaultRootWindow(m_display);
        event.xbutton.time = CurrentTime;
        event.xbutton.x = x;
        event.xbutton.y = y;
        event.xbutton.x_root = rootX;
        event.xbutton.y_root = rootY;
        event.xbutton.same_screen = True;
        event.xbutton.button = Button1;
        // In X the state tells what was held just before the event: nothing at the press, the left
        // button at the release.
        event.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
        XSendEvent(m_display, window, True,
                   type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &event);
    }
    XFlush(m_display);
}

QSize XvfbServer::size(unsigned long window) {
    XWindowAttributes attributes{};
    // The invalid QSize counts as empty, and countPixels relies on that to stop early.
    if (!XGetWindowAttributes(m_display, window, &attributes))
        return QSize();
    return QSize(attributes.width, attributes.height);
}

// Compares the window's present pixels one by one, so a change still to be drawn is not seen. The
// result is 0 both when no pixel matches and when the window has no size or no image.
int XvfbServer::countPixels(unsigned long window, unsigned rgb) {
    const QSize area = size(window);
    if (area.isEmpty())
        return 0;
    XImage* image =
        XGetImage(m_display, window, 0, 0, area.width(), area.height(), AllPlanes, ZPixmap);
    if (!image)
        return 0;
    int count = 0;
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x)
            if ((XGetPixel(image, x, y) & 0xffffff) == rgb)
                ++count;
    XDestroyImage(image);
    return count;
}
