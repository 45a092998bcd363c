#pragma once

// Texts of the Jar+ window that a pupil sees.
namespace PackagingTexts {
inline constexpr char kJarExtraCaption[] = "Jar+";
inline constexpr char kAddFile[] = "+ Файл";
inline constexpr char kAddFolder[] = "+ Папка";
inline constexpr char kRemove[] = "Удалить";
inline constexpr char kSave[] = "Сохранить";
inline constexpr char kClose[] = "Закрыть";
inline constexpr char kFileFilter[] = "Файлы (*.*)";
// What a screen reader says for the list, which shows no caption of its own.
inline constexpr char kListName[] = "Файлы и папки для jar архива";
} // namespace PackagingTexts
