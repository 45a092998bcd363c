#pragma once

// Texts of saving the pupil's source, shared by every command that saves it.
namespace SavingTexts {
inline constexpr char kSaveFilter[] = "Файлы java (*.java)";
inline constexpr char kSaveSuffix[] = "java";
// The caption while the text is a new program that no file holds yet (after "Создать").
inline constexpr char kNewTextCaption[] = "Новая программа (ещё не сохранена) — Ombrel-mini";

// Before a save over a file that another program (a second editor, the pupil's own program)
// has changed since the editor loaded or saved it; %1 is the file's name.
inline constexpr char kChangedOnDisk[] = "Файл «%1» изменён другой программой. Перезаписать?";
inline constexpr char kOverwrite[] = "Перезаписать";
inline constexpr char kLoadFromDisk[] = "Загрузить с диска";
inline constexpr char kCancel[] = "Отмена";
} // namespace SavingTexts
