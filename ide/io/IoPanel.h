#pragma once

#include "app/FileStamp.h"

#include <QHash>
#include <QWidget>

class CommandMap;
class QPlainTextEdit;
class QTabWidget;

// The strip below the editor where the pupil edits input.txt and reads output.txt: four icon
// buttons on the left, the pages "input" and "output" filling the rest. It is hidden at start
// and most runs never show it, so what it holds is made when it is first shown or its pages
// are first asked for; it stands in its place in the window from the start.
class IoPanel : public QWidget {
    Q_OBJECT
public:
    explicit IoPanel(CommandMap& commands, QWidget* parent = nullptr);

    QPlainTextEdit* input() {
        build();
        return m_input;
    }
    QPlainTextEdit* output() {
        build();
        return m_output;
    }
    QTabWidget* pages() {
        build();
        return m_pages;
    }
    void setVisible(bool visible) override;

    // The size of the data file whose beginning only a page shows, or -1 when it shows all.
    qint64 cutFileSize(const QPlainTextEdit* page) const { return m_cutFileSizes.value(page, -1); }
    void setCutFileSize(const QPlainTextEdit* page, qint64 size) { m_cutFileSizes[page] = size; }
    // The data file as it was when the page was last loaded from it or saved to it.
    FileStamp loadedFile(const QPlainTextEdit* page) const { return m_loadedFiles.value(page); }
    void setLoadedFile(const QPlainTextEdit* page, const FileStamp& stamp) {
        m_loadedFiles[page] = stamp;
    }

private:
    void build();

    CommandMap& m_commands;
    QPlainTextEdit* m_input = nullptr;
    QPlainTextEdit* m_output = nullptr;
    QTabWidget* m_pages = nullptr;
    QHash<const QPlainTextEdit*, qint64> m_cutFileSizes;
    QHash<const QPlainTextEdit*, FileStamp> m_loadedFiles;
};
