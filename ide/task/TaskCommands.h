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

    // The first lines of a solution made without заготовка.java: the console skeleton, its
    // class named after the file, without the wait for a key at its end (in a check the
    // program's input is the test, so a wait for a key reads past its end).
    static QStringList SolutionSkeleton(const QString& className);

private:
    void openTask();
    void newTask();
    void enter(const TaskFolder& task);
    void leave();
    void saveReport(const TestsWindow& window);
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
