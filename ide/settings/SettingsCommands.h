#pragma once

class CommandMap;
struct CommandContext;

// The settings window (JDK folder and terminal) and the keyword window (completion entries).
namespace SettingsCommands {
void bind(CommandMap& commands, CommandContext& context);
}
