#pragma once

// Texts of the main window that are not command captions (those are in CommandTable.cpp).
namespace MainWindowTexts {
inline constexpr char kErrorTitle[] = "Ошибка";
inline constexpr char kErrorContinue[] = "Продолжить";
inline constexpr char kErrorQuit[] = "Завершить программу";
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
// Names a screen reader says for the parts of the window that show no caption of their own.
inline constexpr char kToolbarName[] = "Панель инструментов";
inline constexpr char kEditorName[] = "Текст программы";
inline constexpr char kMessagesName[] = "Окно вывода";
inline constexpr char kInputName[] = "Входные данные input.txt";
inline constexpr char kOutputName[] = "Выходные данные output.txt";
inline constexpr char kPagesName[] = "Данные программы";
// The toolbar's first two buttons share the caption "Открыть"; the first opens first.java.
inline constexpr char kStarterName[] = "Открыть учебную программу first.java";

// The caption while the text is a new program that no file holds yet (after "Создать").
inline constexpr char kNewTextCaption[] = "Новая программа (ещё не сохранена) — Ombrel-mini";

inline constexpr char kOpenFilter[] = "Файлы Java (*.java)";
inline constexpr char kSaveFilter[] = "Файлы java (*.java)";
inline constexpr char kSaveSuffix[] = "java";
inline constexpr char kHtmlFilter[] = "Файлы (*.html)";
inline constexpr char kHtmlSuffix[] = "html";
inline constexpr char kHtmlTitle[] = "File_export_html";
inline constexpr char kHtmlSaveFailed[] = "Ошибка при сохранении файла";

inline constexpr char kStarterFile[] = "first.java";
// The starter program written when the IDE folder has none.
inline constexpr const char* kStarterLines[] = {
    "//Шаблон ",
    "import java.util.Scanner; ",
    "public class first{",
    "   public static void main(String[] args){",
    "",
    "      //Ваш код ",
    "      System.out.println(\"Шаблон программы!\");",
    "      //Остановка закрытия окна ",
    "      Scanner s = new Scanner(System.in);",
    "      s.nextLine();",
    "   } ",
    "}",
    "",
};

inline constexpr char kCheatSheet[] = "Java-CheatSheet_Edureka1.pdf";
inline constexpr char kBrowser[] = "chromium-browser";
} // namespace MainWindowTexts
