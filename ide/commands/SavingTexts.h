#pragma once

// Texts of saving the pupil's source, shared by every command that saves it.
namespace SavingTexts {
inline constexpr char kSaveFilter[] = "Файлы java (*.java)";
inline constexpr char kSaveSuffix[] = "java";
// The caption while the text is a new program that no file holds yet (after "Создать").
inline constexpr char kNewTextCaption[] = "Новая программа (ещё не сохранена) — Ombrel-mini";
} // namespace SavingTexts
