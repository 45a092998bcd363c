#pragma once

class CommandMap;
class JavaEditor;
struct CommandContext;
struct Snippet;

// The insert menu's snippets, the sum program and the five new-program skeletons: commands
// that only change the editor text. Nothing is saved; the open file and the caption stay.
namespace SnippetCommands {
void bind(CommandMap& commands, CommandContext& context);

// Inserts the snippet below the caret as the insert menu does; the caret stays where it was.
void insertSnippet(JavaEditor& editor, const Snippet& snippet);
} // namespace SnippetCommands
