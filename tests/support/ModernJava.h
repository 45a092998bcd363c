#pragma once

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <vector>

// The two JDKs that schools teach with, as installed on these machines: Debian's 17 and
// Temurin's 25. A test on a JDK that is missing is skipped with a message.
struct ModernJdk {
    const char* name; // "17", "25": also the release
    const char* home;

    int release() const { return QByteArray(name).toInt(); }
    QString tool(const char* tool) const { return QString::fromUtf8(home) + "/bin/" + tool; }
    bool installed() const { return QFileInfo(tool("javac")).isExecutable(); }
};

inline const std::vector<ModernJdk>& ModernJdks() {
    static const std::vector<ModernJdk> jdks = {
        {"17", "/usr/lib/jvm/java-17-openjdk-amd64"},
        {"25", "/usr/lib/jvm/temurin-25-jdk-amd64"},
    };
    return jdks;
}

#define SKIP_WITHOUT(jdk)                                                                          \
    if (!(jdk).installed())                                                                        \
    GTEST_SKIP() << "JDK " << (jdk).name << " is not installed at " << (jdk).home

// The programs a teacher shows with newer Java, each Main.java in a folder of
// tests/fixtures/modern with, in broken/, the same program with one typical mistake.
struct ModernProgram {
    const char* name;  // its folder
    int release;       // the first Java that compiles and starts it as it is
    QByteArray input;  // what the pupil types
    QByteArray output; // what it then prints
};

inline const std::vector<ModernProgram>& ModernPrograms() {
    static const std::vector<ModernProgram> programs = {
        {"compact", 25, "Оля\n", "Привет, Оля\n"},
        {"instance-main", 25, "Оля\n", "Привет, Оля\n"},
        {"records", 17, "3 4\n", "Сумма: 7\n"},
        {"sealed-switch", 21, "4\n", "Площадь: 16.0\n"},
        {"text-blocks", 17, "Оля\n", "Привет,\nОля!\n"},
        {"var", 17, "1 2 3\n", "Сумма: 6\n"},
    };
    return programs;
}

// The source of a program, or of its broken twin.
inline QByteArray ModernSource(const ModernProgram& program, bool broken = false) {
    QFile file(QStringLiteral(OMBREL_FIXTURES_DIR "/modern/") + program.name +
               (broken ? "/broken/Main.java" : "/Main.java"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("missing fixture");
}
