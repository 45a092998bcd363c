#pragma once

#include "app/Environment.h"

#include <QString>

class Dialogs;

// What the teacher chose as a task: a task folder, a problem package's folder, or a folder
// holding packages as .zip files, from which one is then chosen. The task folder to use
// (a package made into a task in the cache), or '' when there is none, which has been said.
// Throws CommandError for a package that cannot be a task.
QString ChooseTaskFolder(Dialogs& dialogs, const Environment& env, const QString& chosen,
                         const QString& notATask);
