/*
 * Draws stop signs and the arrow of the line shown, as Scintilla markers in a margin of their own.
 * The editor holds the marks, so every query reads them back from it and no second list can
 * disagree. A margin click goes through toggle, which reports the change by stopsChanged; moving
 * the arrow sends no signal. Callers count lines from 1, Scintilla from 0.
 */
#include "debug/EditorMarks.h"

#include "debug/DebugTexts.h"

#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QToolTip>
#include <Qsci/qsciscintilla.h>
#include <cmath>

namespace {
// Above the editor's own markers (bookmarks, change bars, compile findings), below the
// folding markers Scintilla keeps for itself.
enum Marker {
    StopMarker = 16,
    ArrowMarker = 17,
    CurrentLineMarker = 18,
    PastArrowMarker = 19,
    PastLineMarker = 20
};

// A stop sign, an octagon with a white rim and bar, so that it is never taken for the round
// red mark of a compile error in the margin beside it.
QImage stopSign() {
    constexpr int kSide = 14;
    QImage image(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPolygonF octagon;
    const double pi = std::acos(-1.0);
    for (int i = 0; i < 8; ++i) {
        // Starting at pi / 8 gives the octagon a flat top and sides. Its corners reach about 6.1
        // from the centre at 7, so with half the pen's width it spans 0.3 to 13.7 and fits the 14
        // pixels.
        const double angle = pi / 8 + i * pi / 4;
        octagon << QPointF(kSide / 2.0 + 6.6 * std::cos(angle),
                           kSide / 2.0 + 6.6 * std::sin(angle));
    }
    painter.setPen(QPen(Qt::white, 1.2));
    painter.setBrush(QColor(180, 0, 40));
    painter.drawPolygon(octagon);
    painter.fillRect(QRectF(3.5, 6, 7, 2), Qt::white);
    return image;
}
} // namespace

EditorMarks::EditorMarks(QsciScintilla& editor) : QObject(&editor), m_editor(editor) {
    // The old margin count is the new margin's index, so it must be read before the count grows.
    m_margin = editor.margins();
    editor.setMargins(m_margin + 1);
    editor.setMarginType(m_margin, QsciScintilla::SymbolMargin);
    editor.setMarginWidth(m_margin, 18);
    // The two line markers stay out of the mask because they colour the text's background, not the
    // margin.
    editor.setMarginMarkerMask(m_margin,
                               (1 << StopMarker) | (1 << ArrowMarker) | (1 << PastArrowMarker));
    // Without this the margin sends no marginClicked.
    editor.setMarginSensitivity(m_margin, true);
    editor.markerDefine(QsciScintilla::RightArrow, ArrowMarker);
    editor.setMarkerBackgroundColor(QColor(240, 200, 0), ArrowMarker);
    editor.setMarkerForegroundColor(QColor(90, 70, 0), ArrowMarker);
    editor.markerDefine(QsciScintilla::Background, CurrentLineMarker);
    editor.setMarkerBackgroundColor(QColor(255, 245, 170), CurrentLineMarker);
    editor.markerDefine(QsciScintilla::ThreeRightArrows, PastArrowMarker);
    editor.setMarkerBackgroundColor(QColor(70, 120, 210), PastArrowMarker);
    editor.setMarkerForegroundColor(QColor(20, 50, 130), PastArrowMarker);
    editor.markerDefine(QsciScintilla::Background, PastLineMarker);
    editor.setMarkerBackgroundColor(QColor(215, 228, 250), PastLineMarker);
    connect(&editor, &QsciScintilla::marginClicked, this,
            [this](int margin, int line, Qt::KeyboardModifiers) {
                if (margin == m_margin)
                    toggle(line + 1);
            });
    connect(&editor, &QsciScintillaBase::SCN_DWELLSTART, this, [this](int, int x, int y) {
        const QString tip = tipAt(x, y);
        if (!tip.isEmpty())
            QToolTip::showText(m_editor.viewport()->mapToGlobal(QPoint(x, y)), tip,
                               m_editor.viewport());
    });
}

QString EditorMarks::tipAt(int x, int y) const {
    int left = 0;
    // The margin starts where the earlier ones end: after widths 40 and 12 it covers x from 52 to
    // 69.
    for (int margin = 0; margin < m_margin; ++margin)
        left += m_editor.marginWidth(margin);
    if (x < left || x >= left + m_editor.marginWidth(m_margin))
        return {};
    const long position = m_editor.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMPOINT, left, y);
    const int line = int(m_editor.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, position));
    return hasStop(line + 1) ? QString::fromUtf8(DebugTexts::kStopMarkTip) : QString();
}

void EditorMarks::toggle(int line) {
    // A line outside the text changes nothing and sends no signal.
    if (line < 1 || line > m_editor.lines())
        return;
    if (hasStop(line)) {
        m_editor.markerDelete(line - 1, StopMarker);
    } else {
        // Drawn with the first stop mark: its trigonometry and stroking bring libm's tables
        // and Qt's stroker into memory, which an editor that never steps has no use for.
        if (!m_stopSignDefined)
            m_editor.markerDefine(stopSign(), StopMarker);
        m_stopSignDefined = true;
        m_editor.markerAdd(line - 1, StopMarker);
    }
    emit stopsChanged();
}

bool EditorMarks::hasStop(int line) const {
    // The line is tested first so that 0 never asks the editor about line -1; the result is a bit
    // mask, one bit per marker number.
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

void EditorMarks::showCurrentLine(int line, bool past) {
    // All four go first, so a present arrow and a past one never show together; a line below 1
    // just clears them.
    for (int marker : {ArrowMarker, CurrentLineMarker, PastArrowMarker, PastLineMarker})
        m_editor.markerDeleteAll(marker);
    if (line < 1)
        return;
    m_editor.markerAdd(line - 1, past ? PastArrowMarker : ArrowMarker);
    m_editor.markerAdd(line - 1, past ? PastLineMarker : CurrentLineMarker);
    m_editor.ensureLineVisible(line - 1);
}

int EditorMarks::currentLine() const {
    // Either arrow counts, and 0 means that none is shown.
    const int l = m_editor.markerFindNext(0, (1 << ArrowMarker) | (1 << PastArrowMarker));
    return l < 0 ? 0 : l + 1;
}

bool EditorMarks::showsPast() const {
    return m_editor.markerFindNext(0, 1 << PastArrowMarker) >= 0;
}
