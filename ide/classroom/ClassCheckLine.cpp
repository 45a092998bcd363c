#include "classroom/ClassCheckLine.h"

#include "app/CommandError.h"
#include "app/Environment.h"
#include "app/JdkTool.h"
#include "app/TextFiles.h"
#include "check/CheckInput.h"
#include "classroom/ClassCheck.h"
#include "classroom/ClassTable.h"
#include "classroom/ClassroomTexts.h"
#include "task/TaskFolder.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <algorithm>
#include <iterator>

namespace ClassCheckLine {

namespace {
int wrong(std::FILE* err, const QString& message) {
    std::fprintf(err, "%s\n", message.toUtf8().constData());
    return 2;
}
QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// What the command line asks for besides the two folders.
struct Options {
    QStringList folders;
    QString csv, html; // where to write итоги.csv and итоги.html; '' for none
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
        if (!QFileInfo(folder).isDir())
            return text(ClassroomTexts::kNoFolder).arg(folder);
    // Known before the check, not after it.
    for (const QString& file : {options.csv, options.html})
        if (!file.isEmpty() && !QFileInfo(QFileInfo(file).absolutePath()).isDir())
            return text(ClassroomTexts::kNoFolder).arg(QFileInfo(file).absolutePath());
    return {};
}
} // namespace

int Run(const QStringList& arguments, const Environment& env, std::FILE* out, std::FILE* err) {
    Options options;
    if (const QString problem = parse(arguments, options); !problem.isEmpty())
        return wrong(err, problem);
    const QString task = QFileInfo(options.folders[0]).absoluteFilePath();
    const QString work = QFileInfo(options.folders[1]).absoluteFilePath();
    if (!TaskFolders::IsTaskFolder(task))
        return wrong(err, text(ClassroomTexts::kNotATask).arg(task));
    ClassJob job;
    try {
        job = MakeClassJob(task, work, JdkToolPath(env, env.JavaTool), CheckerJar(env));
    } catch (const CommandError& error) {
        return wrong(err, error.text());
    }
    if (job.tests.isEmpty())
        return wrong(err, text(ClassroomTexts::kNoTests).arg(task));
    if (job.pupils.isEmpty())
        return wrong(err, text(ClassroomTexts::kNoWork).arg(work));
    ClassCheck check;
    QEventLoop loop;
    QObject::connect(&check, &ClassCheck::finished, &loop, &QEventLoop::quit);
    check.start(job);
    if (check.isRunning())
        loop.exec();
    const QByteArray csv = ClassTable::Csv(job, check.results());
    if (options.csv.isEmpty()) {
        std::fwrite(csv.constData(), 1, size_t(csv.size()), out);
        std::fflush(out);
    }
    for (const auto& [file, bytes] :
         {std::pair{options.csv, csv},
          std::pair{options.html, ClassTable::Html(job, check.results())}}) {
        if (file.isEmpty())
            continue;
        try {
            TextFiles::writeBytes(file, bytes);
        } catch (const CommandError& error) {
            std::fprintf(err, "%s\n", error.text().toUtf8().constData());
            return 3;
        }
    }
    return 0;
}

} // namespace ClassCheckLine
