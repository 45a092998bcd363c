#pragma once

class CommandMap;
struct CommandContext;

// The template window: created here once, opened by both "Шаблоны проектов" menu entries.
namespace TemplateCommands {
void bind(CommandMap& commands, CommandContext& context);
}
