/*
 * Rebuilds the submenu from the stored list whenever it or its parent menu is about to show.
 */
#include "editing/RecentFilesMenu.h"

#include "editing/RecentFiles.h"

#include <QFileInfo>
#include <QMenu>

RecentFilesMenu::RecentFilesMenu(QMenu& menu, std::function<void(const QString&)> open)
    : QObject(&menu), m_menu(menu), m_open(std::move(open)) {
    // Read when the pupil looks, not at start-up.
    if (auto* file = qobject_cast<QMenu*>(menu.parent()))
        connect(file, &QMenu::aboutToShow, this, &RecentFilesMenu::refresh);
    // Not enough alone: refresh disables an empty submenu, which then cannot be opened, so the
    // parent's signal is what enables it again.
    connect(&menu, &QMenu::aboutToShow, this, &RecentFilesMenu::refresh);
}

void RecentFilesMenu::refresh() {
    m_menu.clear();
    const QStringList files = RecentFiles::Load();
    for (const QString& path : files) {
        QAction* item = m_menu.addAction(path);
        item->setObjectName(QStringLiteral("recentFile"));
        item->setEnabled(QFileInfo(path).isFile());
        // The path is captured by copy, since the list is gone when the item is chosen.
        connect(item, &QAction::triggered, this, [this, path] { m_open(path); });
    }
    m_menu.setEnabled(!files.isEmpty());
}
