// Starts a pupil's compiled Java program without the editor. It sits in the program's folder
// under the name "Запуск", reads the JDK folder and the main class from init.ini in its
// working folder, and runs java with its own folder as class path.
//
// Plain C++ and POSIX only, and nothing of the C++ library that is not in its headers: the
// pupil's machine needs no more than the C library to start a program.

#include "Settings.h"

#include <cerrno>
#include <cstdio>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// The folder of the running executable with one "/" after it, symbolic links resolved, so a
// link on the desktop still finds the classes beside the real file. "/" when unknown.
void AppDir(Text& dir) {
    for (;;) {
        const ssize_t n = readlink("/proc/self/exe", dir.data(), dir.capacity());
        if (n < 0) {
            dir.resize(0);
            dir.append('/');
            return;
        }
        // A target that fills the buffer may have been cut short: try again with more room.
        if (static_cast<size_t>(n) < dir.capacity()) {
            size_t end = static_cast<size_t>(n);
            while (end > 0 && dir.data()[end - 1] != '/')
                --end;
            dir.resize(end);
            if (end == 0)
                dir.append('/');
            return;
        }
        dir.grow(dir.capacity() * 2);
    }
}

} // namespace

int main() {
    Text classPath, RuntimeDir, MainClass, program, option;
    AppDir(classPath);
    ReadSettings("init.ini", RuntimeDir, MainClass);
    JavaPath(RuntimeDir, program);
    option.append("-classpath");
    char* argv[] = {program.data(), option.data(), classPath.data(), MainClass.data(), nullptr};

    // posix_spawnp searches PATH for a bare name and takes a name with a "/" as a path, and it
    // reports a failed exec to us rather than to a child that has nobody to tell.
    pid_t child = 0;
    const int error = posix_spawnp(&child, program.data(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        if (error == ENOENT || error == ENOTDIR)
            std::fprintf(stderr, "Не найдена программа \"%s\"\n", program.data());
        else // strerror would speak English
            std::fprintf(stderr, "Не удалось запустить \"%s\" (ошибка системы, код %d)\n",
                         program.data(), error);
        return 127;
    }

    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return 0;
}
