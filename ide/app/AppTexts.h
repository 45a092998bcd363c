#pragma once

// Texts of the start-up and file layer that a pupil may see.
namespace AppTexts {
inline constexpr char kVersion[] = "Версия: 1.9.99 ";
inline constexpr char kCannotRead[] = "Не удалось прочитать файл \"%1\": %2";
inline constexpr char kCannotEnterFolder[] = "Не удалось перейти в папку \"%1\"";
inline constexpr char kCannotWrite[] = "Не удалось записать файл \"%1\": %2";
// The user's own folders: settings, the starter's program, caches, recovery copies.
inline constexpr char kNoOwnFolder[] = "Не удалось создать свою папку \"%1\"";
inline constexpr char kNoHome[] = "Домашняя папка не задана (переменная HOME)";
inline constexpr char kWithoutOwnFolders[] =
    "%1: программа работает без кэша и без копий текста на случай сбоя.";
// How a helper process of ours ended, for "…завершился (%1)".
inline constexpr char kEndedBySignal[] = "сигнал";
inline constexpr char kEndedWithCode[] = "код %1";
} // namespace AppTexts
