#pragma once

#include <QList>
#include <QString>

// One pupil's work in the class's folder.
struct PupilWork {
    QString name;       // the pupil: their folder's name, or their file's without ".java"
    QString sourceFile; // '' when their folder holds no solution
    QString reportFile; // their own отчёт.html; '' when there is none
};

// The class's folder holds one folder per pupil, named after the pupil, with the solution
// (named as the task names it, else the only .java file there) and maybe the pupil's report;
// or .java files directly, one per pupil, named after the pupil. Both may be mixed. Sorted by
// name as a Russian reader sorts; hidden entries and links that lead out are passed over.
namespace ClassWork {

QList<PupilWork> Find(const QString& workFolder, const QString& solutionName,
                      const QString& reportName);

// "Пройдено N из M" of a report the editor wrote: passed and total, or false when the file
// holds no such line.
bool ReportResult(const QString& reportFile, int* passed, int* total);

} // namespace ClassWork
