#pragma once

#include <QWidget>

class CommandMap;
class QPlainTextEdit;
class QTabWidget;

// The strip below the editor where the pupil edits input.txt and reads output.txt: four icon
// buttons on the left, the pages "input" and "output" filling the rest.
class IoPanel : public QWidget {
    Q_OBJECT
public:
    explicit IoPanel(CommandMap& commands, QWidget* parent = nullptr);

    QPlainTextEdit* input() const { return m_input; }
    QPlainTextEdit* output() const { return m_output; }
    QTabWidget* pages() const { return m_pages; }

private:
    QPlainTextEdit* m_input;
    QPlainTextEdit* m_output;
    QTabWidget* m_pages;
};
