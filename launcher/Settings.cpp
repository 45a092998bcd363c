/*
 * Reads the launcher's two settings, one per line, from a named or an already open file, and
 * builds from the first the path of java to start.
 */
#include "Settings.h"

void ReadSettings(const char* name, Text& RuntimeDir, Text& MainClass) {
    FILE* file = std::fopen(name, "rb");
    if (!file)
        return;
    ReadSettingsFrom(file, RuntimeDir, MainClass);
    std::fclose(file);
}

void ReadSettingsFrom(FILE* file, Text& RuntimeDir, Text& MainClass) {
    Text* lines[] = {&RuntimeDir, &MainClass};
    size_t line = 0;
    bool afterCr = false;
    int c;
    while (line < 2 && (c = std::fgetc(file)) != EOF) {
        // After a CR, an LF belongs to the same line end: "jdk\r\nMain" gives "jdk" and "Main".
        // Without the flag the LF would end a second, empty line.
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
