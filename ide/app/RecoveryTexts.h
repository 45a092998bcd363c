#pragma once

// Texts of the questions that keep the pupil's unsaved text from being lost; their title and
// buttons are the window's dialogs' (MainWindowTexts).
namespace RecoveryTexts {
// Before modified text is thrown away; %1 is the file's name.
inline constexpr char kSaveChangesInFile[] = "Сохранить изменения в файле «%1»?";
inline constexpr char kSaveNewText[] = "Сохранить текст программы?";

// At start-up, for a copy left by an editor that ended without saving; %1 is the file's name
// and %2 the time of the copy. A text that was never saved has no name to show.
inline constexpr char kRestoreFile[] = "Найден несохранённый текст программы «%1» от %2. "
                                       "Восстановить?";
inline constexpr char kRestoreNewText[] = "Найден несохранённый текст программы от %1. "
                                          "Восстановить?";
// The same, when the file on disk was changed after the copy was made; %3 is the file's time.
inline constexpr char kRestoreFileNewerOnDisk[] =
    "Найден несохранённый текст программы «%1» от %2. Файл на диске новее копии: он изменён "
    "%3. Восстановить текст из копии?";
inline constexpr char kRestoreTimeFormat[] = "dd.MM.yyyy HH:mm";
} // namespace RecoveryTexts
