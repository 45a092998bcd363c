/*
 * Shows stop marks and the current line as Scintilla markers and keeps no list of its own: the
 * markers in the editor are the state, and the queries read them back. Callers pass lines from 1
 * while Scintilla counts from 0, so each method converts at its boundary. A click in the added
 * margin goes through the same toggle as a call from code.
 */
#include "debug/EditorMarks.h"

#include <Qsci/qsciscintilla.h>

namespace {
// Above the editor's own markers (bookmarks, change bars, compile findings), below the
// folding markers Scintilla keeps for itself.
enum Marker { StopMarker = 16, ArrowMarker = 17, CurrentLineMarker = 18 };
} // namespace

EditorMarks::EditorMarks(QsciScintilla& editor) : QObject(&editor), m_editor(editor) {
    // Margins are numbered from 0, so the old count is the new margin's index: with 5 margins, it
    // becomes number 5 of 6.
    m_margin = editor.margins();
    editor.setMargins(m_margin + 1);
    editor.setMarginType(m_margin, QsciScintilla::SymbolMargin);
    editor.setMarginWidth(m_margin, 18);
    editor.setMarginMarkerMask(m_margin, (1 << StopMarker) | (1 << ArrowMarker));
    editor.setMarginSensitivity(m_margin, true);
    editor.markerDefine(QsciScintilla::Circle, StopMarker);
    editor.setMarkerBackgroundColor(QColor(200, 20, 20), StopMarker);
    editor.setMarkerForegroundColor(QColor(120, 0, 0), StopMarker);
    editor.markerDefine(QsciScintilla::RightArrow, ArrowMarker);
    editor.setMarkerBackgroundColor(QColor(240, 200, 0), ArrowMarker);
    editor.setMarkerForegroundColor(QColor(90, 70, 0), ArrowMarker);
    editor.markerDefine(QsciScintilla::Background, CurrentLineMarker);
    editor.setMarkerBackgroundColor(QColor(255, 245, 170), CurrentLineMarker);
    connect(&editor, &QsciScintilla::marginClicked, this,
            [this](int margin, int line, Qt::KeyboardModifiers) {
                // The signal also comes from other sensitive margins, such as a folding one.
                if (margin == m_margin)
                    toggle(line + 1);
            });
}

void EditorMarks::toggle(int line) {
    // A line outside the text changes nothing and sends no signal.
    if (line < 1 || line > m_editor.lines())
        return;
    if (hasStop(line))
        m_editor.markerDelete(line - 1, StopMarker);
    else
        m_editor.markerAdd(line - 1, StopMarker);
    emit stopsChanged();
}

bool EditorMarks::hasStop(int line) const {
    return line >= 1 && (m_editor.markersAtLine(line - 1) & (1 << StopMarker));
}

QList<int> EditorMarks::stopLines() const {
    QList<int> lines;
    for (int l = m_editor.markerFindNext(0, 1 << StopMarker); l >= 0;
         l = m_editor.markerFindNext(l + 1, 1 << StopMarker))
        lines << l + 1;
    return lines;
}

void EditorMarks::clearStops() {
    m_editor.markerDeleteAll(StopMarker);
    emit stopsChanged();
}

void EditorMarks::showCurrentLine(int line) {
    m_editor.markerDeleteAll(ArrowMarker);
    m_editor.markerDeleteAll(CurrentLineMarker);
    if (line < 1)
        return;
    m_editor.markerAdd(line - 1, ArrowMarker);
    m_editor.markerAdd(line - 1, CurrentLineMarker);
    m_editor.ensureLineVisible(line - 1);
}

int EditorMarks::currentLine() const {
    const int l = m_editor.markerFindNext(0, 1 << ArrowMarker);
    return l < 0 ? 0 : l + 1;
}
