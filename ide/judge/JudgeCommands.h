#pragma once

#include "judge/TestsWindow.h"

#include <functional>
#include <optional>

class CommandMap;
struct CommandContext;

// "Проверить на тестах": saves the program, opens the tests window and checks the program on
// the tests beside it.
namespace JudgeCommands {

// What the tests window learns from an open task from the teacher; empty when none is wired.
struct TaskLink {
    std::function<std::optional<TestsWindow::Task>()> task;
    std::function<void(const TestsWindow&)> saveReport;
    std::function<void()> changeName; // the pupil's name the reports give
    // Puts the tests window under the editor as a panel; unset: it is always a window.
    std::function<void(QWidget*)> placeUnder;
};

void bind(CommandMap& commands, CommandContext& context, TaskLink link = {});

// Saves the open program and runs it on tests in the tests window; once the run ends, writes
// each answer it gave where the test has none and calls done with how many it wrote. Nothing
// runs, and done is not called, when the save did not happen.
void answerTests(CommandMap& commands, CommandContext& context, const TaskLink& link,
                 const QList<TestCase>& tests, std::function<void(int written)> done);

// The tests window when it has been made, else nullptr.
TestsWindow* existingWindow(CommandContext& context);

} // namespace JudgeCommands
