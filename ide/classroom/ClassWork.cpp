#include "classroom/ClassWork.h"

#include "task/TaskFolder.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <algorithm>
#include <vector>

namespace ClassWork {

namespace {
bool isJava(const QFileInfo& file) {
    return file.isFile() && file.suffix().compare(QLatin1String("java"), Qt::CaseInsensitive) == 0;
}

// The pupil's solution in their folder; a link to another pupil's file in the class stands for
// that work, a link out of the class is passed over.
QString solutionIn(const QString& classFolder, const QString& folder, const QString& solutionName) {
    const QString named = folder + QLatin1Char('/') + solutionName;
    if (QFileInfo(named).isFile() && TaskFolders::StaysInside(classFolder, named))
        return named;
    QStringList java;
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files))
        if (isJava(file) && TaskFolders::StaysInside(classFolder, file.filePath()))
            java << file.filePath();
    return java.size() == 1 ? java.first() : QString();
}

// One entry of the class's folder: the pupil's work, and what it stands for (the solution it
// leads to, else the entry itself, links followed) so two names for one work meet.
struct Entry {
    PupilWork work;
    QString key;
    bool link = false;
};

// Entries that lead to the same work merged into the first of them: sorted with the entries
// that are no links first, that is the work's own.
QList<PupilWork> oneRowEach(const std::vector<Entry>& sorted) {
    QList<PupilWork> merged;
    QHash<QString, qsizetype> byKey;
    for (const Entry& entry : sorted) {
        const auto found = byKey.constFind(entry.key);
        if (entry.key.isEmpty() || found == byKey.constEnd()) {
            byKey.insert(entry.key, merged.size());
            merged << entry.work;
        } else {
            merged[*found].sameWork << entry.work.name;
        }
    }
    return merged;
}
} // namespace

QList<PupilWork> Find(const QString& workFolder, const QString& solutionName,
                      const QString& reportName) {
    std::vector<Entry> entries;
    const QDir root(workFolder);
    for (const QFileInfo& entry :
         root.entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot)) {
        if (!TaskFolders::StaysInside(root.absolutePath(), entry.filePath()))
            continue;
        PupilWork work;
        if (entry.isDir()) {
            const QString folder = entry.absoluteFilePath();
            const QString report = folder + QLatin1Char('/') + reportName;
            const bool hasReport =
                QFileInfo(report).isFile() && TaskFolders::StaysInside(root.absolutePath(), report);
            work.name = entry.fileName();
            work.sourceFile = solutionIn(root.absolutePath(), folder, solutionName);
            work.reportFile = hasReport ? report : QString();
        } else if (isJava(entry)) {
            work.name = entry.completeBaseName();
            work.sourceFile = entry.absoluteFilePath();
        } else {
            continue;
        }
        const QString source = QFileInfo(work.sourceFile).canonicalFilePath();
        entries.push_back({work, source.isEmpty() ? entry.canonicalFilePath() : source,
                           entry.isSymLink() || QFileInfo(work.sourceFile).isSymLink()});
    }
    QCollator collator{QLocale(QLocale::Russian)};
    collator.setNumericMode(true);
    std::sort(entries.begin(), entries.end(), [&collator](const Entry& a, const Entry& b) {
        return a.link != b.link ? b.link : collator.compare(a.work.name, b.work.name) < 0;
    });
    QList<PupilWork> work = oneRowEach(entries);
    std::sort(work.begin(), work.end(), [&collator](const PupilWork& a, const PupilWork& b) {
        return collator.compare(a.name, b.name) < 0;
    });
    return work;
}

} // namespace ClassWork
