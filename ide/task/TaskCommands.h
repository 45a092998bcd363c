#pragma once

#include "judge/JudgeCommands.h"
#include "task/TaskFolder.h"

#include <QObject>
#include <functional>
#include <optional>

class CommandMap;
class StatementPanel;
class TestsWindow;
struct CommandContext;

// Tasks from the teacher: "Открыть задачу…", "Новая задача…", the panel "Условие" with its
// check item in "Вид", and the report of a check. A file that lies in a task folder is that
// task, however it was opened: follow() looks at the open file after every command that may
// have changed it.
class TaskCommands : public QObject {
    Q_OBJECT
public:
    // mayDiscardText asks about unsaved text before the editor's text is replaced; false
    // keeps it.
    TaskCommands(CommandMap& commands, CommandContext& context, StatementPanel& panel,
                 std::function<bool()> mayDiscardText);

    // Enters the task the open file lies in, or leaves the open task when it lies in none.
    void follow();
    const std::optional<TaskFolder>& task() const { return m_task; }
    // What the tests window learns from the open task.
    JudgeCommands::TaskLink link();

    // The lines of a solution made without заготовка.java: the class named after the file and
    // main with nothing in it but a comment saying where to write, so that it compiles, reads
    // nothing and prints nothing (a skeleton that printed would fail every test). imports are
    // put first.
    static QStringList SolutionSkeleton(const QString& className, const QStringList& imports = {});
    // The заготовка.java "Новая задача…" offers from the teacher's program: its imports, its
    // class and main with the body emptied.
    static QStringList StarterFrom(const QString& source, const QString& className);

private:
    void openTask();
    void newTask();
    void enter(const TaskFolder& task);
    void leave();
    void saveReport(const TestsWindow& window);
    // After the teacher's program ran on the new task's tests: each answer in a file that the
    // program's answer differs from is kept only when the teacher says so, else the program's
    // is written. How many were written.
    int settleDisagreements();
    // The last step of "Новая задача…": the tests' hash recorded, the teacher told.
    void sealNewTask(const QString& folder, TaskSettings settings, int copied, int answered);
    // Asks for the pupil's name, starting from the one kept; false when the pupil cancels.
    bool askPupilName();
    QString limitsText() const;
    void refreshTestsWindow();

    CommandMap& m_commands;
    CommandContext& m_context;
    StatementPanel& m_panel;
    std::function<bool()> m_mayDiscardText;
    std::optional<TaskFolder> m_task;
};
