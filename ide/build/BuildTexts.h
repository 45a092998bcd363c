#pragma once

// Texts of the build and run commands that a pupil may see.
namespace BuildTexts {
inline constexpr char kCannotMakeExecutable[] = "Не удалось сделать исполняемым файл \"%1\"";
} // namespace BuildTexts
