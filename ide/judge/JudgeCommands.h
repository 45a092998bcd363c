#pragma once

class CommandMap;
struct CommandContext;

// "Проверить на тестах": saves the program, opens the tests window and checks the program on
// the tests beside it.
namespace JudgeCommands {
void bind(CommandMap& commands, CommandContext& context);
} // namespace JudgeCommands
