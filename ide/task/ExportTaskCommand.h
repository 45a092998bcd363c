#pragma once

#include <QString>

class Dialogs;

// "Проверка" → "Сохранить задачу как пакет…" (cmd.export_task): the open task (else one the
// teacher chooses) written as a problem package in a folder named after it inside the folder
// the teacher chooses, with its .zip beside; what the package could not carry is said.
void ExportTask(Dialogs& dialogs, const QString& openTaskFolder, const QString& startFolder);
