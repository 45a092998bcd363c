/*
 * Russian captions and body texts kept as inline constexpr char arrays, so several sources can
 * include the header without duplicate definitions. The arrays hold plain bytes, so code that
 * makes a QString of them has to decode them as UTF-8.
 */
#pragma once

// Texts of the about and author windows.
namespace AboutTexts {
inline constexpr char kAboutTitle[] = "О проекте Ombrel";
inline constexpr char kVersionTab[] = "Версия";
inline constexpr char kProjectTab[] = "О проекте";
inline constexpr char kParticipantsTab[] = "Участники";
inline constexpr char kAuthorTitle[] = "Автор";
// What a screen reader says for the controls that show no caption of their own.
inline constexpr char kParticipantsName[] = "Участники";
inline constexpr char kTabsName[] = "Сведения о проекте";
// One literal made of adjacent pieces: a piece that ends in mid-sentence keeps its trailing space,
// or two words would run together. A double line feed leaves a blank line between paragraphs.
inline constexpr char kProject[] =
    "Ombrel-mini — небольшой редактор для тех, кто начинает учить Java.\n\n"
    "Напишите программу в одном файле .java, скомпилируйте и запустите её в окне терминала, "
    "подайте ей данные из input.txt, соберите jar-архив и положите рядом ярлык «Запуск», "
    "чтобы готовая программа открывалась двойным щелчком.\n\n"
    "Редактор работает в Linux и использует JDK, установленный в системе, "
    "или JDK из папки jdk рядом с программой.\n\n"
    "Ombrel-mini — свободная программа без каких-либо гарантий, лицензия GNU GPL версии 3 "
    "или более поздней (GPL-3.0-or-later). Её текст — в /usr/share/common-licenses/GPL-3 "
    "или в файле LICENSE рядом с программой.";
// Here a single line feed ends each entry, which keeps one group to a line.
inline constexpr char kParticipants[] =
    "Участники проекта Ombrel-mini:\n\n"
    "Команда разработчиков Ombrel-mini — редактор и программа «Запуск»\n"
    "Учителя информатики — задания, шаблоны и проверка на уроках\n"
    "Ученики — замечания и пожелания";
} // namespace AboutTexts
