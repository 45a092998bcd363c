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

// "Создать ярлык для запуска" in a system install, where the package's menu entry is there.
inline constexpr char kAlreadyInMenu[] =
    "Ombrel-mini уже есть в меню программ (разделы «Разработка» и «Образование»). "
    "Положить значок для запуска на рабочий стол?";
inline constexpr char kPutIcon[] = "Положить значок";
inline constexpr char kNoIcon[] = "Не нужно";
inline constexpr char kIconPut[] = "Значок Ombrel-mini положен на рабочий стол: %1";
inline constexpr char kIconThere[] = "Значок Ombrel-mini уже лежит на рабочем столе: %1";
// At start, for a shortcut an earlier version wrote under the package entry's name.
inline constexpr char kShadowRenamed[] =
    "Старый ярлык «%1» закрывал пункт Ombrel-mini в меню программ; он переименован в «%2».";
} // namespace PackagingTexts
