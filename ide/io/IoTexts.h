#pragma once

// Texts of the input/output panel and its data files.
namespace IoTexts {
inline constexpr char kInputPage[] = "input";
inline constexpr char kOutputPage[] = "output";
inline constexpr char kInputFile[] = "input.txt";
inline constexpr char kOutputFile[] = "output.txt";
// A data file too big for its page: the page shows its beginning and says so on its last line.
inline constexpr char kSizeInMegabytes[] = "%1 МБ";
inline constexpr char kCutNotice[] = "… (показаны только первые %1 из %2, остальное не загружено)";
inline constexpr char kCutSaveQuestion[] =
    "Файл %1 очень большой (%2), а на странице только его начало. Если сохранить эту "
    "страницу, в файле останется только то, что на ней видно, всё остальное пропадёт.\n\n"
    "Сохранить страницу в %1?";
inline constexpr char kCutSaveYes[] = "Сохранить и укоротить файл";
inline constexpr char kCutSaveNo[] = "Не сохранять";
// The panel's buttons show icons only; these names are what a screen reader says.
inline constexpr char kCompileButton[] = "Компилировать";
inline constexpr char kRunButton[] = "Запустить";
inline constexpr char kSaveDataButton[] = "Сохранить input.txt и output.txt";
inline constexpr char kReloadDataButton[] = "Загрузить input.txt и output.txt";
// Names a screen reader says for the panel's parts, which show no caption of their own.
inline constexpr char kInputName[] = "Входные данные input.txt";
inline constexpr char kOutputName[] = "Выходные данные output.txt";
inline constexpr char kPagesName[] = "Данные программы";
} // namespace IoTexts
