#pragma once

#include "debug/StepperProtocol.h"

#include <QString>

// Every text of the step-by-step run that a pupil may see. Written for a pupil of 12: what
// happens, and what to do next.
namespace DebugTexts {

// Panels.
inline constexpr char kVariables[] = "Переменные";
inline constexpr char kCallStack[] = "Стек вызовов";
inline constexpr char kConsole[] = "Консоль";
inline constexpr char kEndOfInput[] = "Конец ввода";
// The console's input line: its name for a screen reader, and what it shows while empty.
inline constexpr char kInputName[] = "Ввод для программы";
inline constexpr char kInputHint[] = "То, что программа читает, печатайте здесь и нажимайте Enter";

// "Наблюдение": the panel, its line where expressions are added, and its check box.
inline constexpr char kWatches[] = "Наблюдение";
inline constexpr char kAddWatch[] = "Добавить выражение";
inline constexpr char kStopWhenChanged[] = "Остановиться, когда изменится";
// A row: "a[j] > a[j + 1] = true", or the expression and why it has no value.
inline constexpr char kWatchValue[] = "%1 = %2";
inline constexpr char kWatchFailed[] = "%1 — %2";
inline constexpr char kWatchNotYet[] = "%1 — значение будет при остановке";
inline constexpr char kWatchSyntax[] = "не получается прочитать это выражение";
inline constexpr char kWatchNotVisible[] = "переменная «%1» здесь не видна";
inline constexpr char kWatchDivZero[] = "деление на ноль";
inline constexpr char kWatchNull[] = "«%1» равно null";
inline constexpr char kWatchIndex[] = "индекс %1 вне массива длины %2";
inline constexpr char kWatchNoField[] = "нет поля «%1»";
inline constexpr char kWatchNoMethod[] = "нет подходящего метода «%1»";
inline constexpr char kWatchType[] = "так вычислить нельзя: не подходят типы";
inline constexpr char kWatchTimeout[] = "вызов не закончился за 1 секунду, его бросили";
inline constexpr char kWatchBusy[] = "не вычислено: программа всё ещё выполняет брошенный вызов";
inline constexpr char kWatchThrew[] = "вызов бросил исключение: %1";
inline constexpr char kWatchIsClass[] = "«%1» — это класс, а не значение";
// Watching never changes the program: what would change it is refused, and named.
inline constexpr char kWatchChanges[] =
    "«%1» может изменить программу: в наблюдении можно только читать значения";
inline constexpr char kWatchAssign[] = "в наблюдении нельзя присваивать";
inline constexpr char kWatchIncrement[] =
    "«%1» меняет переменную: в наблюдении можно только читать значения";
// In "Шаг назад", a watch added after the step shown.
inline constexpr char kWatchNotThen[] = "тогда не вычислялось";
// The value under the mouse for a name the shown frame does not have.
inline constexpr char kTipNotVisible[] = "«%1» здесь не видна";

// Rows: "a[0] = 3", "list = ArrayList, элементов: 3", "… ещё 900", "fact(n = 3), строка 5".
inline constexpr char kMoreElements[] = "… ещё %1";
inline constexpr char kElements[] = ", элементов: %1";
inline constexpr char kFrame[] = "%1, строка %2";
// The frame of the line that reads while the program waits for input.
inline constexpr char kFrameWaiting[] = "%1, строка %2 — ждёт ввода";

// The stop mark's tooltip in the margin.
inline constexpr char kStopMarkTip[] =
    "Точка остановки: при запуске по шагам программа остановится перед этой строкой. Щелчок "
    "здесь убирает её.";

// The message pane.
inline constexpr char kReadOnly[] =
    "Программа выполняется по шагам, поэтому текст сейчас менять нельзя. Чтобы снова "
    "править, нажмите «Остановить» (Ctrl+F2).";
inline constexpr char kRunning[] = "Программа работает. Чтобы увидеть, какая строка сейчас "
                                   "выполняется, нажмите «Пауза».";
// At every stop, where and why: "Остановка на строке 12: точка остановки".
inline constexpr char kStopAt[] = "Остановка на строке %1: %2";
inline constexpr char kStopOutside[] = "Остановка вне вашего кода: %1";
inline constexpr char kReasonStart[] = "начало программы";
inline constexpr char kReasonStep[] = "шаг";
inline constexpr char kReasonBreak[] = "точка остановки";
inline constexpr char kReasonCursor[] = "строка с курсором";
inline constexpr char kReasonPause[] = "пауза";
inline constexpr char kReasonException[] = "исключение — %1";
inline constexpr char kReasonWatch[] = "изменилось «%1»";
inline constexpr char kReasonWatchCap[] =
    "выражения не изменились за %1 строк, поэтому программа остановлена";
inline constexpr char kWaitingInput[] =
    "Программа ждёт ввода: напишите строку в «Консоль» и нажмите Enter";
// "Шаг назад": a stop of the past shown.
inline constexpr char kPast[] = "Просмотр прошлого: шаг %1 из %2 — программа стоит на шаге %2";
// The stops kept for it.
inline constexpr int kRecordedStops = 1000;
inline constexpr char kFinished[] = "Программа завершилась, код %1";
inline constexpr char kStoppedByPupil[] = "Программу остановили.";
inline constexpr char kNoJava[] =
    "Не удалось запустить Java («%1»), поэтому запуск по шагам невозможен. Проверьте в "
    "«Настройка» → «Параметры», где установлена Java.";
inline constexpr char kNoJdi[] =
    "В этой Java нет отладчика (модуля jdk.jdi), поэтому запуск по шагам невозможен. "
    "Установите полный JDK и укажите его в «Настройка» → «Параметры».";
inline constexpr char kStepperDied[] = "Запуск по шагам прервался: помощник отладки завершился "
                                       "(%1). Попробуйте запустить ещё раз.";
inline constexpr char kCannotLaunch[] = "Не удалось запустить программу по шагам: %1";
inline constexpr char kNothingToRun[] =
    "В редакторе нет программы, поэтому запускать по шагам нечего. Напишите или откройте "
    "программу.";
inline constexpr char kCompileFailed[] =
    "Программа не скомпилировалась, поэтому запуск по шагам не начался. Исправьте ошибки "
    "из списка.";
inline constexpr char kNoCodeAtLine[] =
    "На строке %1 нет команд, которые можно выполнить. Поставьте курсор на строку с командой.";
inline constexpr char kOutputCut[] =
    "Программа вывела слишком много, дальше вывод не показывается.";

} // namespace DebugTexts

// The row as the panel shows it and a screen reader reads it: "sum = 15".
QString RowText(const StepperRow& row);
// A watched expression's row: "a[j] > a[j + 1] = true", "j — переменная «j» здесь не видна".
QString WatchText(const QString& expression, const StepperWatch& watch);
// "main, строка 12", "fact(n = 3), строка 5".
QString FrameText(const StepperFrame& frame);
