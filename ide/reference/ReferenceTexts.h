/*
 * Holds the reference's visible wording as char arrays, which the book and the panel decode with
 * QString::fromUtf8.
 */
#pragma once

// The words of the Russian reference's pages and panel.
namespace ReferenceTexts {
inline constexpr char kPanelTitle[] = "Справка";
inline constexpr char kClose[] = "Закрыть справку";
inline constexpr char kCloseMark[] = "✕";
// ReferenceBook adds the colon after this and the next three titles.
inline constexpr char kParams[] = "Параметры";
inline constexpr char kReturns[] = "Возвращает";
inline constexpr char kThrows[] = "Может выбросить";
inline constexpr char kExample[] = "Пример";
// pageHtml adds the full stop.
inline constexpr char kNoText[] = "описания на русском пока нет";
inline constexpr char kClassOf[] = "Класс %1";
inline constexpr char kLocal[] = "Это переменная вашей программы.";
inline constexpr char kWelcome[] =
    "Поставьте курсор на имя в программе (например, на nextInt или println) и нажмите F1: "
    "здесь появится его описание.";
} // namespace ReferenceTexts
