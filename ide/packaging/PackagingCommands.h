#pragma once

class CommandMap;
struct CommandContext;

// The jar and its manifests, the Jar+ window, and what a program needs to start without the
// editor (the launcher and its settings), plus the editor's own desktop entry.
namespace PackagingCommands {
void bind(CommandMap& commands, CommandContext& context);
} // namespace PackagingCommands
