#include "judge/TestDiscovery.h"

#include "app/FolderBounds.h"
#include "app/TextFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>

namespace TestDiscovery {

namespace {

struct Found {
    QString input, answer;
    bool inOutLayout = false;
};

// A test's file counts only when it is a regular file that stays inside the program's folder:
// a link out of it would show, and compare against, a file from anywhere.
bool isFile(const QString& programFolder, const QString& path) {
    return TextFiles::isRegularFile(path) && FolderBounds::StaysInside(programFolder, path);
}

} // namespace

QString testsFolderOf(const QString& programFolder) {
    return programFolder + QLatin1Char('/') + QLatin1String(kFolderName);
}

QList<TestCase> discover(const QString& folder) {
    static const QRegularExpression name(QStringLiteral("^(\\d+)(\\.in)?$"));
    // Keyed by number first, then by spelling, so 2 runs before 10 and "01" and "1" stay apart.
    QMap<qulonglong, QMap<QString, Found>> found;
    const QDir dir(folder);
    const QString programFolder = QFileInfo(folder).absolutePath();
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Readable, QDir::Name)) {
        const QRegularExpressionMatch m = name.match(entry);
        if (!m.hasMatch() || !isFile(programFolder, dir.filePath(entry)))
            continue;
        const QString number = m.captured(1);
        const bool inOut = m.hasCaptured(2);
        Found& test = found[number.toULongLong()][number];
        // When both layouts hold the same number, the plain one wins; it is the common one.
        if (!test.input.isEmpty() && inOut)
            continue;
        test.input = dir.filePath(entry);
        test.inOutLayout = inOut;
        const QString answer = dir.filePath(number + (inOut ? ".out" : ".a"));
        test.answer = isFile(programFolder, answer) ? answer : QString();
    }
    QList<TestCase> tests;
    for (auto byNumber = found.cbegin(); byNumber != found.cend(); ++byNumber)
        for (auto t = byNumber->cbegin(); t != byNumber->cend(); ++t)
            tests.append({t.key(), t->input, t->answer});
    return tests;
}

TestCase nextTest(const QString& folder, const QList<TestCase>& existing) {
    // Names 01, 02 and 10 give 11; 001 alone gives 002; after 99 comes 100, as padding never cuts
    // digits. An empty list gives 01 in the plain layout.
    qulonglong number = 1;
    qsizetype width = 2;
    bool inOut = false;
    for (const TestCase& test : existing) {
        number = qMax(number, test.name.toULongLong() + 1);
        width = qMax(width, test.name.size());
    }
    if (!existing.isEmpty())
        inOut = existing.last().inputPath.endsWith(QLatin1String(".in"));
    const QString name = QString::number(number).rightJustified(width, QLatin1Char('0'));
    const QDir dir(folder);
    return {name, dir.filePath(name + (inOut ? ".in" : "")),
            dir.filePath(name + (inOut ? ".out" : ".a"))};
}

QString answerPathFor(const TestCase& test) {
    if (test.inputPath.endsWith(QLatin1String(".in")))
        return test.inputPath.chopped(3) + QLatin1String(".out");
    return test.inputPath + QLatin1String(".a");
}

} // namespace TestDiscovery
