#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One pupil's work in the class's folder.
struct PupilWork {
    QString name;       // the pupil: their folder's name, or their file's without ".java"
    QString sourceFile; // '' when their folder holds no solution
    QString reportFile; // their own отчёт.html; '' when there is none
    // Other entries of the class's folder that are links to this same work (a pupil's folder
    // or file standing for another's): listed once, under this name.
    QStringList sameWork;
};

// The class's folder holds one folder per pupil, named after the pupil, with the solution
// (named as the task names it, else the only .java file there) and maybe the pupil's report;
// or .java files directly, one per pupil, named after the pupil. Both may be mixed. Sorted by
// name as a Russian reader sorts; hidden entries and links that lead out are passed over.
// Entries that lead to the same work (a link to another pupil's folder or file) make one
// pupil: the entry that is no link, else the first by name, with the others in sameWork.
namespace ClassWork {

QList<PupilWork> Find(const QString& workFolder, const QString& solutionName,
                      const QString& reportName);

} // namespace ClassWork
