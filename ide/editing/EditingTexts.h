#pragma once

// Texts of the everyday editing tools: the find and replace bar, go to line, the status bar and
// the recent files. The commands' captions are in CommandTable.cpp.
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

// The status bar under the message pane.
inline constexpr char kPosition[] = "Строка %1, столбец %2";
inline constexpr char kModified[] = "Изменён";
} // namespace EditingTexts
