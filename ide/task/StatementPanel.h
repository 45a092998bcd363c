#pragma once

#include <QWidget>

class QLabel;
class StatementView;
struct TaskFolder;

// The panel "Условие" beside the editor: the task's title over its statement.
class StatementPanel : public QWidget {
    Q_OBJECT
public:
    explicit StatementPanel(QWidget* parent = nullptr);

    void showTask(const TaskFolder& task);
    // Shows the panel with room to read: a splitter gives a panel that was hidden while the
    // window appeared no width at all.
    void reveal();

    QLabel* title() const { return m_title; }
    StatementView* view() const { return m_view; }

private:
    QLabel* m_title;
    StatementView* m_view;
};
