#include "classroom/ClassWork.h"

#include "classroom/ClassroomTexts.h"
#include "task/TaskFolder.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>

namespace ClassWork {

namespace {
bool isJava(const QFileInfo& file) {
    return file.isFile() && file.suffix().compare(QLatin1String("java"), Qt::CaseInsensitive) == 0;
}

QString solutionIn(const QString& folder, const QString& solutionName) {
    const QString named = folder + QLatin1Char('/') + solutionName;
    if (QFileInfo(named).isFile() && TaskFolders::StaysInside(folder, named))
        return named;
    QStringList java;
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files))
        if (isJava(file) && TaskFolders::StaysInside(folder, file.filePath()))
            java << file.filePath();
    return java.size() == 1 ? java.first() : QString();
}
} // namespace

QList<PupilWork> Find(const QString& workFolder, const QString& solutionName,
                      const QString& reportName) {
    QList<PupilWork> work;
    const QDir root(workFolder);
    for (const QFileInfo& entry :
         root.entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot)) {
        if (!TaskFolders::StaysInside(root.absolutePath(), entry.filePath()))
            continue;
        if (entry.isDir()) {
            const QString folder = entry.absoluteFilePath();
            const QString report = folder + QLatin1Char('/') + reportName;
            work.append({entry.fileName(), solutionIn(folder, solutionName),
                         QFileInfo(report).isFile() ? report : QString()});
        } else if (isJava(entry)) {
            work.append({entry.completeBaseName(), entry.absoluteFilePath(), {}});
        }
    }
    QCollator collator{QLocale(QLocale::Russian)};
    collator.setNumericMode(true);
    std::sort(work.begin(), work.end(), [&collator](const PupilWork& a, const PupilWork& b) {
        return collator.compare(a.name, b.name) < 0;
    });
    return work;
}

bool ReportResult(const QString& reportFile, int* passed, int* total) {
    QFile file(reportFile);
    if (reportFile.isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    static const QRegularExpression line(QString::fromUtf8(ClassroomTexts::kReportPassedPattern));
    const QRegularExpressionMatch found = line.match(QString::fromUtf8(file.read(4 * 1024 * 1024)));
    if (!found.hasMatch())
        return false;
    *passed = found.captured(1).toInt();
    *total = found.captured(2).toInt();
    return true;
}

} // namespace ClassWork
