#include "classroom/ClassCheckLine.h"

#include "app/CommandError.h"
#include "app/Environment.h"
#include "app/JdkTool.h"
#include "app/TextFiles.h"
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
#include <algorithm>
#include <iterator>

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

// What the command line asks for besides the two folders.
struct Options {
    QStringList folders;
    QString csv, html;         // where to write итоги.csv and итоги.html; '' for none
    QString similar;           // where to write the similar pairs; '' for none
    bool trustChecker = false; // run a task's checker even where no sandbox can cage it
};

// The options: each sets a flag, or takes the next argument as the file it names. An option
// more is a line more here.
struct Option {
    const char* name;
    QString Options::*file;
    bool Options::*flag;
};
constexpr Option kOptions[] = {
    {"--csv", &Options::csv, nullptr},
    {"--html", &Options::html, nullptr},
    {ClassroomTexts::kSimilarOption, &Options::similar, nullptr},
    {kTrustChecker, nullptr, &Options::trustChecker},
};

// The options and folders in any order; '' when they are right, else what is wrong.
QString parse(const QStringList& arguments, Options& options) {
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (!argument.startsWith(QLatin1String("--"))) {
            options.folders << argument;
            continue;
        }
        const auto option =
            std::find_if(std::begin(kOptions), std::end(kOptions), [&argument](const Option& o) {
                return argument == QLatin1String(o.name);
            });
        if (option == std::end(kOptions))
            return text(ClassroomTexts::kUnknownOption).arg(argument);
        if (option->flag) {
            options.*(option->flag) = true;
            continue;
        }
        if (++i == arguments.size() || arguments[i].isEmpty())
            return text(ClassroomTexts::kOptionNeedsFile).arg(argument);
        options.*(option->file) = arguments[i];
    }
    if (options.folders.size() != 2)
        return text(ClassroomTexts::kUsage);
    for (const QString& folder : std::as_const(options.folders))
        if (!QFileInfo(folder).isDir() &&
            !(folder == options.folders[0] && QFileInfo(folder).isFile()))
            return text(ClassroomTexts::kNoFolder).arg(folder); // a task may come as a .zip
    // Known before the check, not after it.
    for (const QString& file : {options.csv, options.html, options.similar})
        if (!file.isEmpty() && !QFileInfo(QFileInfo(file).absolutePath()).isDir())
            return text(ClassroomTexts::kNoFolder).arg(QFileInfo(file).absolutePath());
    return {};
}
} // namespace

int Run(const QStringList& arguments, const Environment& env, std::FILE* out, std::FILE* err) {
    Options options;
    if (const QString problem = parse(arguments, options); !problem.isEmpty())
        return wrong(err, problem);
    // A problem package (a folder or its .zip) is made into a task first.
    QString task;
    try {
        QStringList notes;
        task = PackageTasks::Resolve(options.folders[0], PackageTasks::ToolsOf(env), &notes);
        for (const QString& note : std::as_const(notes))
            say(err, note);
    } catch (const CommandError& error) {
        return wrong(err, error.text());
    }
    const QString work = QFileInfo(options.folders[1]).absoluteFilePath();
    if (task.isEmpty())
        return wrong(
            err,
            text(ClassroomTexts::kNotATask).arg(QFileInfo(options.folders[0]).absoluteFilePath()));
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
    if (CheckerUncaged(job) && !options.trustChecker)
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
        say(err, text(ClassroomTexts::kSimilarFailed).arg(similar.failure()));
    // As in the window: a class not compared gets no column or section rather than empty ones.
    const bool compared = !similar.failedAll();
    const QByteArray csv = ClassTable::Csv(
        job, check.results(),
        compared ? SimilarTable::SimilarColumn(similar.pairs(), names, threshold) : QStringList());
    if (options.csv.isEmpty()) {
        std::fwrite(csv.constData(), 1, size_t(csv.size()), out);
        std::fflush(out);
    }
    const QByteArray html =
        options.html.isEmpty()
            ? QByteArray()
            : ClassTable::Html(job, check.results(),
                               compared
                                   ? SimilarTable::HtmlSection(similar.pairs(), names, threshold)
                                   : QString());
    for (const auto& [file, bytes] :
         {std::pair{options.csv, csv}, std::pair{options.html, html},
          std::pair{options.similar, SimilarTable::Csv(similar.pairs(), names, threshold)}}) {
        if (file.isEmpty())
            continue;
        try {
            TextFiles::writeBytes(file, bytes);
        } catch (const CommandError& error) {
            say(err, error.text());
            return 3;
        }
    }
    if (check.checkerAlwaysFailed())
        return failed(err, text(ClassroomTexts::kCheckerAlwaysFailed));
    return 0;
}

} // namespace ClassCheckLine
