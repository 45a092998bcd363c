#pragma once

// Every text of the template window, exactly as the pupil sees it.
namespace TemplateTexts {
inline constexpr char kCaption[] = "Шаблоны проектов";
inline constexpr char kFilter[] = "Фильтр:  ";
inline constexpr char kUse[] = "Использовать";
inline constexpr char kCopy[] = "Копировать";
// Names a screen reader says for the controls that show no caption of their own.
inline constexpr char kFilterName[] = "Фильтр";
inline constexpr char kTitlesName[] = "Проекты";
inline constexpr char kPreviewName[] = "Текст проекта";
} // namespace TemplateTexts
