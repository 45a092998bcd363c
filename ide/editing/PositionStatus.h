#pragma once

#include <QObject>

class JavaEditor;
class QLabel;
class QStatusBar;

// The status bar's two places: the caret's line and column, and "Изменён" while the text
// differs from its file.
class PositionStatus : public QObject {
    Q_OBJECT
public:
    PositionStatus(QStatusBar& bar, JavaEditor& editor);

    QLabel* positionLabel() const { return m_position; }
    QLabel* modifiedLabel() const { return m_modified; }

private:
    void showPosition();

    JavaEditor& m_editor;
    QLabel* m_position;
    QLabel* m_modified;
};
