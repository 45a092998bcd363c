/*
 * Runs a teacher's Java checker on one test and turns the way it ended into a verdict. The class
 * folder is filled first: the checker is compiled into it and BringFiles adds the programs that
 * come with it. Start then lays the test's files out and hands over to StartLaid, which a caller
 * with files already laid out uses directly. Judge takes the outcome of that run and writes only
 * the verdict and detail of a result whose other fields are already filled. Nothing is kept
 * between calls.
 */
#include "judge/TaskChecker.h"

#include "app/JvmLaunch.h"
#include "judge/JudgeTexts.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace TaskChecker {

namespace {
QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}
} // namespace

// The memory figure is used twice, as the run's own limit and as the Java heap cap in Arguments,
// so changing it here moves both.
ProgramRun::Limits Limits() {
    ProgramRun::Limits limits;
    limits.timeMs = 5000;
    limits.memoryMb = 256;
    limits.outputBytes = 1024 * 1024;
    return limits;
}

QStringList Arguments(const QString& classFolder, const QString& mainClass,
                      const QString& inputPath, const QString& outputPath,
                      const QString& answerPath) {
    // The JVM's options must stand before the main class, since java hands whatever follows it to
    // the program. The last three paths are the checker's own arguments, and their order (input,
    // output, answer) is the contract it reads them by.
    return JvmLaunch::CommonOptions() + QStringList{
                                            QStringLiteral("-Xmx%1m").arg(Limits().memoryMb),
                                            QStringLiteral("-XX:+UseSerialGC"),
                                            QStringLiteral("-cp"),
                                            classFolder,
                                            mainClass,
                                            inputPath,
                                            outputPath,
                                            answerPath,
                                        };
}

QString MainClass(const QString& sourceFile) {
    // Only the last suffix goes: "Check.java" gives "Check". The class declared in the source must
    // have this very name for java to find it.
    return QFileInfo(sourceFile).completeBaseName();
}

bool Start(ProgramRun& run, const QString& java, const QString& classFolder,
           const QString& sourceFile, const TestCase& test, const QByteArray& received,
           const QString& juryFolder) {
    JuryRun::Files files;
    // Lay must succeed before anything starts, so on false the run has not been touched and no
    // done signal will follow.
    if (!JuryRun::Lay(juryFolder, test, received, &files))
        return false;
    StartLaid(run, java, classFolder, sourceFile, files);
    return true;
}

QString FilesFolder(const QString& sourceFile) {
    // For "/t/Check.java" this gives "/t/Check.files".
    const QFileInfo source(sourceFile);
    return source.absolutePath() + QLatin1Char('/') + source.completeBaseName() +
           QStringLiteral(".files");
}

bool BringFiles(const QString& sourceFile, const QString& classFolder) {
    const QString from = FilesFolder(sourceFile);
    if (!QFileInfo(from).isDir())
        return true;
    const QString to = classFolder + QLatin1Char('/') + QFileInfo(from).fileName();
    // Links are skipped, not followed, so nothing from outside the folder is copied through them.
    // Only files are listed, so an empty subfolder does not appear in the copy.
    QDirIterator it(from, QDir::Files | QDir::Hidden | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo file(it.next());
        // Keeps the layout below the folder: with from "/t/Check.files", the file
        // "/t/Check.files/bin/v" leaves "/bin/v", which lands in classFolder as
        // "Check.files/bin/v".
        const QString target = to + file.absoluteFilePath().mid(from.size());
        // QFile::copy does not overwrite, so a target that already exists counts as a failure; the
        // class folder has to be a fresh one. Files copied before a failure stay there.
        if (!QDir().mkpath(QFileInfo(target).absolutePath()) ||
            !QFile::copy(file.absoluteFilePath(), target))
            return false;
    }
    return true;
}

void StartLaid(ProgramRun& run, const QString& java, const QString& classFolder,
               const QString& sourceFile, const JuryRun::Files& files) {
    JuryRun::Start(
        run, java,
        Arguments(classFolder, MainClass(sourceFile), files.input, files.output, files.answer),
        {classFolder}, files, Limits());
}

void Judge(const RunOutcome& checker, TestResult& result) {
    // Only the first line is for the pupil; trimming also drops the "\r" of a Windows line end.
    const QString comment =
        QString::fromUtf8(checker.standardError).section(QLatin1Char('\n'), 0, 0).trimmed();
    QString detail;
    // Java ends a program on an exception it did not catch with code 1, which a checker also
    // uses for a wrong answer: a checker that crashed must not fail the pupil.
    const bool crashed =
        checker.exitCode == 1 && checker.standardError.contains("Exception in thread");
    // Every ending that is not a clean 0, 1 or 2 is taken out here, so the branches below can
    // trust the exit code.
    if (!checker.started || checker.timedOut || checker.memoryExceeded || checker.outputExceeded ||
        checker.exitCode < 0 || checker.exitCode > 2 || crashed) {
        result.verdict = Verdict::CheckerError;
        // The order matters: a checker that never started has no meaningful exit code, and one
        // killed at a limit is reported as killed whatever code it left. An exit code of 3 reaches
        // the last case.
        const QString why = !checker.started ? text(JudgeTexts::kCheckerNotStarted)
                            : checker.timedOut || checker.memoryExceeded || checker.outputExceeded
                                ? text(JudgeTexts::kCheckerKilled)
                            : crashed ? text(JudgeTexts::kCheckerCrashed)
                                      : text(JudgeTexts::kCheckerExitCode).arg(checker.exitCode);
        detail = text(JudgeTexts::kCheckerBroken).arg(why);
    } else if (checker.exitCode == 0) {
        result.verdict = Verdict::Ok;
        detail = text(JudgeTexts::kCheckerSaysOk);
    } else if (checker.exitCode == 1) {
        result.verdict = Verdict::WrongAnswer;
        detail = text(JudgeTexts::kCheckerSaysWrong);
    } else {
        // Only exit code 2 is left here.
        result.verdict = Verdict::PresentationError;
        detail = text(JudgeTexts::kCheckerSaysFormat);
    }
    // Added for a broken checker too, so the teacher sees the first line of its error. The cut at
    // 500 characters keeps a talkative checker from flooding the detail.
    if (!comment.isEmpty())
        detail += QLatin1Char(' ') + text(JudgeTexts::kCheckerComment).arg(comment.left(500));
    result.detail = detail;
}

} // namespace TaskChecker
