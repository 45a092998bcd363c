/*
 * Binds cmd.check_class to a chain of questions: the task's folder, the class's folder and, where
 * the task's checker would run uncaged, the teacher's consent. An empty or refused answer ends the
 * command with nothing started. The job built from the answers goes to one ClassWindow, a child of
 * the main window that later runs use again.
 */
#include "classroom/ClassCommands.h"

#include "app/Environment.h"
#include "app/JdkTool.h"
#include "check/CheckInput.h"
#include "classroom/ClassWindow.h"
#include "classroom/ClassroomTexts.h"
#include "commands/CommandContext.h"
#include "commands/CommandMap.h"
#include "commands/Dialogs.h"
#include "task/TaskChoice.h"
#include "task/TaskFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QMainWindow>

namespace ClassCommands {

namespace {
QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

void checkClass(CommandContext& c) {
    const QString chosen =
        c.dialogs.chooseFolder(c.session.editing.ActiveDir, text(ClassroomTexts::kChooseTask));
    if (chosen.isEmpty())
        return;
    const QString task =
        ChooseTaskFolder(c.dialogs, c.session.env, chosen, text(ClassroomTexts::kNotATask));
    if (task.isEmpty())
        return;
    // absolutePath() of the task is the folder that holds it: for /lessons/sum the second dialog
    // opens in /lessons.
    const QString work =
        c.dialogs.chooseFolder(QFileInfo(task).absolutePath(), text(ClassroomTexts::kChooseWork));
    if (work.isEmpty())
        return;
    // The job is built before any window is touched, so a task without tests or a folder without
    // works ends in a message and a window from an earlier run stays as it was.
    const ClassJob job = MakeClassJob(
        task, work, JdkToolPath(c.session.env, c.session.env.JavaTool), CheckerJar(c.session.env));
    if (job.tests.isEmpty()) {
        c.dialogs.message(text(ClassroomTexts::kNoTests).arg(QDir::toNativeSeparators(task)));
        return;
    }
    if (job.pupils.isEmpty()) {
        c.dialogs.message(text(ClassroomTexts::kNoWork).arg(QDir::toNativeSeparators(work)));
        return;
    }
    // Without a sandbox the task's checker would run with the teacher's own rights.
    if (CheckerUncaged(job) &&
        !c.dialogs.ask(
            text(ClassroomTexts::kCheckerUncaged).arg(QFileInfo(job.checkerSource).fileName()),
            text(ClassroomTexts::kTrustChecker), text(ClassroomTexts::kDoNotTrust)))
        return;
    auto* window = c.window.findChild<ClassWindow*>(QString(), Qt::FindDirectChildrenOnly);
    if (!window)
        window = new ClassWindow(&c.window);
    window->show();
    window->raise();
    window->check(job, QFileInfo(work).absoluteFilePath());
}
} // namespace

void bind(CommandMap& commands, CommandContext& context) {
    // The command keeps a pointer, not a copy, so the context must outlive the binding.
    CommandContext* c = &context;
    commands.bind("cmd.check_class", [c] { checkClass(*c); });
}

} // namespace ClassCommands
