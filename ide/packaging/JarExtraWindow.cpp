#include "packaging/JarExtraWindow.h"

#include "app/Environment.h"
#include "app/Paths.h"
#include "app/TextFiles.h"
#include "mainwindow/CommandMap.h"
#include "mainwindow/Dialogs.h"
#include "packaging/JarRules.h"
#include "packaging/PackagingTexts.h"

#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}
} // namespace

JarExtraWindow::JarExtraWindow(CommandMap& commands, Dialogs& dialogs, const EditingState& editing,
                               QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_commands(commands), m_dialogs(dialogs), m_editing(editing), m_buttonPanel(new QWidget),
      m_list(new QListWidget) {
    setObjectName("jarExtraWindow");
    setWindowTitle(text(PackagingTexts::kJarExtraCaption));
    resize(460, 300);

    auto* row = new QHBoxLayout(m_buttonPanel);
    row->setContentsMargins(4, 4, 4, 4);
    addButton("addFileButton", PackagingTexts::kAddFile, [this] { addFile(); });
    addButton("addFolderButton", PackagingTexts::kAddFolder, [this] { addFolder(); });
    addButton("removeButton", PackagingTexts::kRemove, [this] { removeSelected(); });
    addButton("saveButton", PackagingTexts::kSave, [this] { save(); });
    addButton("closeButton", PackagingTexts::kClose, [this] { close(); });
    row->addStretch(1);

    m_list->setObjectName("jarExtraList");
    m_list->setAccessibleName(text(PackagingTexts::kListName));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSortingEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_buttonPanel);
    layout->addWidget(m_list, 1);
}

void JarExtraWindow::addButton(const char* objectName, const char* caption,
                               std::function<void()> handler) {
    auto* button = new QPushButton(text(caption));
    button->setObjectName(objectName);
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this,
            [this, handler = std::move(handler)] { m_commands.run(handler); });
    m_buttonPanel->layout()->addWidget(button);
}

QStringList JarExtraWindow::entries() const {
    QStringList result;
    for (int i = 0; i < m_list->count(); ++i)
        result << m_list->item(i)->text();
    return result;
}

void JarExtraWindow::replaceEntries(const QStringList& entries) {
    m_list->clear();
    m_list->addItems(entries);
}

void JarExtraWindow::reloadFrom(const QString& path) {
    if (QFileInfo::exists(path))
        replaceEntries(TextFiles::readLines(path));
}

bool JarExtraWindow::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        if (m_skipNextActivation) {
            m_skipNextActivation = false;
        } else {
            bool failed = false;
            m_commands.run([this, &failed] {
                try {
                    reloadFrom(JarRules::kExtraFilesFile);
                } catch (...) {
                    failed = true;
                    throw;
                }
            });
            m_skipNextActivation = failed;
        }
    }
    return QDialog::event(event);
}

void JarExtraWindow::addFile() {
    const QString chosen = m_dialogs.chooseFile(text(PackagingTexts::kFileFilter),
                                                Paths::folderOf(m_editing.ActiveFile));
    if (!chosen.isEmpty())
        m_list->addItem(Paths::fileNameOf(chosen));
}

void JarExtraWindow::addFolder() {
    QString chosen = m_dialogs.chooseFolder(Paths::folderOf(m_editing.ActiveFile));
    while (chosen.size() > 1 && chosen.endsWith('/'))
        chosen.chop(1);
    if (!chosen.isEmpty())
        m_list->addItem(Paths::fileNameOf(chosen));
}

void JarExtraWindow::removeSelected() {
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    if (!selected.isEmpty())
        delete selected.first();
}

void JarExtraWindow::save() {
    TextFiles::writeLines(JarRules::kExtraFilesFile, entries());
}
