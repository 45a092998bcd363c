#pragma once

#include <QTextBrowser>
#include <QWidget>

class QLabel;
class QToolButton;

// The panel "Справка" beside the editor: the Russian page of the name F1 was pressed on.
// Its pages are our own HTML; it follows no link and loads nothing, local or remote.
class ReferencePanel : public QWidget {
    Q_OBJECT
public:
    explicit ReferencePanel(QWidget* parent = nullptr);

    void showPage(const QString& html);
    // Shows the panel with room to read, taken from the widget before it in its splitter.
    void reveal();

    QTextBrowser* view() const { return m_view; }
    QToolButton* closeButton() const { return m_close; }

private:
    QTextBrowser* m_view;
    QToolButton* m_close;
};
