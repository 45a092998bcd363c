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
inline constexpr char kPresentationTip[] =
    "Неверный формат ответа: ответ записан не в том виде, который просит задача (пробелы, "
    "строки или форма, которую не принял её проверщик)";
inline constexpr char kCheckerTip[] =
    "Ошибка проверщика: проверщик задачи сломался на этом тесте — ошибка в задаче, не ученика";
inline constexpr char kNotRunTip[] = "Не проверено";

// The task's checker.
inline constexpr char kCheckerFilesNotCopied[] =
    "файлы проверщика не удалось скопировать к его классам";
inline constexpr char kCheckerNotCompiled[] =
    "Проверщик задачи «%1» не компилируется: %2. Это ошибка в задаче; ни одна работа не "
    "проверена.";
inline constexpr char kCheckerAlwaysFailed[] =
    "Проверщик задачи сломался на каждом тесте каждой работы (код CF): это ошибка в задаче, "
    "проверьте проверщик.";
inline constexpr char kCheckerUncaged[] =
    "bwrap не установлен или не может работать здесь, поэтому проверщик задачи «%1» пришлось "
    "бы запускать без песочницы, со всеми правами учителя. Запускать его, только если "
    "проверщик написан вами или вы ему доверяете.";
inline constexpr char kCheckerUncagedRefused[] =
    "Проверка не начата: без песочницы проверщик задачи «%1» запускается только с "
    "--trust-checker.";
inline constexpr char kTrustChecker[] = "Запустить проверщик";
inline constexpr char kDoNotTrust[] = "Не проверять";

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
    "[--html ФАЙЛ] [--similar ФАЙЛ.csv] [--trust-checker]";
inline constexpr char kUnknownOption[] = "Неизвестный параметр «%1».";
inline constexpr char kOptionNeedsFile[] = "После «%1» нужно имя файла.";
inline constexpr char kNoFolder[] = "Нет папки «%1».";

// Similar works: works whose code is one code with the names, numbers, blanks and comments
// changed or the methods reordered. They are called alike and shown side by side, never said
// to be copied: the teacher judges.
inline constexpr char kResultsTab[] = "Тесты";
inline constexpr char kSimilarTab[] = "Похожие работы";
inline constexpr char kSimilarTo[] = "Похожа на";
inline constexpr char kSimilarToValue[] = "%1 (%2 %)";
inline constexpr char kPupil1[] = "Ученик 1";
inline constexpr char kPupil2[] = "Ученик 2";
inline constexpr char kCommon[] = "Общее, %";
inline constexpr char kCommonOfBoth[] = "Общее от обеих, %";
inline constexpr char kStretches[] = "Совпадающих отрывков";
inline constexpr char kThreshold[] = "Показывать пары с общим от";
inline constexpr char kThresholdSuffix[] = " %";
inline constexpr char kSimilarNote[] =
    "Работы похожи, если в них много одинаковых отрывков кода. Имена, числа, строки, пробелы, "
    "комментарии и порядок методов при сравнении не учитываются, код заготовки задачи и "
    "импорты тоже. «Общее» — доля отпечатков кода меньшей из двух работ, которые есть и в "
    "другой. Похожесть — повод посмотреть работы рядом (двойной щелчок по паре), а не "
    "доказательство.";
inline constexpr char kSimilarWaiting[] = "Работы сравниваются…";
inline constexpr char kSimilarCount[] = "Похожих пар (общее от %1 %): %2 из %3";
inline constexpr char kSimilarNone[] = "Похожих пар (общее от %1 %) нет.";
inline constexpr char kSimilarFailed[] = "Работы не удалось сравнить: %1";
inline constexpr char kPairTitle[] = "Похожи: %1 и %2";
inline constexpr char kPairSummary[] =
    "Общее: %1 % меньшей работы, %2 % обеих. Одинаковым цветом отмечены совпадающие отрывки "
    "(%3); имена и числа в них могут быть другими.";

// The command line's file of similar pairs.
inline constexpr char kSimilarOption[] = "--similar";

} // namespace ClassroomTexts
