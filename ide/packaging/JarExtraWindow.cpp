/*
 * Edits a list of names and keeps it in step with a file on disk. Button clicks and reloads on
 * activation both pass through runOwn, which hands them to the command map and counts them while
 * they run. The event handler uses that count and m_ownDialogReturns to tell the pupil's return,
 * which reloads the file, from the closing of a dialog this window opened, which must leave the
 * list alone. Edits stay in the list widget until save writes them.
 */
#include "packaging/JarExtraWindow.h"

#include "app/Environment.h"
#include "app/Paths.h"
#include "app/TextFiles.h"
#include "commands/CommandMap.h"
#include "commands/Dialogs.h"
#include "packaging/JarRules.h"
#include "packaging/PackagingTexts.h"

#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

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

    // The row must be in place before the first addButton call, which adds to the panel's layout.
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
    // Entries stay in the order they were added or read, and save writes them in that order.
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
    // In a QDialog push buttons are auto-default, so Enter could otherwise press one of them
    // unasked.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this,
            [this, handler = std::move(handler)] { runOwn(handler); });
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
    // A missing file leaves the present list as it is rather than emptying it.
    if (QFileInfo::exists(path))
        replaceEntries(TextFiles::readLines(path));
}

void JarExtraWindow::runOwn(const std::function<void()>& handler) {
    // A count, not a flag, because handlers can nest: a dialog opened by one handler processes
    // events, and an activation may start a reload inside it. The destructor lowers the count on
    // an exception too, and only after the command map's run has returned.
    struct Running {
        int& count;
        explicit Running(int& n) : count(++n) {}
        ~Running() { --count; }
    } running(m_ownHandlersRunning);
    m_commands.run([this, &handler] {
        try {
            handler();
        } catch (...) {
            m_ownDialogReturns = true; // the error dialog comes next
            throw;
        }
    });
}

bool JarExtraWindow::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        // The mark is used up by one activation. Add file sets it, the dialog's deactivation finds
        // a count of 1 and keeps it, and the activation after closing clears it without a reload.
        // Going to another window and back then reloads.
        if (!std::exchange(m_ownDialogReturns, false))
            runOwn([this] { reloadFrom(JarRules::kExtraFilesFile); });
    } else if (event->type() == QEvent::WindowDeactivate && m_ownHandlersRunning == 0) {
        m_ownDialogReturns = false;
    }
    return QDialog::event(event);
}

void JarExtraWindow::showEvent(QShowEvent* event) {
    // A mark left from before the window was hidden would make the first activation after opening
    // skip its reload.
    m_ownDialogReturns = false;
    QDialog::showEvent(event);
}

void JarExtraWindow::addFile() {
    // Set before the dialog opens, since the activation changes arrive while chooseFile is still
    // running.
    m_ownDialogReturns = true;
    const QString chosen = m_dialogs.chooseFile(text(PackagingTexts::kFileFilter),
                                                Paths::folderOf(m_editing.ActiveFile));
    // A cancelled dialog gives an empty string and adds nothing. Duplicates are not filtered out.
    if (!chosen.isEmpty())
        m_list->addItem(Paths::fileNameOf(chosen));
}

void JarExtraWindow::addFolder() {
    m_ownDialogReturns = true;
    QString chosen = m_dialogs.chooseFolder(Paths::folderOf(m_editing.ActiveFile));
    // "/work/lib/" is cut to "/work/lib" so that a name follows the last slash; the length test
    // keeps the root "/" from becoming empty.
    while (chosen.size() > 1 && chosen.endsWith('/'))
        chosen.chop(1);
    if (!chosen.isEmpty())
        m_list->addItem(Paths::fileNameOf(chosen));
}

void JarExtraWindow::removeSelected() {
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    // Deleting the item also takes it out of the list widget; single selection means there is at
    // most one.
    if (!selected.isEmpty())
        delete selected.first();
}

// Until this runs, added and removed entries exist only in the list, and the next reload from an
// existing file replaces them.
void JarExtraWindow::save() {
    TextFiles::writeLines(JarRules::kExtraFilesFile, entries());
}
