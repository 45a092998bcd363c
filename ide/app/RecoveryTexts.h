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

// At start-up, for a copy left by an editor that ended without saving; %1 is the file's name
// and %2 the time of the copy. A text that was never saved has no name to show.
inline constexpr char kRestoreFile[] = "Найден несохранённый текст программы «%1» от %2. "
                                       "Восстановить?";
inline constexpr char kRestoreNewText[] = "Найден несохранённый текст программы от %1. "
                                          "Восстановить?";
inline constexpr char kRestoreTimeFormat[] = "dd.MM.yyyy HH:mm";
inline constexpr char kRestore[] = "Восстановить";
inline constexpr char kDelete[] = "Удалить";
} // namespace RecoveryTexts
