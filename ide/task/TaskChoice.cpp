#include "task/TaskChoice.h"

#include "app/CommandError.h"
#include "app/Environment.h"
#include "commands/CommandContext.h"
#include "commands/CommandMap.h"
#include "commands/Dialogs.h"
#include "task/PackageOpening.h"
#include "task/PackageTask.h"
#include "task/ProblemPackage.h"
#include "task/TaskTexts.h"

#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QPlainTextEdit>

#include <memory>

namespace {

struct Choice {
    CommandMap& commands;
    CommandContext& context;
    QString chosen, notATask;
    std::function<void(const QString&)> then;
};

// Whether Resolve would make a task of a package here: the slow part, done beside the window.
bool IsPackageChoice(const QString& path) {
    const QFileInfo info(path);
    if (info.isFile())
        return info.suffix().toLower() == QLatin1String("zip");
    return info.isDir() && ProblemPackages::IsPackage(info.absoluteFilePath());
}

void settle(const std::shared_ptr<Choice>& choice, const QString& folder, bool zipAsked);

void resolve(const std::shared_ptr<Choice>& choice, const QString& what, bool zipAsked) {
    const PackageTools tools = PackageTasks::ToolsOf(choice->context.session.env);
    if (!IsPackageChoice(what)) {
        settle(choice, PackageTasks::Resolve(what, tools), zipAsked);
        return;
    }
    PackageOpening& opening = PackageOpening::Of(choice->context.window);
    if (!opening.busy())
        opening.start(what, tools, [choice, zipAsked](const QString& folder, const QString& error) {
            choice->commands.run([&] {
                if (!error.isEmpty())
                    throw CommandError(error);
                settle(choice, folder, zipAsked);
            });
        });
    choice->context.messages.appendPlainText(
        QString::fromUtf8(TaskTexts::kPackageOpening).arg(opening.what()));
}

void settle(const std::shared_ptr<Choice>& choice, const QString& folder, bool zipAsked) {
    Dialogs& dialogs = choice->context.dialogs;
    if (folder.isEmpty() && !zipAsked &&
        !QDir(choice->chosen).entryList({QStringLiteral("*.zip")}, QDir::Files).isEmpty()) {
        const QString zip =
            dialogs.chooseFile(QString::fromUtf8(TaskTexts::kZipFilter), choice->chosen);
        if (!zip.isEmpty())
            resolve(choice, zip, true);
        return;
    }
    if (folder.isEmpty())
        dialogs.message(choice->notATask.arg(QDir::toNativeSeparators(choice->chosen)));
    else
        choice->then(folder);
}

} // namespace

void ChooseTaskFolder(CommandMap& commands, CommandContext& context, const QString& chosen,
                      const QString& notATask, std::function<void(const QString&)> then) {
    resolve(std::make_shared<Choice>(Choice{commands, context, chosen, notATask, std::move(then)}),
            chosen, false);
}
