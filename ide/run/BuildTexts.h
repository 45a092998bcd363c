#pragma once

// Texts of the build and run commands that a pupil may see.
namespace BuildTexts {

// The lines that keep a finished program's window open until Enter is pressed.
inline constexpr char kStopImport[] = "import java.util.Scanner;";
inline constexpr char kStopComment[] = "    //остановка закрытия окна";
inline constexpr char kStopScanner[] = "    Scanner s = new Scanner(System.in);";
inline constexpr char kStopWait[] = "    s.nextLine();";
} // namespace BuildTexts
