#pragma once

// Texts of the questions that keep the pupil's unsaved text from being lost.
namespace RecoveryTexts {
inline constexpr char kQuestionTitle[] = "Ombrel-mini";

// Before modified text is thrown away; %1 is the file's name.
inline constexpr char kSaveChangesInFile[] = "Сохранить изменения в файле «%1»?";
inline constexpr char kSaveNewText[] = "Сохранить текст программы?";
inline constexpr char kSave[] = "Сохранить";
inline constexpr char kDontSave[] = "Не сохранять";
inline constexpr char kCancel[] = "Отмена";

// Before a save over a file that another program (a second editor, the pupil's own program)
// has changed since the editor loaded or saved it; %1 is the file's name.
inline constexpr char kChangedOnDisk[] = "Файл «%1» изменён другой программой. Перезаписать?";
inline constexpr char kOverwrite[] = "Перезаписать";
inline constexpr char kLoadFromDisk[] = "Загрузить с диска";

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
inline constexpr char kRestore[] = "Восстановить";
inline constexpr char kDelete[] = "Удалить";

// In the message pane, once, when the copy of the unsaved text cannot be written; %1 is the
// copy's folder.
inline constexpr char kCopyNotWritten[] =
    "Не удаётся записать копию несохранённого текста в папку %1: при сбое текст пропадёт. "
    "Сохраняйте программу почаще.";
} // namespace RecoveryTexts
