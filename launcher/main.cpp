// Starts a pupil's compiled Java program without the editor. It sits in the program's folder
// under the name "Запуск", reads the JDK folder and the main class from init.ini in its
// working folder, and runs java with its own folder as class path.
//
// Plain C++ and POSIX only, and nothing of the C++ library that is not in its headers: the
// pupil's machine needs no more than the C library to start a program.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// A text of any length, always ended by a NUL so that it can be handed to the system.
class Text {
public:
    Text() { grow(64); }
    Text(const Text&) = delete;
    Text& operator=(const Text&) = delete;
    ~Text() { std::free(m_data); }

    void append(const char* bytes, size_t count) {
        if (m_size + count + 1 > m_capacity)
            grow(m_size + count + 1);
        std::memcpy(m_data + m_size, bytes, count);
        m_size += count;
        m_data[m_size] = '\0';
    }
    void append(const char* text) { append(text, std::strlen(text)); }
    void append(char c) { append(&c, 1); }
    // Takes the first size bytes of the buffer as the text; size < capacity().
    void resize(size_t size) {
        m_size = size;
        m_data[m_size] = '\0';
    }
    // Room for at least capacity bytes, the NUL included.
    void grow(size_t capacity) {
        if (capacity <= m_capacity)
            return;
        char* grown = static_cast<char*>(std::realloc(m_data, capacity));
        if (!grown) {
            std::fputs("Out of memory\n", stderr);
            std::exit(1);
        }
        m_data = grown;
        m_capacity = capacity;
        m_data[m_size] = '\0';
    }

    char* data() { return m_data; }
    const char* data() const { return m_data; }
    size_t size() const { return m_size; }
    size_t capacity() const { return m_capacity; }
    bool empty() const { return m_size == 0; }
    char last() const { return m_size ? m_data[m_size - 1] : '\0'; }

private:
    char* m_data = nullptr;
    size_t m_size = 0;
    size_t m_capacity = 0;
};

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

// The first two lines of init.ini, byte for byte. A line ends at LF, CR LF or a lone CR. What
// cannot be read stays empty: java then says itself that it finds no class.
void ReadSettings(const char* name, Text& RuntimeDir, Text& MainClass) {
    Text* lines[] = {&RuntimeDir, &MainClass};
    FILE* file = std::fopen(name, "rb");
    if (!file)
        return;
    size_t line = 0;
    bool afterCr = false;
    int c;
    while (line < 2 && (c = std::fgetc(file)) != EOF) {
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
    std::fclose(file);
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
            std::fprintf(stderr, "Executable not found: \"%s\"\n", program.data());
        else
            std::fprintf(stderr, "Failed to execute \"%s\": %s\n", program.data(),
                         std::strerror(error));
        return 127;
    }

    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return 0;
}
