#pragma once

#include <vector>

// Every command of the main window: its id (the objectName of its QAction), the caption of
// its main-menu item, the hint of its toolbar button, and where it appears. These are the
// texts the pupil sees, exactly, doubled and trailing blanks included.
struct CommandSpec {
    const char* id;
    const char* caption;  // main-menu caption; for button-only commands, what the action is called
    const char* hint;     // toolbar tooltip; nullptr when the command has no toolbar button
    const char* shortcut; // QKeySequence text, or nullptr; more keys after ";" (not shown)
    bool checkable = false;
    bool checked = false;
    bool bold = false; // drawn bold as the menu's default item
};

// An entry of the main menu. A title opens a submenu one level deeper than its own; "-" is a
// separator; "@snippets" stands for the snippet items of the insert menu, "@recent" for the
// submenu of recently used files, titled recentFilesTitle().
struct MenuEntry {
    int depth;
    const char* title; // submenu title, "-" or "@snippets"; nullptr for a command
    const char* id;    // the command of a plain item
};

// An entry of the editor's context menu, with its own caption; "-" as id is a separator.
struct ContextEntry {
    const char* caption;
    const char* id;
};

namespace CommandTable {
const std::vector<CommandSpec>& commands();
const std::vector<MenuEntry>& mainMenu();
const std::vector<ContextEntry>& contextMenu();
const char* recentFilesTitle();
const std::vector<const char*>& toolbar();  // ids, left to right
const std::vector<const char*>& ioPanel();  // ids: top left, top right, bottom left, bottom right
const std::vector<const char*>& snippets(); // captions of the insert menu; "-" is a separator
inline constexpr char kSnippetId[] = "cmd.insert_snippet";
} // namespace CommandTable
