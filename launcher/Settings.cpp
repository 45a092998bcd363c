#include "Settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Two lines of a folder and a class name; a file far longer is not one of ours.
constexpr size_t kMostBytes = 64 * 1024;
} // namespace

void ReadSettings(const char* name, Text& RuntimeDir, Text& MainClass) {
    // init.ini comes with the program's folder, which may come from anyone: a pipe or a device
    // under that name must neither hold the launcher nor feed it without end, so only a
    // regular file is read, opened without waiting for a writer.
    const int fd = ::open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat status;
    FILE* file =
        ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) ? ::fdopen(fd, "rb") : nullptr;
    if (!file) {
        ::close(fd);
        return;
    }
    ReadSettingsFrom(file, RuntimeDir, MainClass);
    std::fclose(file);
}

void ReadSettingsFrom(FILE* file, Text& RuntimeDir, Text& MainClass) {
    Text* lines[] = {&RuntimeDir, &MainClass};
    size_t line = 0;
    size_t read = 0;
    bool afterCr = false;
    int c;
    while (line < 2 && read++ < kMostBytes && (c = std::fgetc(file)) != EOF) {
        if (afterCr) {
            afterCr = false;
            if (c == '\n')
                continue;
        }
        if (c == '\r' || c == '\n') {
            afterCr = c == '\r';
            ++line;
        } else {
            lines[line]->append(static_cast<char>(c));
        }
    }
}

void JavaPath(const Text& RuntimeDir, Text& path) {
    if (RuntimeDir.empty()) {
        path.append("java");
        return;
    }
    path.append(RuntimeDir.data(), RuntimeDir.size());
    // Only the last byte is looked at: "jdk//" stays as it is.
    if (RuntimeDir.last() != '/')
        path.append('/');
    path.append("bin/java");
}
