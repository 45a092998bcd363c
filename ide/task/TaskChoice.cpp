/*
 * Resolves the chosen folder to a task folder and, when that gives nothing but .zip files lie in
 * it, resolves one picked from them.
 */
#include "task/TaskChoice.h"

#include "commands/Dialogs.h"
#include "task/PackageTask.h"
#include "task/TaskTexts.h"

#include <QDir>

QString ChooseTaskFolder(Dialogs& dialogs, const Environment& env, const QString& chosen,
                         const QString& notATask) {
    const PackageTools tools = PackageTasks::ToolsOf(env);
    QString folder = PackageTasks::Resolve(chosen, tools);
    if (folder.isEmpty() &&
        !QDir(chosen).entryList({QStringLiteral("*.zip")}, QDir::Files).isEmpty()) {
        const QString zip = dialogs.chooseFile(QString::fromUtf8(TaskTexts::kZipFilter), chosen);
        // Cancelling this choice ends without a message, unlike a choice that resolves to nothing.
        if (zip.isEmpty())
            return {};
        folder = PackageTasks::Resolve(zip, tools);
    }
    if (folder.isEmpty())
        dialogs.message(notATask.arg(QDir::toNativeSeparators(chosen)));
    return folder;
}
