#pragma once

#include <QString>

// The pupil's own choices about editing, kept for the user between sessions.
namespace EditingSettings {

// The file that holds them: an ini file in the user's config folder.
QString File();

bool AutoClose(); // false until the pupil switches it on
void SetAutoClose(bool on);

// "Подсказывать имена при наборе": three letters of a name open the names in scope.
bool NamesWhileTyping(); // false until the pupil switches it on
void SetNamesWhileTyping(bool on);

} // namespace EditingSettings
