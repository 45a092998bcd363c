/*
 * Exports a task through dialogs: it settles the task folder, asks for the parent folder, lets
 * PackageExport::Write do the work and reports the result with its notes. Cancelling either folder
 * dialog ends the command with nothing written.
 */
#include "task/ExportTaskCommand.h"

#include "commands/Dialogs.h"
#include "task/PackageExport.h"
#include "task/TaskFolder.h"
#include "task/TaskTexts.h"

#include <QDir>
#include <QFileInfo>

namespace {
QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}
} // namespace

void ExportTask(Dialogs& dialogs, const QString& openTaskFolder, const QString& startFolder) {
    QString task = openTaskFolder;
    if (task.isEmpty()) {
        task = dialogs.chooseFolder(startFolder);
        if (task.isEmpty())
            return;
        if (!TaskFolders::IsTaskFolder(task)) {
            dialogs.message(text(TaskTexts::kNotATask).arg(QDir::toNativeSeparators(task)));
            return;
        }
    }
    const QString where =
        dialogs.chooseFolder(QFileInfo(task).absolutePath(), text(TaskTexts::kExportChooseFolder));
    if (where.isEmpty())
        return;
    // A task folder "Sum 2" exported into "/out" goes to "/out/sum-2".
    const QString dest = QDir(where).filePath(PackageExport::ShortName(task));
    // A CommandError from Write is not caught here; it passes to the caller, and no success
    // message appears.
    const QStringList notes = PackageExport::Write(task, dest);
    QString said =
        text(TaskTexts::kExportDone)
            .arg(QDir::toNativeSeparators(dest), QDir::toNativeSeparators(dest + ".zip"));
    if (!notes.isEmpty())
        said += QStringLiteral("\n\n") + text(TaskTexts::kExportNotes) + QStringLiteral("\n• ") +
                notes.join(QStringLiteral("\n• "));
    dialogs.message(said);
}
