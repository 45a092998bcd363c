#pragma once

#include "check/Diagnostic.h"

#include <QString>
#include <QStringList>

// The Russian explanations of javac's findings, written for a pupil of twelve: what is wrong
// and what to try. Keys are javac's; a key may be refined by one of the finding's arguments
// ("compiler.err.expected/;", "compiler.err.prob.found.req/compiler.misc.possible.loss.of.
// precision"), or by one of the checker's hints that follow javac's arguments ("compiler.err.
// illegal.start.of.expr/ombrel.modifier"). {0}, {1}... stand for javac's arguments as the
// checker flattens them, {h} for the values of the hint that chose the text, {v} for a value
// of the type that hint names.
namespace DiagnosticTexts {

// The explanation with the names filled in; '' when the table has no text for the finding.
QString explanation(const Diagnostic& diagnostic);
// Every key and key/argument the table explains.
QStringList keys();

// Ends an explanation instead of its advice when names close to an unknown one are in scope;
// %1 is "«sum»" or "«sum» или «summa»".
inline constexpr char kDidYouMean[] = "может быть, вы имели в виду %1?";

inline constexpr char kPanelName[] = "Ошибки компиляции";
inline constexpr char kUnavailable[] = "Проверка ошибок недоступна: ";
inline constexpr char kNoJava[] =
    "не найдена Java (%1) — укажите папку JDK в окне «Настройка» → «Параметры»";
inline constexpr char kNoChecker[] = "нет файла %1 рядом с редактором";
inline constexpr char kNoCompiler[] =
    "в этой Java нет компилятора javac — нужен JDK, а не только JRE";
inline constexpr char kCheckerDied[] =
    "программа проверки остановилась (%1); при следующей проверке она будет запущена снова";
inline constexpr char kTooSlow[] = "этот текст проверяется слишком долго (дольше %1 с), "
                                  "проверка прервана; следующая правка будет проверена снова";
inline constexpr char kCheckerFailed[] = "программа проверки не смогла проверить текст (%1)";

} // namespace DiagnosticTexts
