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

    QLabel* title() const { return m_title; }
    StatementView* view() const { return m_view; }

private:
    QLabel* m_title;
    StatementView* m_view;
};
