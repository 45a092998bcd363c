/*
 * Fills the DebugTexts templates with one row's or one frame's values.
 */
#include "debug/DebugTexts.h"

QString RowText(const StepperRow& row) {
    if (row.more > 0)
        return QString::fromUtf8(DebugTexts::kMoreElements).arg(row.more);
    QString text = row.name.isEmpty() ? row.value : row.name + QStringLiteral(" = ") + row.value;
    // An empty collection still shows its count of 0; -1 means no count.
    if (row.size >= 0)
        text += QString::fromUtf8(DebugTexts::kElements).arg(row.size);
    return text;
}

QString FrameText(const StepperFrame& frame) {
    return QString::fromUtf8(DebugTexts::kFrame).arg(frame.call).arg(frame.line);
}
