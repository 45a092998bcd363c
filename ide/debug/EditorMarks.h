#pragma once

#include <QList>
#include <QObject>

class QsciScintilla;

// The step-by-step run in the text: a margin of its own for stop marks (a click there sets or
// clears one), and the line about to run shown with an arrow there and a highlighted
// background, scrolled into view. A stop mark is a stop sign, unlike the round marks of compile
// errors, and says what it does in its tooltip. The marks move with the text as it is edited.
class EditorMarks : public QObject {
    Q_OBJECT
public:
    explicit EditorMarks(QsciScintilla& editor);

    // Lines from 1.
    void toggle(int line);
    bool hasStop(int line) const;
    QList<int> stopLines() const;
    void clearStops();

    // past: a stop of the record is shown, its arrow hollow and blue, unlike the present's.
    void showCurrentLine(int line, bool past = false); // 0: none
    bool showsPast() const;
    int currentLine() const; // 0: none
    int margin() const { return m_margin; }
    // The tooltip at a point of the editor's viewport: a stop mark's meaning, '' elsewhere.
    QString tipAt(int x, int y) const;

signals:
    void stopsChanged();

private:
    QsciScintilla& m_editor;
    int m_margin;
    bool m_stopSignDefined = false;
};
