#pragma once

#include "debug/EditorMarks.h"
#include "editor/JavaEditor.h"

#include <QTest>

// A click in the stop margin beside a line (from 1), where a pupil's mouse would be.
inline void clickStopMargin(JavaEditor& editor, const EditorMarks& marks, int line) {
    int x = 0;
    for (int m = 0; m < marks.margin(); ++m)
        x += editor.marginWidth(m);
    const long position = editor.SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, line - 1);
    const int y = int(editor.SendScintilla(QsciScintilla::SCI_POINTYFROMPOSITION, 0, position));
    QTest::mouseClick(editor.viewport(), Qt::LeftButton, {},
                      QPoint(x + editor.marginWidth(marks.margin()) / 2, y + 3));
}
