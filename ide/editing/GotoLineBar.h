#pragma once

#include <QFrame>

class JavaEditor;
class QLabel;
class QLineEdit;

// A small field under the editor for the number of the line to go to. It takes digits only;
// a number past the end goes to the last line. Enter goes there, Escape goes back.
class GotoLineBar : public QFrame {
    Q_OBJECT
public:
    explicit GotoLineBar(JavaEditor& editor, QWidget* parent = nullptr);

    void open();
    QLineEdit* field() const { return m_field; }
    QLabel* rangeLabel() const { return m_range; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void go();
    void close();

    JavaEditor& m_editor;
    QLabel* m_range;
    QLineEdit* m_field;
};
