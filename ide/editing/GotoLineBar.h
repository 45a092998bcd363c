#pragma once

#include <QFrame>

class JavaEditor;
class QLabel;
class QLineEdit;

// A small field under the editor for the number of the line to go to. It takes digits only;
// a number past the end goes to the last line. Enter goes there, Escape goes back. A key that
// is no digit, and Enter on 0 or on an empty field, are refused beside the field, with the
// range of lines.
class GotoLineBar : public QFrame {
    Q_OBJECT
public:
    explicit GotoLineBar(JavaEditor& editor, QWidget* parent = nullptr);

    void open();
    QLineEdit* field() const { return m_field; }
    QLabel* rangeLabel() const { return m_range; }
    // Says why the field refused what was typed; hidden until then.
    QLabel* refusalLabel() const { return m_refusal; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void go();
    void close();
    void refuse();

    JavaEditor& m_editor;
    QLabel* m_range;
    QLineEdit* m_field;
    QLabel* m_refusal;
};
