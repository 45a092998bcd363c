#pragma once

#include <QString>
#include <functional>

class CommandMap;
struct CommandContext;

// What the teacher chose as a task: a task folder, a problem package's folder, or a folder
// holding packages as .zip files, from which one is then chosen. then gets the task folder to
// use (a package made into a task in the cache); nothing happens when there is none, which
// has been said, or the choice of a .zip was cancelled.
// A task folder that is no package is handed over at once. A package is made into a task
// beside the window's thread (PackageOpening), said in the messages pane; the rest, then
// included, runs on the window's thread through commands.run, where a package that cannot
// be a task is shown as a command's error. A package chosen while another is being opened is
// left: the messages pane says again which one is.
void ChooseTaskFolder(CommandMap& commands, CommandContext& context, const QString& chosen,
                      const QString& notATask, std::function<void(const QString&)> then);
