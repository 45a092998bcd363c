#pragma once

class CommandMap;
struct CommandContext;

// "Проверить работы класса…": the teacher picks the task's folder and the class's, and the
// window "Работы класса" checks every pupil's work.
namespace ClassCommands {

void bind(CommandMap& commands, CommandContext& context);

} // namespace ClassCommands
