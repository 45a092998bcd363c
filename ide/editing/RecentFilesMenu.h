#pragma once

#include <QObject>
#include <functional>

class QMenu;

// "Файл" → "Недавние файлы": the kept list, newest first, filled each time "Файл" opens; a
// file that is gone is shown but cannot be chosen. Choosing one hands its path to open.
class RecentFilesMenu : public QObject {
    Q_OBJECT
public:
    RecentFilesMenu(QMenu& menu, std::function<void(const QString&)> open);

    // Fills the menu from the kept list.
    void refresh();

private:
    QMenu& m_menu;
    std::function<void(const QString&)> m_open;
};
