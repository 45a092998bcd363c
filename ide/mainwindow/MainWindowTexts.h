#pragma once

// Texts of the main window that are not command captions (those are in CommandTable.cpp).
namespace MainWindowTexts {
// The window's caption at start, and the title of its questions.
inline constexpr char kApplicationTitle[] = "Ombrel-mini";
inline constexpr char kErrorTitle[] = "Ошибка";
// The menus of the editor's own features for learners, whose items show their hints.
inline constexpr const char* kOwnMenus[] = {"Проверка", "Отладка", "Справка"};
inline constexpr char kErrorContinue[] = "Продолжить";
inline constexpr char kErrorQuit[] = "Завершить программу";
// The buttons of the questions that keep unsaved text (RecoveryTexts holds the questions).
inline constexpr char kSave[] = "Сохранить";
inline constexpr char kDontSave[] = "Не сохранять";
inline constexpr char kCancel[] = "Отмена";
inline constexpr char kRestore[] = "Восстановить";
inline constexpr char kDelete[] = "Удалить";
// In the message pane, once, when the copy of the unsaved text cannot be written; %1 is the
// copy's folder.
inline constexpr char kCopyNotWritten[] =
    "Не удаётся записать копию несохранённого текста в папку %1: при сбое текст пропадёт. "
    "Сохраняйте программу почаще.";
// Names a screen reader says for the parts of the window that show no caption of their own.
inline constexpr char kToolbarName[] = "Панель инструментов";
inline constexpr char kEditorName[] = "Текст программы";
inline constexpr char kMessagesName[] = "Окно вывода";
// The toolbar's first two buttons share the caption "Открыть"; the first opens first.java.
inline constexpr char kStarterName[] = "Открыть учебную программу first.java";

inline constexpr char kOpenFilter[] = "Файлы Java (*.java)";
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
