/*
 * Turns the stepper's rows, frames and watches into lines for a pupil by filling the DebugTexts
 * templates, with a watch's error code choosing the sentence that explains it.
 */
#include "debug/DebugTexts.h"

#include "judge/CrashExplanation.h"

#include <QHash>

QString RowText(const StepperRow& row) {
    // A positive count stands for elements left out, so name and value are ignored.
    if (row.more > 0)
        return QString::fromUtf8(DebugTexts::kMoreElements).arg(row.more);
    QString text = row.name.isEmpty() ? row.value : row.name + QStringLiteral(" = ") + row.value;
    // An empty collection still shows its 0; a negative size adds no count.
    if (row.size >= 0)
        text += QString::fromUtf8(DebugTexts::kElements).arg(row.size);
    return text;
}

QString FrameText(const StepperFrame& frame) {
    return QString::fromUtf8(DebugTexts::kFrame).arg(frame.call).arg(frame.line);
}

QString WatchText(const QString& expression, const StepperWatch& watch) {
    using namespace DebugTexts;
    const auto said = [](const char* utf8) { return QString::fromUtf8(utf8); };
    // Both texts go in with one arg call: in a chain, the %2 inside an expression such as n %2 ==
    // 0 would be replaced by the value.
    if (watch.error.isEmpty())
        return said(kWatchValue).arg(expression, watch.value);
    const QStringList& a = watch.arguments;
    QString why;
    if (watch.error == "threw")
        why = said(kWatchThrew).arg(ExplainException(a.value(0), a.value(1), 0).reason);
    else if (watch.error == "index")
        why = said(kWatchIndex).arg(a.value(0), a.value(1));
    else {
        static const QHash<QString, const char*> texts = {
            {"syntax", kWatchSyntax},    {"not-visible", kWatchNotVisible},
            {"div-zero", kWatchDivZero}, {"null", kWatchNull},
            {"no-field", kWatchNoField}, {"no-method", kWatchNoMethod},
            {"timeout", kWatchTimeout},  {"busy", kWatchBusy},
            {"class", kWatchIsClass},    {"changes", kWatchChanges},
            {"assign", kWatchAssign},    {"increment", kWatchIncrement},
            {"not-then", kWatchNotThen},
        };
        // A code absent from the table gets the sentence about types.
        why = said(texts.value(watch.error, kWatchType));
        if (why.contains("%1"))
            why = why.arg(a.value(0));
    }
    return said(kWatchFailed).arg(expression, why);
}
