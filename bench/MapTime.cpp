// Starts a program and reports, in milliseconds, how long it took until its main window was
// mapped, and its memory at given moments after that map. The map is taken from the X
// server's own MapNotify event (not from polling tools, which round to half seconds), so the
// figure is honest to the millisecond. Memory is read from /proc for the very process that
// was started, and only when the mapped window names that process as its owner.
//
// Usage: ombrel-maptime [--memory-at-ms N[,N...]] [--timeout-ms N] [--log FILE]
//                       -- PROGRAM [ARGS...]
// Prints one line: "map_ms=<float> pid=<int> window_pid=<int>" followed, for every moment N
// (default 1000), by "rss_kb@N=<int> anon_kb@N=<int>": the resident set (VmRSS) and its
// private, anonymous part (RssAnon). Exit status 0, or 1 with a reason on stderr.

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
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Memory {
    long residentKb = -1;
    long anonymousKb = -1;
};

Memory memoryOf(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    Memory memory;
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            memory.residentKb = std::strtol(line.c_str() + 6, nullptr, 10);
        else if (line.rfind("RssAnon:", 0) == 0)
            memory.anonymousKb = std::strtol(line.c_str() + 8, nullptr, 10);
    }
    return memory;
}

// "1000,5000" -> {1000, 5000}, ascending; empty on anything else.
std::vector<int> momentsFrom(const std::string& text) {
    std::vector<int> moments;
    std::stringstream words(text);
    std::string word;
    while (std::getline(words, word, ',')) {
        char* end = nullptr;
        const long ms = std::strtol(word.c_str(), &end, 10);
        if (word.empty() || *end || ms < 0 || (!moments.empty() && ms <= moments.back()))
            return {};
        moments.push_back(int(ms));
    }
    return moments;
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
    std::fprintf(stderr, "usage: ombrel-maptime [--memory-at-ms N[,N...]] [--timeout-ms N] "
                         "[--log FILE] -- PROGRAM [ARGS...]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<int> moments{1000};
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
        if (arg == "--memory-at-ms")
            moments = momentsFrom(argv[++first]);
        else if (arg == "--timeout-ms")
            timeoutMs = std::atoi(argv[++first]);
        else if (arg == "--log")
            logPath = argv[++first];
        else
            return usage();
    }
    if (first >= argc || moments.empty())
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
    Clock::time_point mappedAt;
    long owner = 0;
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
        const Clock::time_point at = Clock::now();
        owner = windowPid(display, event.xmap.window);
        if (owner == 0 || owner == pid) {
            mappedAt = at;
            mapMs = std::chrono::duration<double, std::milli>(at - start).count();
        }
    }

    std::string readings;
    for (const int ms : moments) {
        // Counted from the map itself, not from whenever this loop comes round.
        std::this_thread::sleep_until(mappedAt + std::chrono::milliseconds(ms));
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            std::fprintf(stderr, "ombrel-maptime: %s ended after mapping its window\n",
                         argv[first]);
            return 1;
        }
        const Memory memory = memoryOf(pid);
        if (memory.residentKb < 0 || memory.anonymousKb < 0) {
            std::fprintf(stderr, "ombrel-maptime: no memory figures for process %d\n", int(pid));
            stop(pid);
            return 1;
        }
        readings += " rss_kb@" + std::to_string(ms) + "=" + std::to_string(memory.residentKb) +
                    " anon_kb@" + std::to_string(ms) + "=" + std::to_string(memory.anonymousKb);
    }
    stop(pid);
    XCloseDisplay(display);
    std::printf("map_ms=%.1f pid=%d window_pid=%ld%s\n", mapMs, int(pid), owner, readings.c_str());
    return 0;
}
