#include "XvfbServer.h"

#include <QElapsedTimer>
#include <QStandardPaths>
#include <QThread>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

XvfbServer::XvfbServer() {
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    if (xvfb.isEmpty())
        return;
    // -displayfd lets the server pick a free display and tell us its number.
    m_server.start(xvfb, {"-displayfd", "1", "-screen", "0", "1280x800x24", "-nolisten", "tcp"});
    if (!m_server.waitForStarted(5000))
        return;
    QByteArray number;
    QElapsedTimer clock;
    clock.start();
    while (!number.contains('\n') && clock.elapsed() < 10000 && m_server.waitForReadyRead(1000))
        number += m_server.readAllStandardOutput();
    if (!number.contains('\n'))
        return;
    m_name = ":" + QString::fromLatin1(number.trimmed());
    m_display = XOpenDisplay(m_name.toLatin1().constData());
}

XvfbServer::~XvfbServer() {
    if (m_display)
        XCloseDisplay(m_display);
    m_server.terminate();
    m_server.waitForFinished(5000);
}

QProcessEnvironment XvfbServer::environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", m_name);
    env.remove("QT_QPA_PLATFORM");
    return env;
}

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

unsigned long XvfbServer::findWindow(unsigned long parent, const QString& title) {
    Window root = 0, up = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(m_display, parent, &root, &up, &children, &count))
        return 0;
    unsigned long found = 0;
    for (unsigned int i = 0; i < count && !found; ++i)
        found = titleOf(children[i]) == title ? children[i] : findWindow(children[i], title);
    if (children)
        XFree(children);
    return found;
}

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

void XvfbServer::requestClose(unsigned long window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(m_display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(m_display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(m_display, window, False, NoEventMask, &event);
    XFlush(m_display);
}

void XvfbServer::click(unsigned long window, int x, int y) {
    Window child = 0;
    int rootX = 0, rootY = 0;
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
        event.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
        XSendEvent(m_display, window, True,
                   type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &event);
    }
    XFlush(m_display);
}

QSize XvfbServer::size(unsigned long window) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(m_display, window, &attributes))
        return QSize();
    return QSize(attributes.width, attributes.height);
}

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
