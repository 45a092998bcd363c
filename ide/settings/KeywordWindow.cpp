/*
 * Shows the keywords in a modal dialog and edits them through a KeywordList whose indexes match
 * the rows of the list widget. Button clicks and typing go through runAction(), which runs the
 * chosen method inside CommandMap::run(). Showing or activating the window loads the stored words
 * again, unless a flag set by a failed action or a failed save holds that back. Edits are stored
 * only by save(), and the editor receives its completion words in exit().
 */
#include "settings/KeywordWindow.h"

#include "app/CommandError.h"
#include "app/PupilValues.h"
#include "app/Startup.h"
#include "app/TextFiles.h"
#include "commands/CommandMap.h"
#include "editor/JavaEditor.h"
#include "settings/SettingsTexts.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace {
QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}
constexpr QSize kWindowSize(470, 400);
constexpr int kFontPixels = 15;
} // namespace

KeywordWindow::KeywordWindow(const Environment& env, JavaEditor& editor, CommandMap& commands,
                             QPlainTextEdit& messages, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_env(env), m_editor(editor), m_commands(commands), m_messages(messages),
      m_list(new QListWidget), m_entry(new QLineEdit) {
    setObjectName("keywordWindow");
    setWindowTitle(text(SettingsTexts::kKeywordsTitle));
    setModal(true);
    QFont font(text(SettingsTexts::kKeywordsFont));
    font.setPixelSize(kFontPixels);
    setFont(font);
    setFixedSize(kWindowSize);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* splitter = new QSplitter(Qt::Horizontal);
    splitter->setChildrenCollapsible(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setAccessibleName(text(SettingsTexts::kKeywordListName));
    m_entry->setAccessibleName(text(SettingsTexts::kKeywordEntryName));
    splitter->addWidget(m_list);

    auto* panel = new QWidget;
    auto* column = new QVBoxLayout(panel);
    column->addWidget(m_entry);
    const struct {
        const char* caption;
        void (KeywordWindow::*action)();
    } buttons[] = {{SettingsTexts::kAdd, &KeywordWindow::add},
                   {SettingsTexts::kSearch, &KeywordWindow::search},
                   {SettingsTexts::kDelete, &KeywordWindow::removeSelected},
                   {SettingsTexts::kSort, &KeywordWindow::sort},
                   {SettingsTexts::kSave, &KeywordWindow::save},
                   {SettingsTexts::kExit, &KeywordWindow::exit}};
    for (const auto& b : buttons) {
        auto* button = new QPushButton(text(b.caption));
        // In a QDialog, Enter in the entry field would otherwise click an auto-default button.
        button->setAutoDefault(false);
        // The method pointer is copied into the lambda, since the local table is gone when a click
        // arrives.
        connect(button, &QPushButton::clicked, this,
                [this, action = b.action] { runAction(action); });
        column->addWidget(button);
        m_buttons << button;
    }
    column->addStretch(1);
    splitter->addWidget(panel);
    splitter->setStretchFactor(0, 1);
    // At first the list gets 470 - 170 = 300 pixels; the splitter handle can still change that.
    splitter->setSizes({kWindowSize.width() - 170, 170});
    layout->addWidget(splitter);

    // Each change of the text selects the first equal entry, or clears the selection when none
    // matches.
    connect(m_entry, &QLineEdit::textChanged, this, [this] { runAction(&KeywordWindow::search); });
}

QPushButton* KeywordWindow::button(const char* caption) const {
    for (QPushButton* b : m_buttons)
        if (b->text() == text(caption))
            return b;
    return nullptr;
}

QStringList KeywordWindow::shownEntries() const {
    QStringList shown;
    for (int i = 0; i < m_list->count(); ++i)
        shown << m_list->item(i)->text();
    return shown;
}

int KeywordWindow::selectedRow() const {
    // Asks for the selection rather than the current row, because a row can be current without
    // being selected.
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    return selected.isEmpty() ? -1 : m_list->row(selected.first());
}

void KeywordWindow::runAction(void (KeywordWindow::*action)()) {
    m_commands.run([this, action] {
        try {
            (this->*action)();
        } catch (...) {
            // The error dialog activates this window again when it closes; the flag makes
            // activated() skip that reload, which would replace edits not yet saved.
            m_keepListOnActivation = true;
            throw;
        }
    });
}

bool KeywordWindow::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate)
        activated();
    return QDialog::event(event);
}

void KeywordWindow::showEvent(QShowEvent* event) {
    // A new opening: its first failure to read the file is reported again.
    m_reportedThisOpening = false;
    // Both flags are cleared before activated(), so nothing left from the last opening holds back
    // the reload.
    m_keepListOnActivation = false;
    m_saveFailed = false;
    activated();
    QDialog::showEvent(event);
}

void KeywordWindow::activated() {
    // Entries that could not be saved exist only here: a reload would lose them.
    if (m_keepListOnActivation || m_saveFailed) {
        // This flag skips a single reload, while m_saveFailed lasts until a save succeeds or the
        // window is shown again.
        m_keepListOnActivation = false;
        return;
    }
    m_commands.run([this] {
        try {
            reload();
        } catch (...) {
            // The error dialog activates this window again when it closes: report once.
            if (m_reportedThisOpening)
                return;
            m_reportedThisOpening = true;
            throw;
        }
    });
}

void KeywordWindow::reload() {
    // Read first: a missing file keeps the entries shown.
    const QStringList lines = PupilValues::ReadWords(m_env).words;
    // In sorted mode this sorts the lines again, so the widget is filled from m_entries, not from
    // lines.
    m_entries.setEntries(lines);
    showEntries();
}

void KeywordWindow::showEntries() {
    m_list->clear();
    m_list->addItems(m_entries.entries());
}

void KeywordWindow::selectRow(int row) {
    if (row < 0) {
        m_list->clearSelection();
        m_list->setCurrentRow(-1);
        return;
    }
    m_list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
}

void KeywordWindow::add() {
    // The returned index keeps widget and list aligned: "b" added to the sorted a, c goes to row 1
    // in both.
    const int row = m_entries.add(m_entry->text());
    m_list->insertItem(row, m_entry->text());
}

void KeywordWindow::search() {
    selectRow(m_entries.find(m_entry->text()));
}

void KeywordWindow::removeSelected() {
    const int row = selectedRow();
    if (row < 0)
        return;
    m_entries.remove(row);
    // takeItem() hands the item to the caller, who must delete it.
    delete m_list->takeItem(row);
    // Nothing stays selected, so a second click cannot delete the next entry unseen.
    selectRow(-1);
}

void KeywordWindow::sort() {
    m_entries.sort();
    // Sorting moves entries to other indexes, so all rows are filled again.
    showEntries();
}

void KeywordWindow::save() {
    // A list that cannot be kept is told in the message pane, not with the offer to end the
    // program: the entries shown still serve the editor while it runs.
    try {
        PupilValues::SaveWords(m_env, m_entries.entries());
        // Reached only when SaveWords() did not throw, so reloading is allowed again.
        m_saveFailed = false;
    } catch (const CommandError& error) {
        m_saveFailed = true;
        m_messages.setPlainText(
            QString::fromUtf8(SettingsTexts::kKeywordsNotSaved).arg(error.text()));
    }
}

void KeywordWindow::exit() {
    // After a failed save the editor gets the entries shown. Otherwise the stored words are read
    // back, so edits that were never saved do not reach it. If that read throws, accept() is not
    // reached and the window stays open.
    m_editor.setCompletionWords(m_saveFailed ? m_entries.entries()
                                             : PupilValues::ReadWords(m_env).words);
    accept();
}
