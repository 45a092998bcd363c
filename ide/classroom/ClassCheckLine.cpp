#include "classroom/ClassCheckLine.h"

#include "app/CommandError.h"
#include "app/Environment.h"
#include "app/JdkTool.h"
#include "check/CheckInput.h"
#include "classroom/ClassCheck.h"
#include "classroom/ClassTable.h"
#include "classroom/ClassroomTexts.h"
#include "classroom/SimilarTable.h"
#include "classroom/SimilarWorks.h"
#include "task/PackageTask.h"
#include "task/TaskFolder.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QSaveFile>

namespace ClassCheckLine {

namespace {
void say(std::FILE* err, const QString& message) {
    std::fprintf(err, "%s\n", message.toUtf8().constData());
    std::fflush(err);
}
int wrong(std::FILE* err, const QString& message) {
    say(err, message);
    return 2;
}
// The teacher's side failed (the task, the machine): no verdict claims anything.
int failed(std::FILE* err, const QString& message) {
    say(err, message);
    return 3;
}
QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}
} // namespace

int Run(const QStringList& given, const Environment& env, std::FILE* out, std::FILE* err) {
    QStringList arguments = given;
    const bool trustChecker = arguments.removeAll(QLatin1String(kTrustChecker)) > 0;
    QString similarFile;
    if (arguments.size() == 4 && arguments[2] == QLatin1String(ClassroomTexts::kSimilarOption))
        similarFile = arguments[3];
    else if (arguments.size() != 2)
        return wrong(err, text(ClassroomTexts::kUsage));
    QStringList folders = arguments.mid(0, 2);
    if (!similarFile.isEmpty()) // said before the check, not after it
        folders << QFileInfo(similarFile).absolutePath();
    if (QFileInfo(arguments[0]).isFile()) // a package as a .zip
        folders.removeFirst();
    for (const QString& folder : std::as_const(folders))
        if (!QFileInfo(folder).isDir())
            return wrong(err, text(ClassroomTexts::kNoFolder).arg(folder));
    QString task;
    try {
        QStringList notes;
        task = PackageTasks::Resolve(arguments[0], PackageTasks::ToolsOf(env), &notes);
        for (const QString& note : std::as_const(notes))
            std::fprintf(err, "%s\n", note.toUtf8().constData());
    } catch (const CommandError& error) {
        return wrong(err, error.text());
    }
    const QString work = QFileInfo(arguments[1]).absoluteFilePath();
    if (task.isEmpty())
        return wrong(
            err, text(ClassroomTexts::kNotATask).arg(QFileInfo(arguments[0]).absoluteFilePath()));
    ClassJob job;
    QStringList findings;
    try {
        job = MakeClassJob(task, work, JdkToolPath(env, env.JavaTool), CheckerJar(env), &findings);
    } catch (const CommandError& error) {
        return wrong(err, error.text());
    }
    // What the window tells of задача.ini, the teacher reads here.
    for (const QString& finding : std::as_const(findings))
        say(err, finding);
    if (job.tests.isEmpty())
        return wrong(err, text(ClassroomTexts::kNoTests).arg(task));
    if (job.pupils.isEmpty())
        return wrong(err, text(ClassroomTexts::kNoWork).arg(work));
    if (CheckerUncaged(job) && !trustChecker)
        return failed(err, text(ClassroomTexts::kCheckerUncagedRefused)
                               .arg(QFileInfo(job.checkerSource).fileName()));
    ClassCheck check;
    SimilarWorks similar;
    QEventLoop loop;
    const auto quitWhenBoth = [&] {
        if (!check.isRunning() && similar.isDone())
            loop.quit();
    };
    QObject::connect(&check, &ClassCheck::finished, &loop, quitWhenBoth);
    QObject::connect(&similar, &SimilarWorks::finished, &loop, quitWhenBoth);
    check.start(job);
    CompareBeside(similar, check, job);
    if (check.isRunning() || !similar.isDone())
        loop.exec();
    if (!check.failure().isEmpty())
        return failed(err, check.failure());
    const QStringList names = PupilNames(job);
    const int threshold = Similarity::kDefaultThresholdPercent;
    if (similar.failedAll()) // the verdicts stand; only the comparing is missing
        std::fprintf(
            err, "%s\n",
            text(ClassroomTexts::kSimilarFailed).arg(similar.failure()).toUtf8().constData());
    if (!similarFile.isEmpty()) {
        const QByteArray pairs = SimilarTable::Csv(similar.pairs(), names, threshold);
        QSaveFile file(similarFile);
        if (!file.open(QIODevice::WriteOnly) || file.write(pairs) != pairs.size() || !file.commit())
            return wrong(err,
                         text(ClassroomTexts::kCannotWrite).arg(similarFile, file.errorString()));
    }
    // As in the window: a class not compared gets no column rather than an empty one.
    const QByteArray csv = ClassTable::Csv(
        job, check.results(),
        similar.failedAll() ? QStringList()
                            : SimilarTable::SimilarColumn(similar.pairs(), names, threshold));
    std::fwrite(csv.constData(), 1, size_t(csv.size()), out);
    std::fflush(out);
    if (check.checkerAlwaysFailed())
        return failed(err, text(ClassroomTexts::kCheckerAlwaysFailed));
    return 0;
}

} // namespace ClassCheckLine
