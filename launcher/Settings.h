#pragma once

// The launcher's text buffer and its reading of init.ini, apart from main() so that the fuzz
// target runs the very reader the launcher uses. Plain C++ and the C library only.

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

// The first two lines of the file, byte for byte, within its first 64 KB. A line ends at LF,
// CR LF or a lone CR. What cannot be read stays empty (so does all of a name that is not a
// regular file): java then says itself that it finds no class.
void ReadSettings(const char* name, Text& RuntimeDir, Text& MainClass);
// The same from a file already open; it stays open.
void ReadSettingsFrom(FILE* file, Text& RuntimeDir, Text& MainClass);

// The java program under RuntimeDir, or "java" from the search path when it is empty.
void JavaPath(const Text& RuntimeDir, Text& path);
