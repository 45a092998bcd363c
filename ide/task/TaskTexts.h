/*
 * Holds the Russian wording of tasks as UTF-8 arrays, with no logic of its own; code decodes them
 * with QString::fromUtf8 and fills %1, %2 and so on by number. Some entries are more than display
 * text: file names, settings keys and the report labels that TaskReport::Read searches for, so
 * rewording those changes what is found. Others are fragments made to be joined to a longer
 * sentence, which is why they begin with a small letter.
 */
#pragma once

// Every text of tasks from the teacher that a pupil or a teacher may see.
namespace TaskTexts {

// The files of a task folder.
inline constexpr char kSettingsFile[] = "задача.ini";
// This name is also written out in kNewTaskMade, so renaming the file means changing that text
// too.
inline constexpr char kStarterFile[] = "заготовка.java";
inline constexpr char kReportFile[] = "отчёт.html";
inline constexpr char kDefaultSolution[] = "Main.java";
// kNewTaskMade and kNotATask spell this name out as well.
inline constexpr char kNewStatementFile[] = "условие.md";

// The keys of задача.ini and the words of its values.
inline constexpr char kKeyTitle[] = "название";
// This key and those for title, time, memory and comparison are repeated as plain text in
// kNewSettingsLines; a key renamed here alone would no longer match the files made from that
// template.
inline constexpr char kKeySolution[] = "решение";
inline constexpr char kKeyTime[] = "время";
inline constexpr char kKeyMemory[] = "память";
inline constexpr char kKeyComparison[] = "сравнение";
// This word is also the end of kKeyRelative, so the two keys can be told apart only by comparing
// the whole key.
inline constexpr char kKeyTolerance[] = "точность";
inline constexpr char kKeyChecker[] = "проверщик";
// What problem packages may say of a comparison that ours do not by default.
inline constexpr char kKeyRelative[] = "относительная точность";
inline constexpr char kKeyCase[] = "регистр букв";
// Contains kCaseMatters as its last word, so a search for "важен" inside the value would find it
// in both; the whole value has to be compared.
inline constexpr char kCaseIgnored[] = "не важен";
inline constexpr char kCaseMatters[] = "важен";
inline constexpr char kKeyGroup[] = "группа";
// kHashLines writes this key as plain text, so the two must stay the same.
inline constexpr char kKeyTestsHash[] = "хеш тестов";
inline constexpr char kKeyInput[] = "ввод";
inline constexpr char kInputStandard[] = "стандартный"; // standard input and output
inline constexpr char kInputFile[] = "файл";            // input.txt and output.txt

// A wrong line of задача.ini: %1 is the file, %2 the line number, %3 what is wrong.
inline constexpr char kIniLine[] = "Файл «%1», строка %2: %3";
// This and the texts down to kIniNotJava fit the %3 of kIniLine: they start with a small letter
// and bring their own full stop. The result reads "Файл «задача.ini», строка 4: нет знака «=»;
// строка пропущена."
inline constexpr char kIniNoEquals[] = "нет знака «=»; строка пропущена.";
// %1 is the value as written, %2 the one used instead. The bounds 0,1 to 60 s equal the 100–60000
// ms of kTimeClamped; they are plain words here, so a changed bound has to be changed in both
// texts.
inline constexpr char kIniBadTime[] = "время «%1» — нужно число секунд от 0,1 до 60, например "
                                      "«1» или «0,5». Взято %2 с.";
// The bounds are the same 16 to 4096 MB that kMemoryClamped names for packages.
inline constexpr char kIniBadMemory[] = "память «%1» — нужно число мегабайт от 16 до 4096, "
                                        "например «256». Взято %2 МБ.";
// Lists the same five words as the comments in kNewSettingsLines; a new kind of comparison has to
// be added to both.
inline constexpr char kIniBadComparison[] =
    "сравнение «%1» — можно «по словам», «точное», «по строкам», «числа» или «да/нет». Взято "
    "«по словам».";
inline constexpr char kIniBadTolerance[] =
    "точность «%1» — нужно число от 0 до 1, например «1e-6» или «0,001». Взято 1e-6.";
// Unlike a wrong tolerance, which falls back to a fixed 1e-6, a wrong relative tolerance falls
// back to whatever the tolerance is.
inline constexpr char kIniBadRelative[] =
    "относительная точность «%1» — нужно число от 0 до 1, например «1e-6». Взята такая же, как "
    "точность.";
inline constexpr char kIniBadCase[] =
    "регистр букв «%1» — можно «важен» или «не важен». Взято «важен».";
// A checker that cannot be used does not stop the check: answers are then compared without it.
// kIniNoChecker says the same for a file that is not there.
inline constexpr char kIniBadChecker[] =
    "проверщик «%1» — нужно имя файла .java, лежащего прямо в папке задачи, например "
    "«Check.java». Ответы сравниваются без проверщика.";
inline constexpr char kIniNoChecker[] =
    "проверщик «%1» — такого файла нет в папке задачи. Ответы сравниваются без проверщика.";
// In "01-03 : 30" the tests 01 to 03 form one group worth 30 points.
inline constexpr char kIniBadGroup[] =
    "группа «%1» — нужно «первый-последний : баллы», например «01-03 : 30». Группа пропущена.";
inline constexpr char kIniBadInput[] =
    "ввод «%1» — можно «стандартный» (программа читает стандартный ввод) или «файл» (читает "
    "input.txt и пишет output.txt). Взято «стандартный».";
inline constexpr char kIniBadHash[] =
    "хеш тестов «%1» — нужно 64 шестнадцатеричные цифры SHA-256. Строка пропущена.";
// %1 is the refused name, %2 the file name taken in its place; kIniNotJava uses the same order.
inline constexpr char kIniLeavesFolder[] =
    "решение «%1» — файл должен лежать прямо в папке задачи, без «..», «/» и полного пути. "
    "Взято «%2».";
inline constexpr char kIniNotJava[] =
    "решение «%1» — имя файла должно кончаться на «.java». Взято «%2».";
// A whole sentence of its own, not a part of kIniLine, since it concerns the file and not one
// line. %2 is a size in kilobytes.
inline constexpr char kIniCut[] =
    "Файл «%1» длиннее %2 КБ: прочитано только начало, остальные строки пропущены.";
inline constexpr char kCannotReadIni[] = "Не удалось прочитать файл «%1».";
inline constexpr char kSolutionOutside[] =
    "Файл решения «%1» ведёт за пределы папки задачи, поэтому его нельзя открыть.";

// The commands and the panel.
inline constexpr char kPanelName[] = "Условие";
inline constexpr char kNoStatement[] = "В папке задачи нет условия.";
inline constexpr char kNotATask[] =
    "В папке «%1» нет задачи: в ней нет ни условия (условие.md, условие.html, statement.md, "
    "statement.html, statements/), ни файла задача.ini.";
inline constexpr char kPanelCommand[] = "Условие задачи";

// The tests window.
inline constexpr char kTaskLimits[] = "Задача «%1»: время %2 с, сравнение %3";
inline constexpr char kTaskChecker[] = "проверщик %1";
inline constexpr char kTaskTolerance[] = "точность %1";
// Memory takes %3 here and moves the comparison to %4, so the arguments for kTaskLimits do not fit
// this text.
inline constexpr char kTaskLimitsMemory[] = "Задача «%1»: время %2 с, память %3 МБ, сравнение %4";
inline constexpr char kCannotCreateFolder[] = "Не удалось создать папку «%1».";
inline constexpr char kReportSaved[] = "Отчёт записан в файл «%1».";
inline constexpr char kAskPupilName[] = "Ваши имя и фамилия для отчёта:";
// A new task.
inline constexpr char kNewTaskNeedsFile[] = "Сначала сохраните программу: задача делается из неё.";
inline constexpr char kNewTaskExists[] =
    "В папке «%1» уже есть задача (%2). Выберите пустую папку для новой задачи.";
inline constexpr char kNewTaskFileExists[] =
    "В папке «%1» уже есть другой файл «%2». Выберите пустую папку для новой задачи.";
inline constexpr char kNewTaskFolderTitle[] = "Папка для новой задачи";
inline constexpr char kNewTaskOwnFolder[] =
    "В папке «%1» лежит ваша программа. Выберите для задачи другую папку: ваше решение не "
    "должно попасть к ученикам.";
// %1 is the folder, %2 the number of tests copied and %3 the number of answers written from the
// program's output.
inline constexpr char kNewTaskMade[] =
    "Папка задачи готова: «%1». Тестов скопировано: %2, ответов записано по вашей программе: "
    "%3. Ваша программа осталась на своём месте, в папку задачи она не попала; ученик начнёт с "
    "файла заготовка.java. Напишите условие в файле условие.md.";
// A question about the test %1 and its answer file %2; kKeepFileAnswer and kWriteProgramAnswer
// word the two choices.
inline constexpr char kNewTaskAnswerDiffers[] =
    "Ваша программа на тесте «%1» отвечает не так, как записано в файле ответа «%2». Оставить "
    "ответ из файла?";
inline constexpr char kKeepFileAnswer[] = "Оставить ответ из файла";
inline constexpr char kWriteProgramAnswer[] = "Записать ответ программы";
// The body of main in a solution made for the pupil.
inline constexpr char kSolutionComment[] =
    "// Напишите решение здесь: прочитайте входные данные и выведите ответ.";
inline constexpr char kReportOutside[] =
    "Файл «%1» ведёт за пределы папки задачи, поэтому отчёт в него не записан.";
// Markdown: %1 becomes the top heading, and the sections below are left empty to be filled in.
inline constexpr char kNewStatementLines[] = "# %1\n"
                                             "\n"
                                             "Напишите здесь, что должна делать программа.\n"
                                             "\n"
                                             "## Входные данные\n"
                                             "\n"
                                             "## Выходные данные\n"
                                             "\n"
                                             "## Пример\n";
// The text of a new settings file, where lines starting with ";" are comments. %6 and %7 have no
// line break after them, so what is put there must end with its own, as kToleranceLine and
// kHashLines do; an empty string leaves no blank line.
inline constexpr char kNewSettingsLines[] =
    "; Задача для Ombrel-mini. Строки, которые начинаются с «;», — комментарии.\n"
    "название = %1\n"
    "; файл, в котором ученик пишет решение\n"
    "решение = %2\n"
    "; лимит времени на один тест, в секундах\n"
    "время = %3\n"
    "; лимит памяти, в мегабайтах\n"
    "память = %4\n"
    "; «по словам» — пробелы и переводы строк не важны, «точное» — важен каждый байт,\n"
    "; «по строкам» — важны строки, но не пробелы в их конце, «числа» — с точностью,\n"
    "; «да/нет» — YES/NO или ДА/НЕТ любыми буквами\n"
    "сравнение = %5\n"
    "%6"
    "; свой проверщик (программа на Java в папке задачи), например:\n"
    "; проверщик = Check.java\n"
    "; группы тестов: баллы группы даются, только если пройдены все её тесты, например:\n"
    "; группа = 01-03 : 30\n"
    "%7";

inline constexpr char kToleranceLine[] = "точность = %1\n";
// The hash recorded under this key is what TaskReport::Html compares with the hash of the tests as
// checked; when they differ, the report shows kReportTestsChanged.
inline constexpr char kHashLines[] =
    "; по этому хешу отчёт ученика узнаёт, что тесты задачи не изменены\n"
    "хеш тестов = %1\n";

// The report.
inline constexpr char kReportHeading[] = "Отчёт о проверке";
inline constexpr char kReportTask[] = "Задача";
inline constexpr char kReportWhen[] = "Дата и время";
inline constexpr char kReportUser[] = "Пользователь";
// Read finds the pupil's row by this exact label, and the same holds for kReportTestsHash and
// kReportLimits. After a change, reports saved with the old label lose that field when read.
inline constexpr char kReportPupil[] = "Ученик";
inline constexpr char kReportTestCount[] = "Тестов задачи";
inline constexpr char kReportTestsHash[] = "SHA-256 тестов задачи";
inline constexpr char kReportTestsChanged[] = "тесты задачи изменены";
inline constexpr char kReportFileLabel[] = "Файл решения";
inline constexpr char kReportLimits[] = "Лимиты";
inline constexpr char kReportTest[] = "Тест";
inline constexpr char kReportVerdict[] = "Вердикт";
inline constexpr char kReportTime[] = "Время";
// Read builds its pattern from this sentence, so both %1 and %2 must stay, with the number passed
// first.
inline constexpr char kReportPassed[] = "Пройдено %1 из %2";
inline constexpr char kReportSource[] = "Текст программы";
// Read expects this label followed by a colon and the hash; Html adds the colon, so it is not part
// of the text.
inline constexpr char kReportHash[] = "SHA-256 текста программы";

// Problem packages of the ICPC format opened as tasks.
inline constexpr char kPackageBadYaml[] = "Файл «%1» не удалось прочитать как YAML: %2.";
inline constexpr char kPackageInteractive[] =
    "Задачу «%1» открыть нельзя: она интерактивная — решение в ней ведёт диалог с программой "
    "жюри, а здесь решение только читает входные данные и печатает ответ.";
inline constexpr char kPackageNoValidator[] =
    "В пакете «%1» сказано, что ответы проверяет своя программа, но папки output_validator "
    "(output_validators) с ней нет.";
inline constexpr char kPackageNoTests[] =
    "В пакете «%1» нет тестов: в папках data/sample и data/secret нет файлов .in.";
// A file dialog filter in Qt's form: the part in brackets is the pattern that selects files and
// must survive any rewording.
inline constexpr char kZipFilter[] = "Пакеты задач (*.zip)";
// Has no full stop and a small first letter, so it can follow a colon. ToolProcess::Run returns
// it, with the program's name, when a tool does not start.
inline constexpr char kToolMissing[] = "не удалось запустить «%1»";
inline constexpr char kCannotMakeFolder[] = "Не удалось создать папку «%1».";
inline constexpr char kZipRefused[] = "Архив «%1» не распакован: %2";
// This and the texts down to kZipLink suit the %2 of kZipRefused, giving for example "Архив
// «a.zip» не распакован: это не архив zip или он повреждён."
inline constexpr char kZipUnreadable[] = "это не архив zip или он повреждён.";
// Both limits are spelled out in words, so the text has to follow if the limits themselves change.
inline constexpr char kZipTooLarge[] = "в нём больше 20000 файлов или больше 512 МБ данных.";
inline constexpr char kZipBadName[] =
    "имя «%1» ведёт за пределы папки (полный путь, «..» или «\\»).";
inline constexpr char kZipLink[] = "«%1» — ссылка или особый файл, а не обычный файл или папка.";
inline constexpr char kZipFailed[] = "Архив не удалось распаковать: %1";
inline constexpr char kZipPackFailed[] = "Архив пакета не удалось записать: %1";
inline constexpr char kZipNoPackage[] = "В архиве «%1» нет пакета задачи: нет файла problem.yaml.";
inline constexpr char kValidatorNotCompiled[] =
    "Программа проверки ответов из пакета не компилируется: %1";
inline constexpr char kValidatorUnknown[] =
    "В папке «%1» нет программы проверки на C++, Python или Java.";
inline constexpr char kValidatorNotStarted[] = "Программу проверки из пакета не удалось запустить.";
// Uses %d, not %1 like the other texts, so it needs printf-style formatting; QString::arg would
// leave it unfilled. In the ICPC format a validator answers 42 for accepted and 43 for wrong.
inline constexpr char kValidatorExitCode[] =
    "Программа проверки из пакета завершилась с кодом %d вместо 42 или 43.";
// The asterisks are Markdown emphasis: this note and kNoPackageStatement are meant to stand in a
// statement.
inline constexpr char kTexNote[] =
    "*Условие в пакете написано в LaTeX; оно показано как текст, без формул и вёрстки.*";
inline constexpr char kNoPackageStatement[] = "*В пакете нет условия.*";
inline constexpr char kSampleTitle[] = "Пример %1";
inline constexpr char kSampleInput[] = "Входные данные:";
inline constexpr char kSampleAnswer[] = "Ответ:";
// One of three outcomes when a package sets no time limit: no accepted Java solution, one that
// could not be run (kTimeSolutionFailed), or one that was timed (kTimeMeasured). The first two
// take 1 s.
inline constexpr char kTimeNoSolution[] =
    "Ограничение времени в пакете не задано, принятого решения на Java в нём нет: взята 1 с.";
inline constexpr char kTimeSolutionFailed[] =
    "Ограничение времени в пакете не задано, а принятое решение «%1» не удалось прогнать на "
    "тестах: взята 1 с.";
// %1 is the limit taken, %2 the solution, %3 its longest test and %4 the factor. With 0,3 s and a
// factor of 2 the product 0,6 is below the floor, so %1 is 1.
inline constexpr char kTimeMeasured[] =
    "Ограничение времени в пакете не задано: взято %1 с — самый долгий тест принятого решения "
    "«%2» (%3 с) × %4, но не меньше 1 с.";
// In milliseconds, while the settings file gives the time in seconds.
inline constexpr char kTimeClamped[] =
    "Ограничение времени пакета %1 мс вне пределов 100–60000 мс: взято %2 мс.";
inline constexpr char kMemoryClamped[] =
    "Ограничение памяти пакета %1 МБ вне пределов 16–4096 МБ: взято %2 МБ.";
inline constexpr char kFlagsLost[] =
    "Флаги проверки ответов из пакета, которые здесь не учитываются: %1.";

// A task saved as a problem package.
inline constexpr char kExportNotEmpty[] =
    "Папка «%1» уже существует и не пуста: пакет пишется в новую или пустую папку.";
inline constexpr char kExportInsideTask[] =
    "Папка «%1» лежит внутри папки задачи: пакет пишется рядом с задачей, а не в неё.";
inline constexpr char kExportNoTests[] = "В задаче «%1» нет тестов: пакет без тестов не нужен.";
// The notes from here to kExportNoStatement have a small first letter and no full stop, as items
// to go under the heading kExportNotes. An overlap arises when groups 01-03 and 03-05 share test
// 03; %2 names the one group that keeps it.
inline constexpr char kExportOverlap[] =
    "тест %1 входит в несколько групп; в пакете он только в группе «%2»";
// If a group holds tests 01, 02 and 04 but not 03, it becomes the parts 01-02 and 04, and passing
// 01-02 alone then brings its points.
inline constexpr char kExportSplitGroup[] =
    "тесты группы «%1» идут не подряд: в пакете она разбита на части, и её баллы даются только "
    "за первую часть";
inline constexpr char kExportEmptyGroup[] =
    "в группе «%1» нет ни одного теста; в пакет она не вошла";
inline constexpr char kExportNoAnswer[] = "у теста %1 нет ответа; в пакете он без файла .ans";
inline constexpr char kExportComparison[] =
    "сравнение «%1» стандартной проверкой пакета не выражается; записаны ближайшие флаги «%2»";
inline constexpr char kExportInputFile[] =
    "задача читает input.txt и пишет output.txt, а в пакете решение читает стандартный ввод и "
    "пишет в стандартный вывод";
inline constexpr char kExportHtml[] =
    "условие написано в HTML; в пакете оно записано как problem.ru.md (Markdown допускает HTML)";
inline constexpr char kExportPicture[] = "файл «%1», на который ссылается условие, лежит вне папки "
                                         "задачи или его нет; в пакет он не вошёл";
inline constexpr char kExportNoStatement[] = "в задаче нет условия; в пакете его тоже нет";
inline constexpr char kExportDone[] = "Пакет задачи записан в папку «%1» и в архив «%2».";
inline constexpr char kExportNotes[] = "Не всё из задачи вошло в пакет как есть:";
inline constexpr char kExportChooseFolder[] = "Папка, в которой сохранить пакет задачи";
inline constexpr char kExportNoTask[] =
    "Задача не открыта. Откройте её командой «Открыть задачу…» и сохраните снова.";
inline constexpr char kExportUsage[] =
    "Использование: Ombrel-mini --export-task ПАПКА_ЗАДАЧИ ПАПКА_ПАКЕТА";

} // namespace TaskTexts
