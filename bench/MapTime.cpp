// Starts a program and reports, in milliseconds, how long it took until its main window was
// mapped, and its resident memory a while later. The map is taken from the X server's own
// MapNotify event (not from polling tools, which round to half seconds), so the figure is
// honest to the millisecond.
//
// Usage: ombrel-maptime [--settle-ms N] [--timeout-ms N] [--log FILE] -- PROGRAM [ARGS...]
// Prints one line: "map_ms=<float> rss_kb=<int>"; exit status 0, or 1 with a reason on stderr.

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

long residentKilobytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// The process that owns a window, from _NET_WM_PID; 0 when the window does not say.
long windowPid(Display* display, Window window) {
    static const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long pid = 0;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        data && format == 32 && count == 1)
        pid = *reinterpret_cast<unsigned long*>(data);
    if (data)
        XFree(data);
    return pid;
}

// A window that vanishes between its map and our question must not end the measurement.
int ignoreXErrors(Display*, XErrorEvent*) {
    return 0;
}

void stop(pid_t pid) {
    kill(pid, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

int usage() {
    std::fprintf(stderr, "usage: ombrel-maptime [--settle-ms N] [--timeout-ms N] [--log FILE] "
                         "-- PROGRAM [ARGS...]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    int settleMs = 1000;
    int timeoutMs = 60000;
    const char* logPath = "/dev/null";
    int first = 1;
    for (; first < argc; ++first) {
        const std::string arg = argv[first];
        if (arg == "--") {
            ++first;
            break;
        }
        if (first + 1 >= argc)
            return usage();
        if (arg == "--settle-ms")
            settleMs = std::atoi(argv[++first]);
        else if (arg == "--timeout-ms")
            timeoutMs = std::atoi(argv[++first]);
        else if (arg == "--log")
            logPath = argv[++first];
        else
            return usage();
    }
    if (first >= argc)
        return usage();

    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "ombrel-maptime: cannot open display\n");
        return 1;
    }
    XSetErrorHandler(ignoreXErrors);
    // Without a window manager every top-level window is a child of the root window, so its
    // map arrives here.
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("fork");
        return 1;
    }
    if (pid == 0) {
        const int log = open(logPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (log >= 0) {
            dup2(log, STDOUT_FILENO);
            dup2(log, STDERR_FILENO);
            close(log);
        }
        close(ConnectionNumber(display));
        execvp(argv[first], argv + first);
        std::perror("exec");
        _exit(127);
    }

    double mapMs = -1;
    while (mapMs < 0) {
        const double waited = millisecondsSince(start);
        if (waited > timeoutMs) {
            std::fprintf(stderr, "ombrel-maptime: no window mapped within %d ms\n", timeoutMs);
            stop(pid);
            return 1;
        }
        if (!XPending(display)) {
            pollfd fd{ConnectionNumber(display), POLLIN, 0};
            poll(&fd, 1, 50);
            if (waitpid(pid, nullptr, WNOHANG) == pid) {
                std::fprintf(stderr, "ombrel-maptime: %s ended before mapping a window\n",
                             argv[first]);
                return 1;
            }
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != MapNotify || event.xmap.override_redirect)
            continue;
        // Taken before the ownership check, which is one more round trip to the server.
        const double at = millisecondsSince(start);
        const long owner = windowPid(display, event.xmap.window);
        if (owner == 0 || owner == pid)
            mapMs = at;
    }

    std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
    if (waitpid(pid, nullptr, WNOHANG) == pid) {
        std::fprintf(stderr, "ombrel-maptime: %s ended after mapping its window\n", argv[first]);
        return 1;
    }
    const long rss = residentKilobytes(pid);
    stop(pid);
    XCloseDisplay(display);
    std::printf("map_ms=%.1f rss_kb=%ld\n", mapMs, rss);
    return rss < 0 ? 1 : 0;
}
