#pragma once

// Every text of the template window, exactly as the pupil sees it.
namespace TemplateTexts {
inline constexpr char kCaption[] = "Шаблоны проектов";
inline constexpr char kFilter[] = "Фильтр:  ";
inline constexpr char kUse[] = "Использовать";
inline constexpr char kCopy[] = "Копировать";
} // namespace TemplateTexts
