/*
 * Runs the export from the command line: it checks the two arguments, lets PackageExport::Write do
 * the work and turns the outcome into an exit status. Notes and refusals go to err and the success
 * line to out, so a script can tell them apart.
 */
#include "task/ExportTaskLine.h"

#include "app/CommandError.h"
#include "task/PackageExport.h"
#include "task/TaskFolder.h"
#include "task/TaskTexts.h"

#include <QDir>

namespace ExportTaskLine {

namespace {
void say(std::FILE* to, const QString& line) {
    std::fprintf(to, "%s\n", line.toUtf8().constData());
}
} // namespace

int Run(const QStringList& arguments, std::FILE* out, std::FILE* err) {
    if (arguments.size() != 2) {
        say(err, QString::fromUtf8(TaskTexts::kExportUsage));
        return 2;
    }
    if (!TaskFolders::IsTaskFolder(arguments[0])) {
        say(err,
            QString::fromUtf8(TaskTexts::kNotATask).arg(QDir::toNativeSeparators(arguments[0])));
        return 2;
    }
    try {
        const QStringList notes = PackageExport::Write(arguments[0], arguments[1]);
        for (const QString& note : notes)
            say(err, note);
        // Write works with an absolute, cleaned path, so the same is formed here: "out" given in
        // "/home" is reported as "/home/out" and "/home/out.zip".
        const QString dest = QDir::cleanPath(QDir(arguments[1]).absolutePath());
        say(out, QString::fromUtf8(TaskTexts::kExportDone)
                     .arg(QDir::toNativeSeparators(dest), QDir::toNativeSeparators(dest + ".zip")));
        return 0;
    } catch (const CommandError& error) {
        say(err, error.text());
        return 2;
    }
}

} // namespace ExportTaskLine
