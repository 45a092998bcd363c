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
};

void bind(CommandMap& commands, CommandContext& context, TaskLink link = {});

// The tests window when it has been made, else nullptr.
TestsWindow* existingWindow(CommandContext& context);

} // namespace JudgeCommands
