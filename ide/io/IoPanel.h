#pragma once

#include <QHash>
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

    // The size of the data file whose beginning only a page shows, or -1 when it shows all.
    qint64 cutFileSize(const QPlainTextEdit* page) const { return m_cutFileSizes.value(page, -1); }
    void setCutFileSize(const QPlainTextEdit* page, qint64 size) { m_cutFileSizes[page] = size; }

private:
    QPlainTextEdit* m_input;
    QPlainTextEdit* m_output;
    QTabWidget* m_pages;
    QHash<const QPlainTextEdit*, qint64> m_cutFileSizes;
};
