#pragma once

#include <QFileSystemWatcher>
#include <QTimer>
#include <QWidget>

class QLabel;
class StatementView;
struct TaskFolder;

// The panel "Условие" beside the editor: the task's title over its statement, shown again
// whenever the statement's file changes on disk, so a teacher writing it sees each save.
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
    void showFile();
    // The statement's size and time of change, to tell its own change from the folder's.
    QString stamp() const;
    void watch();

    QLabel* m_title;
    StatementView* m_view;
    QFileSystemWatcher m_watcher;
    QTimer m_reload; // a save comes as several changes: the statement is read once after them
    QString m_folder, m_path;
    bool m_html = false;
    QString m_stamp;
};
