#pragma once

// Every text of the class check that the teacher sees.
namespace ClassroomTexts {

inline constexpr char kWindowTitle[] = "Работы класса";
// The two folders the class check asks for.
inline constexpr char kChooseTask[] = "Папка задачи";
inline constexpr char kChooseWork[] = "Папка с работами класса";
inline constexpr char kNotATask[] =
    "В папке «%1» нет задачи: ни условия, ни тестов, ни задача.ini.";
inline constexpr char kNoTests[] = "У задачи в папке «%1» нет тестов: проверять не на чем.";
inline constexpr char kNoWork[] = "В папке «%1» нет работ: ни папок учеников, ни файлов .java.";
inline constexpr char kStop[] = "Остановить";
inline constexpr char kSave[] = "Сохранить итоги";
inline constexpr char kChecking[] = "Проверяется: %1";
inline constexpr char kDone[] = "Проверено работ: %1 из %2";
inline constexpr char kStopped[] = "Проверка остановлена: проверено %1 из %2";
inline constexpr char kSaved[] = "Итоги сохранены: %1 и %2";
inline constexpr char kCannotSave[] = "Не удалось записать «%1»: %2";
inline constexpr char kNoSandbox[] = "без песочницы";
inline constexpr char kNoSandboxNote[] =
    "без песочницы: bwrap не установлен или не может работать здесь, программы учеников "
    "запускались без ограничений";

// The table's columns, the CSV's header with them.
inline constexpr char kPupil[] = "Ученик";
inline constexpr char kPassed[] = "Пройдено";
inline constexpr char kPoints[] = "Баллы"; // only where the task scores groups of tests
inline constexpr char kLongest[] = "Наибольшее время, мс";
inline constexpr char kReport[] = "Отчёт ученика";
inline constexpr char kPassedOf[] = "%1 из %2";
inline constexpr char kReportDiffers[] = "не совпадает: %1";
inline constexpr char kNoReport[] = "нет отчёта";
// Why a pupil's report does not match the re-check.
inline constexpr char kReportOtherTests[] = "другие тесты";
inline constexpr char kReportOtherLimits[] = "другие лимиты";
inline constexpr char kReportOtherPassed[] = "при проверке пройдено %1 из %2";
inline constexpr char kReportOtherName[] = "отчёт на имя другого ученика: «%1»";
inline constexpr char kReportSameAs[] = "тот же отчёт, что у %1";
inline constexpr char kReportOtherSource[] = "отчёт о другом тексте программы";
inline constexpr char kSameWork[] = "одинаковые работы: %1";
// The CSV's column of what the report claims.
inline constexpr char kReportColumn[] = "Отчёт";
// Beside a pupil's name: the other names of the same work (links in the class's folder).
inline constexpr char kSameWorkNames[] = "та же работа, что у %1";
inline constexpr char kSolutionTooLarge[] = "файл решения больше 1 МБ";
// The first lines of the program's standard error in the pupil's work.
inline constexpr char kStandardError[] = "Поток ошибок программы (начало)";

// A verdict's meaning, shown over its code.
inline constexpr char kOkTip[] = "Верный ответ";
inline constexpr char kWrongTip[] = "Неверный ответ";
inline constexpr char kRuntimeTip[] = "Ошибка выполнения: программа завершилась аварийно";
inline constexpr char kTimeTip[] = "Превышен предел времени";
inline constexpr char kMemoryTip[] = "Превышен предел памяти";
inline constexpr char kCompileTip[] = "Ошибка компиляции: программа не собралась";
inline constexpr char kOutputTip[] = "Превышен предел вывода";
inline constexpr char kNotRunTip[] = "Не проверено";

inline constexpr char kNoSolution[] =
    "В папке ученика нет решения: ни «%1», ни одного файла .java.";

// The pupil's work, opened by a double click.
inline constexpr char kWorkTitle[] = "Работа: %1";
inline constexpr char kSource[] = "Программа";
inline constexpr char kFirstFailed[] = "Первый непройденный тест: %1 (%2)";
inline constexpr char kAllPassed[] = "Все тесты пройдены.";
inline constexpr char kInput[] = "Входные данные";
inline constexpr char kExpected[] = "Ожидалось";
inline constexpr char kReceived[] = "Получено";

// The command line.
inline constexpr char kUsage[] =
    "Использование: ombrel-mini --check-class ПАПКА_ЗАДАЧИ ПАПКА_РАБОТ [--csv ФАЙЛ] "
    "[--html ФАЙЛ]";
inline constexpr char kUnknownOption[] = "Неизвестный параметр «%1».";
inline constexpr char kOptionNeedsFile[] = "После «%1» нужно имя файла.";
inline constexpr char kNoFolder[] = "Нет папки «%1».";

} // namespace ClassroomTexts
