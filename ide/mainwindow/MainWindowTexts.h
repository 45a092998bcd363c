#pragma once

// Texts of the main window that are not command captions (those are in CommandTable.cpp).
namespace MainWindowTexts {
inline constexpr char kErrorTitle[] = "Ошибка";
inline constexpr char kErrorContinue[] = "Продолжить";
inline constexpr char kErrorQuit[] = "Завершить программу";
inline constexpr char kInputPage[] = "input";
inline constexpr char kOutputPage[] = "output";
} // namespace MainWindowTexts
