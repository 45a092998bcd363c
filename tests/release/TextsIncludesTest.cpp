#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Each area's words are in its own texts header. The layer check of the build lets an area
// see whole folders below it, texts headers too, so this test reads the includes instead: it
// needs no list of headers kept up to date, and a new file is checked the day it is added.
namespace {

// "file:line: header" for every include that brings another area's words in: a texts header
// of another area, or any texts header from a plain header, which would hand its words on to
// every file that includes it. Files directly under the tree's root (main.cpp) have no area.
QStringList wordsFromElsewhere(const QString& ideDir) {
    static const QRegularExpression include(
        QStringLiteral(R"(^\s*#\s*include\s*"(([A-Za-z_]+)/\w+Texts\.h)\")"));
    QStringList found;
    const QDir root(ideDir);
    QDirIterator files(ideDir, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString relative = root.relativeFilePath(path);
        const QString area = relative.contains('/') ? relative.section('/', 0, 0) : QString();
        const bool plainHeader =
            relative.endsWith(QLatin1String(".h")) && !relative.endsWith(QLatin1String("Texts.h"));
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            found << relative + QStringLiteral(": unreadable");
            continue;
        }
        int line = 0;
        while (!file.atEnd()) {
            ++line;
            const auto match = include.match(QString::fromUtf8(file.readLine()));
            if (match.hasMatch() && (match.captured(2) != area || plainHeader))
                found << QStringLiteral("%1:%2: %3").arg(relative).arg(line).arg(match.captured(1));
        }
    }
    found.sort();
    return found;
}

TEST(TextsIncludesTest, NoAreaTakesAnotherAreasWords) {
    EXPECT_EQ(wordsFromElsewhere(QStringLiteral(OMBREL_IDE_DIR)), QStringList());
}

void write(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

TEST(TextsIncludesTest, FindsEveryWayWordsLeaveTheirArea) {
    QTemporaryDir ide;
    ASSERT_TRUE(ide.isValid());
    struct File {
        const char* path;
        const char* text;
    };
    const File tree[] = {
        // Allowed: an area's own texts, a texts header building on a plain one, a comment.
        {"low/LowTexts.h", "#pragma once\n#include \"low/Thing.h\"\n"},
        {"low/Thing.cpp", "#include \"low/Thing.h\"\n#include \"low/LowTexts.h\"\n"},
        {"high/High.cpp", "// low/LowTexts.h holds the words\n#include \"low/Thing.h\"\n"},
        // Not allowed: another area's texts, however spelt, and a plain header passing its
        // own area's texts on.
        {"high/Uses.cpp", "#include \"high/High.h\"\n#include \"low/LowTexts.h\"\n"},
        {"high/Spaced.cpp", "  #  include \"low/LowTexts.h\"\n"},
        {"low/Thing.h", "#pragma once\n#include \"low/LowTexts.h\"\n"},
        {"main.cpp", "#include \"high/HighTexts.h\"\n"},
    };
    for (const File& f : tree)
        write(ide.filePath(QString::fromUtf8(f.path)), f.text);

    EXPECT_EQ(wordsFromElsewhere(ide.path()), (QStringList{
                                                  "high/Spaced.cpp:1: low/LowTexts.h",
                                                  "high/Uses.cpp:2: low/LowTexts.h",
                                                  "low/Thing.h:2: low/LowTexts.h",
                                                  "main.cpp:1: high/HighTexts.h",
                                              }));
}

} // namespace
