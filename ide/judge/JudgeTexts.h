/*
 * Holds the Russian wording of checking as UTF-8 char arrays and no logic. JudgeCommands.cpp turns
 * an array into a QString with fromUtf8() and fills its places with arg(), which replaces the
 * lowest number left in the text. The numbers therefore bind the wording to the code that fills
 * it: a place may move within a sentence, but renumbering sends values to the wrong spots. Some
 * constants are whole sentences and others are fragments joined to them, so leading spaces, small
 * first letters and missing full stops matter. Being inline constexpr, the arrays can be included
 * by many source files without duplicate definitions.
 */
#pragma once

// Every text of checking a program on tests that a pupil may see. Written for a pupil of 12:
// what happened, and where to look.
namespace JudgeTexts {

// The verdicts.
inline constexpr char kOk[] = "OK";
inline constexpr char kWrongAnswer[] = "Неправильный ответ";
inline constexpr char kTimeLimit[] = "Превышено время";
inline constexpr char kRuntimeError[] = "Ошибка выполнения";
inline constexpr char kOutputLimit[] = "Превышен лимит вывода";
inline constexpr char kMemoryLimit[] = "Превышен лимит памяти";
inline constexpr char kCompileError[] = "Ошибка компиляции";
// Not a failure of the program. answerTests() relies on this verdict: only output of a test judged
// NoAnswer is written to an answer file.
inline constexpr char kNoAnswer[] = "Нет ответа для сравнения";
inline constexpr char kNotChecked[] = "Не проверен";
inline constexpr char kStopped[] = "Остановлен";
inline constexpr char kRunning[] = "Выполняется…";
inline constexpr char kCannotStart[] = "Не удалось запустить";
// kExplainLayout and kFormatCount repeat this wording in small letters, so change the three
// together or the pupil sees two names for one verdict.
inline constexpr char kPresentationError[] = "Неверный формат ответа";
inline constexpr char kCheckerError[] = "Ошибка проверщика";

// What a verdict means, shown under the list for the selected test.
inline constexpr char kTimeLimitDetail[] =
    "Программа работала дольше %1 с и была остановлена. Может быть, где-то цикл не кончается "
    "или программа ждёт ввода, которого нет.";
// The unit stands in the text, so the value must already be in megabytes: 64 gives "больше 64 МБ".
inline constexpr char kOutputLimitDetail[] =
    "Программа вывела больше %1 МБ и была остановлена. Может быть, вывод стоит внутри "
    "бесконечного цикла.";
inline constexpr char kMemoryLimitDetail[] =
    "Программа заняла больше памяти, чем можно (%1 МБ), и была остановлена. Может быть, массив "
    "слишком большой или объекты создаются в цикле, который не кончается.";
// After the explanation of an OutOfMemoryError.
inline constexpr char kHeapLimitNote[] = "Программе можно занять не больше %1 МБ.";
inline constexpr char kNoAnswerDetail[] =
    "Для этого теста нет файла с правильным ответом, поэтому сравнивать не с чем. Посмотрите "
    "на ответ программы сами.";
// Quotes the caption in kStop; renaming the button means changing this sentence too.
inline constexpr char kStoppedDetail[] = "Проверку остановили кнопкой «Стоп».";
// Ends with a colon because the compiler's errors are meant to follow it.
inline constexpr char kCompileErrorDetail[] =
    "Программа не скомпилировалась, поэтому тесты не запускались. Исправьте ошибки:";
// %1 is what failed to start. The hint quotes menu captions that are defined elsewhere, so it has
// to follow them when they change.
inline constexpr char kCannotStartDetail[] = "Не удалось запустить «%1». Проверьте в "
                                             "«Настройка» → «Параметры», где установлена Java.";

// The first difference of a wrong answer; %1 is the line number.
inline constexpr char kDiffWord[] = "строка %1: ожидалось «%2», получено «%3»";
inline constexpr char kDiffEndedEarly[] = "строка %1: ожидалось «%2», а ответ программы кончился";
// Here %2 is what the program printed, while in the two texts above it is what was expected.
inline constexpr char kDiffExtra[] =
    "строка %1: ответ должен был кончиться, а программа вывела ещё «%2»";
// The line number is the only place here and in the next text, since a line end has no visible
// form to quote. A second arg() would change nothing and make Qt print a warning.
inline constexpr char kDiffMissingLineEnd[] =
    "строка %1: в конце ответа не хватает перевода строки";
inline constexpr char kDiffExtraLineEnd[] = "строка %1: в конце ответа лишний перевод строки";
// After a difference of answers that look alike: %1 names the invisible characters.
inline constexpr char kDiffInvisible[] =
    " — на вид ответы одинаковые, но в них есть невидимые символы: %1";
inline constexpr char kNoBreakSpace[] = "неразрывный пробел";
inline constexpr char kZeroWidthSpace[] = "пробел нулевой ширины";
inline constexpr char kByteOrderMark[] = "метка порядка байтов (BOM)";
inline constexpr char kSoftHyphen[] = "мягкий перенос";

// How the answers were compared, said after a wrong answer.
inline constexpr char kComparisonWords[] = "по словам";
inline constexpr char kComparisonExact[] = "точное";
inline constexpr char kComparisonLines[] = "по строкам";
inline constexpr char kComparisonNumbers[] = "числа";
inline constexpr char kComparisonYesNo[] = "да/нет";
// By this rule "1 2" on one line and "1", "2" on two lines are the same answer.
inline constexpr char kExplainWords[] =
    "Ответы сравниваются по словам: пробелы, переводы строк и пустые строки между словами не "
    "важны.";
inline constexpr char kExplainExact[] =
    "Ответы сравниваются точно: важен каждый символ, каждый пробел и перевод строки.";
// Tells a layout slip from a wrong answer: "1  2" with two spaces against "1 2" has the right
// words but fails the exact comparison.
inline constexpr char kExplainLayout[] =
    "Слова и числа ответа верны, но пробелы или переводы строк не те: при точном сравнении "
    "это неверный формат ответа.";
// Only spaces at the end of a line are forgiven: "a b  " matches "a b", but "a  b" does not.
inline constexpr char kExplainLines[] =
    "Ответы сравниваются по строкам: каждая строка должна совпасть, пробелы в конце строк и "
    "пустые строки в конце ответа не важны.";
// One tolerance serves both ways. With %1 = 0.001 and a correct answer of 5000, the share allows a
// difference of 5, although the plain difference allows just 0.001.
inline constexpr char kExplainNumbers[] =
    "Ответы сравниваются как числа: каждое число может отличаться от правильного не больше чем "
    "на %1 (или на такую долю от него).";
inline constexpr char kCheckerFilesNotCopied[] =
    "файлы проверщика не удалось скопировать к его классам";
// For tolerances that differ: %1 is the plain difference and %2 the share. With 0.01 and 0.001, a
// correct 2000 may be missed by 2 through the share.
inline constexpr char kExplainNumbersApart[] =
    "Ответы сравниваются как числа: каждое число может отличаться от правильного не больше чем "
    "на %1 или на долю %2 от него.";
inline constexpr char kExplainIgnoreCase[] = "Большие и маленькие буквы не различаются.";
inline constexpr char kExplainYesNo[] =
    "Ответ — «да» или «нет»: принимаются YES, NO, ДА, НЕТ большими или маленькими буквами.";
inline constexpr char kNotANumber[] = "здесь должно быть число, например 3.14";
inline constexpr char kNumberTooFar[] = "число слишком далеко от правильного";
inline constexpr char kNotYesNo[] = "здесь должно быть YES или NO (ДА или НЕТ)";
inline constexpr char kYesRu[] = "да";
inline constexpr char kNoRu[] = "нет";

// The task's own checker program.
inline constexpr char kCheckerSaysOk[] = "Проверщик задачи принял ответ.";
inline constexpr char kCheckerSaysWrong[] = "Проверщик задачи не принял ответ.";
inline constexpr char kCheckerSaysFormat[] =
    "Проверщик задачи не смог прочитать ответ: он записан не в том виде, который просит "
    "условие.";
// %1 is a reason in brackets, so the reasons below are fragments without a capital or full stop.
// The sentence blames the task so that the pupil does not hunt for a mistake in a correct program.
inline constexpr char kCheckerBroken[] =
    "Проверщик задачи сломался (%1). Это ошибка в задаче, а не в вашей программе: скажите "
    "учителю.";
// Has a place of its own, to be filled before the text goes into kCheckerBroken: code 7 gives
// "сломался (код выхода 7)".
inline constexpr char kCheckerExitCode[] = "код выхода %1";
inline constexpr char kCheckerCrashed[] = "в нём случилось исключение";
inline constexpr char kCheckerKilled[] = "он работал слишком долго или занял слишком много памяти";
inline constexpr char kCheckerNotStarted[] = "его не удалось запустить";
// Unlike in kCheckerBroken, %1 is the checker's name and not a reason.
inline constexpr char kCheckerNotCompiled[] =
    "Проверщик задачи «%1» не скомпилировался. Это ошибка в задаче, а не в вашей программе: "
    "скажите учителю.";
inline constexpr char kCheckerComment[] = "Комментарий проверщика: %1";
// In the message pane, once, when the task's checker had to run without the sandbox.
inline constexpr char kCheckerUnconfined[] =
    "Проверщик задачи запускается без песочницы: bwrap не установлен или не может работать "
    "здесь, поэтому у проверщика те же права, что у вас.";

// Groups of tests and their points.
inline constexpr char kGroupLine[] = "Группа %1: пройдено %2 из %3 — %4 из %5 баллов";
// Explains a group line that looks unfair: 4 tests passed of 5 still give 0 points of 20.
inline constexpr char kGroupRule[] = "Баллы за группу даются, только если пройдены все её тесты.";
inline constexpr char kPointsLine[] = "Баллы: %1 из %2";

// The program ended with an error.
inline constexpr char kLinePrefix[] = "Строка %1: ";
// From here to kUnknownExceptionMessage the texts start with a small letter, because a reason must
// read both alone and after kLinePrefix, as in "Строка 12: деление на ноль (ArithmeticException)".
// This one serves when no exception was thrown.
inline constexpr char kExitCode[] = "программа завершилась с кодом %1 (должен быть 0)";
inline constexpr char kKilledBySignal[] = "программа аварийно остановилась";
inline constexpr char kArithmeticDivByZero[] = "деление на ноль";
// For arithmetic errors other than division by zero; %1 is Java's message, such as "integer
// overflow" from Math.addExact().
inline constexpr char kArithmetic[] = "ошибка в вычислениях: %1";
inline constexpr char kArrayIndex[] = "индекс %1 за пределами массива длины %2";
// Some Java releases put only the index in the message, so there is no length to show.
inline constexpr char kArrayIndexNoLength[] = "индекс %1 за пределами массива";
inline constexpr char kStringIndex[] = "индекс %1 за пределами строки длины %2";
inline constexpr char kStringIndexNoLength[] = "индекс %1 за пределами строки";
// The order is begin, end, length, as in Java's own message: "begin 2, end 9, length 5" gives "с 2
// по 9" and "длины 5".
inline constexpr char kSubstring[] = "кусок строки с %1 по %2 не помещается в строку длины %3";
inline constexpr char kListIndex[] = "индекс %1 за пределами списка длины %2";
// Needs a message that names the null expression; kNull is the wording without a name.
inline constexpr char kNullNamed[] = "«%1» равно null: там нет объекта, с которым можно работать";
inline constexpr char kNull[] = "обращение к null: там нет объекта, с которым можно работать";
inline constexpr char kNumberFormat[] = "строку «%1» нельзя превратить в число";
inline constexpr char kNumberFormatPlain[] = "текст нельзя превратить в число";
inline constexpr char kInputMismatch[] =
    "во входных данных не то, что программа ждала (например, слово вместо числа)";
inline constexpr char kInputMismatchNamed[] =
    "во входных данных «%1», а программа ждала другое число или слово";
// %1 is the number read and %2 the type it did not fit. 3000000000 is above the int limit of
// 2147483647 but fits in long, so the advice to use nextLong() works.
inline constexpr char kInputTooBig[] =
    "во входных данных число %1, а оно слишком большое для %2 — читайте такие числа через "
    "nextLong() и храните в переменной типа long";
// The mirror case below the int range: -3000000000 is less than -2147483648 but still fits in
// long.
inline constexpr char kInputTooSmall[] =
    "во входных данных число %1, а оно слишком маленькое для %2 — читайте такие числа через "
    "nextLong() и храните в переменной типа long";
// For numbers where nextLong() would fail as well, such as 10000000000000000000, which is above
// 9223372036854775807.
inline constexpr char kInputTooBigForLong[] =
    "во входных данных число %1, а оно не помещается даже в long — читайте его через "
    "nextBigInteger() и храните в BigInteger";
// Scanner throws NoSuchElementException at the end of input. InputMismatchException is its
// subclass, so the two must be told apart by exact name or by testing the subclass first.
inline constexpr char kNoSuchElement[] =
    "входные данные кончились, а программа хотела прочитать ещё";
// %1 is the type the object really has, %2 the type the program asked for.
inline constexpr char kClassCast[] = "объект типа «%1» нельзя превратить в «%2»";
inline constexpr char kClassCastPlain[] = "объект нельзя превратить в другой тип";
inline constexpr char kStackOverflow[] =
    "метод вызывает сам себя без конца: у рекурсии нет выхода, или она слишком глубокая";
inline constexpr char kOutOfMemory[] =
    "программе не хватило памяти: слишком большой массив или слишком много объектов";
inline constexpr char kNegativeArraySize[] = "размер массива не может быть отрицательным: %1";
inline constexpr char kFileNotFound[] = "файл не найден: %1";
// Java itself could not start the program: main is missing or declared otherwise.
inline constexpr char kMainShape[] = "главный метод пишут так: «public static void main(String[] "
                                     "args) { ... }»";
// %1 is the class, and %2 is worded to read on into kMainShape, as in the two texts below.
inline constexpr char kMainNotFound[] =
    "в классе «%1» нет метода main, с которого начинается программа — %2";
inline constexpr char kMainNotStatic[] = "метод main в классе «%1» написан без слова static — %2";
inline constexpr char kMainNotVoid[] =
    "метод main в классе «%1» должен ничего не возвращать (void) — %2";
// The likely cause is a name and not the shape of main, so this text has no place for kMainShape.
inline constexpr char kMainClassNotFound[] =
    "Java не нашла класс «%1» — проверьте, что имя класса после «public class» совпадает с "
    "именем файла";
inline constexpr char kUnknownException[] = "программа остановилась из-за исключения";
inline constexpr char kUnknownExceptionMessage[] = "программа остановилась из-за исключения: %1";

// The compiler could not be used; %1 is the compile checker's reason.
inline constexpr char kCannotCompileDetail[] = "Не удалось скомпилировать программу: %1.";

// The window.
inline constexpr char kWindowTitle[] = "Тесты";
inline constexpr char kCheck[] = "Проверить";
// Quoted word for word in kStoppedDetail.
inline constexpr char kStop[] = "Стоп";
// Quoted word for word in kNoTests.
inline constexpr char kAddTest[] = "Добавить тест";
inline constexpr char kRemoveTest[] = "Удалить тест";
inline constexpr char kExact[] = "Точное сравнение";
inline constexpr char kTimeLimitLabel[] = "Лимит времени, с:";
inline constexpr char kMemoryLimitLabel[] = "Лимит памяти, МБ:";
inline constexpr char kColumnTest[] = "Тест";
inline constexpr char kColumnVerdict[] = "Вердикт";
inline constexpr char kColumnTime[] = "Время";
inline constexpr char kInputTitle[] = "Входные данные";
inline constexpr char kExpectedTitle[] = "Ожидаемый ответ";
inline constexpr char kReceivedTitle[] = "Ответ программы";
inline constexpr char kListName[] = "Список тестов";
inline constexpr char kDetailName[] = "Подробности";
inline constexpr char kSummary[] = "Пройдено %1 из %2";
inline constexpr char kSummaryTime[] = "Пройдено %1 из %2, время %3 с";
// After it, the verdicts it does not count as passed yet are not wrong answers.
inline constexpr char kFormatCount[] = "неверный формат ответа: %1";
inline constexpr char kCheckerCount[] = "ошибка проверщика: %1";
inline constexpr char kCompiling[] = "Компиляция…";
// %1 is the test's name, %2 its position and %3 the total: "Выполняется тест 07 (3 из 12)…".
inline constexpr char kRunningTest[] = "Выполняется тест %1 (%2 из %3)…";
// %1 is the folder. The pair shown teaches the naming rule: the answer file is the input's name
// with ".a" added.
inline constexpr char kNoTests[] =
    "В папке «%1» нет тестов. Тест — это пара файлов: 01 (входные данные) и 01.a (ответ). "
    "Нажмите «Добавить тест».";
inline constexpr char kCannotCreateFolder[] = "Не удалось создать папку «%1»";
inline constexpr char kCannotRemove[] = "Не удалось удалить файл «%1»";
inline constexpr char kNoFile[] = "Сначала откройте или сохраните программу.";
inline constexpr char kSeconds[] = "%1 с";
inline constexpr char kSaveReport[] = "Сохранить отчёт";
// makeWindow() sets the hook for making answers only when the link supplies a task.
inline constexpr char kMakeAnswers[] = "Создать ответы по эталону";
inline constexpr char kPupilNameButton[] = "Имя ученика…";
// Depends on TaskLink::placeUnder; where that is unset, the tests stay in a separate window.
inline constexpr char kUnderEditor[] = "Под редактором";

// The pupil's own tests beside a task's: the teacher's tests stay as the teacher made them.
inline constexpr char kOwnTestsFolder[] = "свои тесты";
inline constexpr char kOwnTestName[] = "%1 (свой тест)";
// Goes with sealed tasks: for the program in such a task's folder, makeAnswers() also turns to the
// pupil's own tests and leaves the teacher's alone.
inline constexpr char kTaskTestKept[] =
    "Тест %1 — тест задачи, его сделал учитель: его нельзя удалить или изменить. Удалять можно "
    "только свои тесты.";

// Answers written by the teacher's own program.
inline constexpr char kAllAnswered[] = "У всех тестов уже есть ответы: записывать нечего.";
// %1 counts the tests without an answer file. The question comes before the program is saved or
// run, so declining changes nothing on disk.
inline constexpr char kAnswersQuestion[] =
    "Программа из редактора будет запущена на тестах без ответа, и её ответы запишутся в "
    "файлы.\nБудет записано файлов: %1.\nПродолжить?";
inline constexpr char kAnswersYes[] = "Записать";
inline constexpr char kAnswersNo[] = "Отмена";
// %1 is how many files were written and %2 how many tests lacked an answer when the pupil was
// asked.
inline constexpr char kAnswersWritten[] = "Записано ответов: %1 из %2.";
// Added straight after kAnswersWritten when fewer files were written than asked for, such as 3 of
// 5; the leading space keeps the two sentences apart.
inline constexpr char kAnswersNotWritten[] =
    " Для остальных тестов программа не дала ответа: посмотрите вердикты в списке.";
// The time of a test stopped at the limit: it would have taken longer.
inline constexpr char kOverSeconds[] = "> %1 с";

} // namespace JudgeTexts
