#pragma once

// Texts of the build and run commands that a pupil may see.
namespace BuildTexts {
inline constexpr char kCannotMakeExecutable[] = "Не удалось сделать исполняемым файл \"%1\"";
// The direct run after a compile that wrote no class: %1 is the class file ("Main.class").
inline constexpr char kNoClassToRun[] =
    "Программа не запущена: файла %1 нет — компиляция не удалась или ещё не запускалась. "
    "Исправьте ошибки, которые показал javac, и нажмите «Компилировать».";

inline constexpr char kProgramNotFound[] = "Не найдена программа \"%1\"";
inline constexpr char kCannotStart[] = "Не удалось запустить \"%1\"";
inline constexpr char kNoTerminal[] =
    "Не найдена программа терминала: укажите её в окне «Параметры».";
// The io panel's compile button while the compile runs.
inline constexpr char kStopCompile[] = "Остановить";

// The lines that keep a finished program's window open until Enter is pressed.
inline constexpr char kStopImport[] = "import java.util.Scanner;";
inline constexpr char kStopComment[] = "    //остановка закрытия окна";
inline constexpr char kStopScanner[] = "    Scanner s = new Scanner(System.in);";
inline constexpr char kStopWait[] = "    s.nextLine();";
} // namespace BuildTexts
