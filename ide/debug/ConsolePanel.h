#pragma once

#include <QWidget>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "Консоль" while a step-by-step run lasts: the program's output as it comes, cut after a
// limit with one line saying so, and a line where the pupil types what the program reads.
class ConsolePanel : public QWidget {
    Q_OBJECT
public:
    explicit ConsolePanel(QWidget* parent = nullptr);

    void append(const QString& text);
    // Characters shown at most; 1 MB by default.
    void setOutputLimit(qsizetype characters) { m_limit = characters; }
    // A new run: empty output, input open.
    void reset();
    // The program ended: nothing more can be typed.
    void closeInput();

    QPlainTextEdit* output() const { return m_output; }
    QLineEdit* input() const { return m_input; }
    QPushButton* endOfInput() const { return m_end; }

signals:
    void lineEntered(const QByteArray& bytes); // with its line end
    void inputEnded();

private:
    QPlainTextEdit* m_output;
    QLineEdit* m_input;
    QPushButton* m_end;
    qsizetype m_limit = 1024 * 1024;
    qsizetype m_shown = 0;
    bool m_cut = false;
};
