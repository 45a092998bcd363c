#pragma once

// Texts of the everyday editing tools: the find and replace bar, go to line, the status bar,
// the recent files, format and rename. The commands' captions are in CommandTable.cpp.
namespace EditingTexts {
// The find and replace bar under the editor; the screen reader names the bar and its fields.
inline constexpr char kFindBarName[] = "Поиск";
inline constexpr char kFindField[] = "Найти";
inline constexpr char kReplaceField[] = "Заменить на";
inline constexpr char kMatchCase[] = "Учитывать регистр";
inline constexpr char kWholeWord[] = "Слово целиком";
inline constexpr char kReplace[] = "Заменить";
inline constexpr char kReplaceAll[] = "Заменить все";
// %1 is the match shown, %2 how many there are.
inline constexpr char kMatchOf[] = "%1 из %2";
// The same after the search went past the end and began again, or past the start.
inline constexpr char kMatchOfFromStart[] = "%1 из %2, снова с начала";
inline constexpr char kMatchOfFromEnd[] = "%1 из %2, снова с конца";
inline constexpr char kNotFound[] = "Не найдено";
inline constexpr char kReplaced[] = "Заменено: %1";

// Go to line: the field's name, and the label before it showing the range (%1 the last line).
inline constexpr char kLineNumberField[] = "Номер строки";
inline constexpr char kLineRange[] = "Перейти к строке (1–%1):";
// Shown in the empty field; %1 is the last line.
inline constexpr char kLineRangeHint[] = "1–%1";
// Beside the field, after a key that is no digit, or Enter on 0 or an empty field.
inline constexpr char kLineRefused[] = "Нужен номер строки цифрами, от 1 до %1.";

// The status bar under the message pane.
inline constexpr char kPosition[] = "Строка %1, столбец %2";
inline constexpr char kModified[] = "Изменён";

// Format.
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

// The reference on F1.
inline constexpr char kReferenceNoName[] =
    "Справка: поставьте курсор на имя класса, метода или переменной и нажмите F1.";
inline constexpr char kReferenceUnknown[] =
    "Справка: «%1» — это имя Java не знает. Проверьте, как оно написано.";
inline constexpr char kReferenceUnavailable[] =
    "Справка сейчас недоступна: проверка ошибок не работает. %1";

} // namespace EditingTexts
