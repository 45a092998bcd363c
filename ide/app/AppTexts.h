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
// The temporary folder (TMPDIR) where programs are checked on tests cannot take a folder.
inline constexpr char kTempUnusable[] =
    "Временная папка «%1» не годится: в ней нельзя создать папку для проверки (проверьте "
    "переменную TMPDIR). Ничего не проверено.";
// The first line of the start's log (StartLog).
inline constexpr char kLogStart[] = "запуск редактора, процесс %1";
inline constexpr char kCannotSetMode[] = "Не удалось сделать исполняемым файл \"%1\": %2";
// Why a file could not be read or written, for the %2 above.
inline constexpr char kNoSpace[] = "нет места на диске";
inline constexpr char kFolderNotWritable[] = "нет прав на запись в папку";
inline constexpr char kFileNotWritable[] = "нет прав на запись в файл";
inline constexpr char kNoReadRight[] = "нет прав на чтение";
inline constexpr char kNoSuchFile[] = "такого файла нет";
inline constexpr char kReadOnlyDisk[] = "диск доступен только для чтения";
inline constexpr char kIsLink[] = "на этом месте символьная ссылка, через неё файл не пишется";
inline constexpr char kNotRegular[] = "это не обычный файл (папка, канал, устройство или сокет)";
inline constexpr char kTooLarge[] = "файл больше %1 КБ";
inline constexpr char kNoName[] = "имя файла не задано";
inline constexpr char kWrittenShort[] = "записана только часть файла";
inline constexpr char kSystemError[] = "ошибка системы (код %1)";
// A settings or word list file of which a part was passed over.
inline constexpr char kPassedOver[] =
    "В файле «%1» пропущено то, что не подходит: строки длиннее %2 знаков, не в кодировке "
    "UTF-8 или с управляющими знаками, и всё сверх %3 строк или %4 КБ.";
// How a helper process of ours ended, for "…завершился (%1)".
inline constexpr char kEndedBySignal[] = "сигнал";
inline constexpr char kEndedWithCode[] = "код %1";
} // namespace AppTexts
