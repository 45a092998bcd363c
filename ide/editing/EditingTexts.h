#pragma once

// What format and rename say to the pupil.
namespace EditingTexts {

inline constexpr char kFormatRefused[] =
    "Форматировать не получилось: текст оставлен как был. Проверьте, закрыты ли все кавычки "
    "и комментарии.";

// Rename. %1 is the name under the caret, %2 the new name.
inline constexpr char kRenamePrompt[] = "Новое имя для «%1»:";
inline constexpr char kRenameNoName[] =
    "Переименовать: поставьте курсор на имя переменной, метода или класса.";
inline constexpr char kRenameKeyword[] =
    "Переименовать нельзя: «%2» — ключевое слово Java, так ничего назвать нельзя.";
inline constexpr char kRenameInvalid[] =
    "Переименовать нельзя: «%2» не годится для имени. Имя начинается с буквы и состоит из "
    "букв, цифр и знака _.";
inline constexpr char kRenameTaken[] =
    "Переименовать нельзя: имя «%2» здесь уже что-то значит. Выберите другое имя.";
inline constexpr char kRenameLibrary[] =
    "Переименовать нельзя: «%1» — имя из библиотеки Java, а не из вашей программы.";
inline constexpr char kRenameNotAttributed[] =
    "Переименовать «%1» пока нельзя: в программе есть ошибки (они в списке ошибок). "
    "Исправьте их и попробуйте снова.";
inline constexpr char kRenameFileClass[] =
    "Переименовать нельзя: класс «%1» даёт имя файлу %1.java, и имя файла должно меняться "
    "вместе с ним. Сохраните программу под новым именем («Сохранить как»), а потом "
    "переименуйте класс так же.";
inline constexpr char kRenameUnavailable[] =
    "Переименовать не получилось: проверка ошибок сейчас не работает. %1";
inline constexpr char kRenameTextChanged[] =
    "Переименование отменено: текст изменился, пока искались места имени. Попробуйте снова.";

} // namespace EditingTexts
