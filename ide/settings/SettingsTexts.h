#pragma once

// Texts of the settings window and the keyword window.
namespace SettingsTexts {
inline constexpr char kSettingsTitle[] = "Параметры";
inline constexpr char kDefaultJdk[] = "JDK по умолчанию";
inline constexpr char kChooseJdk[] = "Выбрать";
inline constexpr char kKeyColumn[] = "Параметр";
inline constexpr char kValueColumn[] = "Значение";
inline constexpr char kJdkKey[] = "JDK";
inline constexpr char kChangeJdk[] = "Изменить JDK";
inline constexpr char kSave[] = "Сохранить";
inline constexpr char kTerminalLabel[] = "Терминал: ";
inline constexpr char kClose[] = "Закрыть";
// Names a screen reader says for the controls that show no caption of their own.
inline constexpr char kGridName[] = "Папка JDK";
inline constexpr char kTerminalName[] = "Терминал";
inline constexpr char kChoicesName[] = "Список терминалов";
// The terminal choices in the order offered; the empty one lets the editor pick a terminal.
inline constexpr const char* kTerminals[] = {"",        "mate-terminal", "xterm",
                                             "konsole", "terminator",    "gnome-terminal"};
inline constexpr int kShownTerminal = 1; // shown until the pupil picks one

inline constexpr char kKeywordsTitle[] = "Список ключевых слов";
inline constexpr char kKeywordsFont[] = "Tahoma";
inline constexpr char kAdd[] = "Добавить";
inline constexpr char kSearch[] = "Поиск";
inline constexpr char kDelete[] = "Удалить";
inline constexpr char kSort[] = "Сортировка";
inline constexpr char kExit[] = "Выход";
inline constexpr char kKeywordListName[] = "Ключевые слова";
inline constexpr char kKeywordEntryName[] = "Слово";

// A settings file that cannot be written; %1 says why.
inline constexpr char kSettingsNotSaved[] =
    "Параметры не сохранены: %1. Они действуют, пока программа открыта.";
inline constexpr char kKeywordsNotSaved[] = "Список ключевых слов не сохранён: %1.";

// A value the administrator fixed for everyone (policy.ini, named by %1): shown greyed.
inline constexpr char kJdkFixed[] =
    "Папку JDK для всех задал администратор (%1), здесь её изменить нельзя.";
inline constexpr char kTerminalFixed[] =
    "Терминал для всех задал администратор (%1), здесь его изменить нельзя.";

inline constexpr char kJdkIniFile[] = "jdk.ini";
inline constexpr char kKeywordFile[] = "key_java.ini";
} // namespace SettingsTexts
