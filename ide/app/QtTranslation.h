#pragma once

// Qt's own texts in Russian: its dialogs' buttons, the context menus of text fields, the key
// names in menus. Loaded when first needed rather than at start: none of them shows before
// the pupil presses a key or a mouse button or the editor opens a dialog, and the file's
// pages would otherwise stay with the editor from its first moment (some 0.2 MB).
namespace QtTranslation {

// Loads Qt's Russian texts just before the first key or mouse button press reaches any window
// of the application (the application must exist).
void LoadOnFirstInput();

// Loads them now, unless that has happened: before a dialog of Qt's is made.
void Load();

} // namespace QtTranslation
