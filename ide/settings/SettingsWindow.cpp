/*
 * Builds the modal dialog for the JDK folder and the terminal, and moves values between its
 * widgets and the shared session environment. Showing or activating the window copies the
 * environment into the radio buttons and the terminal box, and greys what the policy fixes. A JDK
 * choice changes the environment at once; the terminal text is taken over only by save, which also
 * hands it to the terminal process and writes the settings file. The handlers that change settings
 * run through CommandMap::run, while closing and picking a terminal from the list are plain
 * connections.
 */
#include "settings/SettingsWindow.h"

#include "app/CommandError.h"
#include "app/Environment.h"
#include "app/PupilValues.h"
#include "commands/CommandMap.h"
#include "commands/Dialogs.h"
#include "run/ProcessObject.h"
#include "settings/JdkSettingsFile.h"
#include "settings/SettingsTexts.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}
} // namespace

// The widgets are made without a parent and become children of the window once they join its
// layout, so Qt deletes them with it. The menu sits in no layout and therefore gets the window as
// its parent at once.
SettingsWindow::SettingsWindow(Session& session, ProcessObject& terminal, Dialogs& dialogs,
                               CommandMap& commands, QPlainTextEdit& messages, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_session(session), m_terminalProcess(terminal), m_dialogs(dialogs), m_commands(commands),
      m_messages(messages), m_defaultJdk(new QRadioButton(text(SettingsTexts::kDefaultJdk))),
      m_chosenJdk(new QRadioButton(text(SettingsTexts::kChooseJdk))),
      m_grid(new QTableWidget(1, 2)), m_gridMenu(new QMenu(this)), m_terminal(new QLineEdit),
      m_choices(new QComboBox), m_fixedNote(new QLabel) {
    setObjectName("settingsWindow");
    setWindowTitle(text(SettingsTexts::kSettingsTitle));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    auto* radios = new QHBoxLayout;
    radios->addWidget(m_defaultJdk);
    radios->addWidget(m_chosenJdk);
    radios->addStretch(1);
    layout->addLayout(radios);

    // A display of JdkDir: the folder is only changed through the grid's context menu.
    m_grid->setHorizontalHeaderLabels(
        {text(SettingsTexts::kKeyColumn), text(SettingsTexts::kValueColumn)});
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* key = new QTableWidgetItem(text(SettingsTexts::kJdkKey));
    key->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    m_grid->setItem(0, 0, key);
    // gridJdk and setGridJdk use this item without a null check, so it must be in the table before
    // either of them is called.
    auto* value = new QTableWidgetItem;
    value->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    m_grid->setItem(0, 1, value);
    m_grid->setColumnWidth(0, 90);
    // Header, one row and the frame at top and bottom: with a header of 24, a row of 30 and a
    // frame of 1 pixel the grid is 24 + 30 + 2 = 56 pixels high, with no blank area under its only
    // row.
    m_grid->setFixedHeight(m_grid->horizontalHeader()->sizeHint().height() + m_grid->rowHeight(0) +
                           2 * m_grid->frameWidth());
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    m_grid->setAccessibleName(text(SettingsTexts::kGridName));
    QAction* change = m_gridMenu->addAction(text(SettingsTexts::kChangeJdk));
    QAction* saveEntry = m_gridMenu->addAction(text(SettingsTexts::kSave));
    // A scroll area reports this position relative to its viewport, so it is mapped through the
    // viewport; mapped through the grid, the menu would open too high by the height of the header.
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m_gridMenu->popup(m_grid->viewport()->mapToGlobal(at)); });
    layout->addWidget(m_grid);

    auto* terminalRow = new QHBoxLayout;
    auto* terminalLabel = new QLabel(text(SettingsTexts::kTerminalLabel));
    // On Linux a screen reader names a combo box by the label it belongs to (its own name is
    // the entry shown, which may be the empty one); the edit box has a name of its own.
    terminalLabel->setBuddy(m_choices);
    terminalRow->addWidget(terminalLabel);
    terminalRow->addWidget(m_terminal, 1);
    for (const char* name : SettingsTexts::kTerminals)
        m_choices->addItem(text(name));
    // Sets the list only. The terminal box is filled from the environment by resetFromEnvironment,
    // and a change of index made by code does not emit activated.
    m_choices->setCurrentIndex(SettingsTexts::kShownTerminal);
    m_terminal->setAccessibleName(text(SettingsTexts::kTerminalName));
    m_choices->view()->setAccessibleName(text(SettingsTexts::kChoicesName));
    terminalRow->addWidget(m_choices);
    layout->addLayout(terminalRow);
    m_fixedNote->setWordWrap(true);
    m_fixedNote->setObjectName("fixedNote");
    m_fixedNote->hide();
    layout->addWidget(m_fixedNote);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* saveButton = new QPushButton(text(SettingsTexts::kSave));
    auto* closeButton = new QPushButton(text(SettingsTexts::kClose));
    // Push buttons in a dialog are auto-default, so Enter in the terminal box would press one of
    // them; with this off, Enter neither saves nor closes.
    saveButton->setAutoDefault(false);
    closeButton->setAutoDefault(false);
    buttons->addWidget(saveButton);
    buttons->addWidget(closeButton);
    layout->addLayout(buttons);
    resize(460, sizeHint().height());

    // Makes a slot that runs the given member function through CommandMap::run. The pointer is
    // captured by value because the slot outlives this constructor.
    auto wrapped = [this](void (SettingsWindow::*handler)()) {
        return [this, handler] { m_commands.run([this, handler] { (this->*handler)(); }); };
    };
    // clicked, not toggled: the setChecked calls in resetFromEnvironment and changeJdk emit
    // toggled, which would clear JdkDir whenever they switch this button on.
    connect(m_defaultJdk, &QRadioButton::clicked, this, wrapped(&SettingsWindow::useDefaultJdk));
    connect(change, &QAction::triggered, this, wrapped(&SettingsWindow::changeJdk));
    connect(saveEntry, &QAction::triggered, this, wrapped(&SettingsWindow::save));
    connect(saveButton, &QPushButton::clicked, this, wrapped(&SettingsWindow::save));
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    // activated, not currentIndexChanged: picking the entry already shown still copies it.
    connect(m_choices, &QComboBox::activated, this,
            [this](int index) { m_terminal->setText(m_choices->itemText(index)); });

    // resetFromEnvironment does not touch this cell, so a method that changes JdkDir has to set
    // the cell as well, as useDefaultJdk and changeJdk do.
    setGridJdk(m_session.env.JdkDir);
}

QString SettingsWindow::gridJdk() const {
    return m_grid->item(0, 1)->text();
}

void SettingsWindow::setGridJdk(const QString& folder) {
    m_grid->item(0, 1)->setText(folder);
}

bool SettingsWindow::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate)
        resetFromEnvironment();
    return QDialog::event(event);
}

void SettingsWindow::showEvent(QShowEvent* event) {
    // Not every window system activates a window that is shown; the reset must happen anyway.
    resetFromEnvironment();
    QDialog::showEvent(event);
}

void SettingsWindow::resetFromEnvironment() {
    // An empty JdkDir stands for the default JDK and checks the first radio button; a folder
    // checks the second.
    const Environment& env = m_session.env;
    (env.JdkDir.isEmpty() ? m_defaultJdk : m_chosenJdk)->setChecked(true);
    m_terminal->setText(env.TerminalProgram);

    // The policy is asked for at every reset and setEnabled is called with either answer, so a
    // value that is no longer fixed becomes editable again at the next activation.
    const PupilValues::Policy policy = PupilValues::ReadPolicy(env);
    for (QWidget* jdk : std::initializer_list<QWidget*>{m_defaultJdk, m_chosenJdk, m_grid})
        jdk->setEnabled(!policy.jdkFixed);
    for (QWidget* terminal : std::initializer_list<QWidget*>{m_terminal, m_choices})
        terminal->setEnabled(!policy.terminalFixed);
    QStringList reasons;
    if (policy.jdkFixed)
        reasons << text(SettingsTexts::kJdkFixed).arg(policy.file);
    if (policy.terminalFixed)
        reasons << text(SettingsTexts::kTerminalFixed).arg(policy.file);
    m_fixedNote->setText(reasons.join('\n'));
    // isVisibleTo tells whether the note would show with the window, so the comparison also holds
    // while the window is hidden. The window is resized only when the note appears or disappears.
    if (m_fixedNote->isVisibleTo(this) != !reasons.isEmpty()) {
        m_fixedNote->setVisible(!reasons.isEmpty());
        // The window's height follows the note; its width stays the pupil's.
        resize(width(), sizeHint().height());
    }
}

void SettingsWindow::useDefaultJdk() {
    // Closing without saving keeps this change in memory for the session; the file learns of it
    // only when save writes the empty cell.
    m_session.env.JdkDir.clear();
    setGridJdk(QString());
}

void SettingsWindow::changeJdk() {
    const QString folder = m_dialogs.chooseFolder(m_session.env.IdeDir);
    // A cancelled dialog gives an empty folder and leaves the cell, JdkDir and the radio buttons
    // as they were.
    if (!folder.isEmpty()) {
        setGridJdk(folder);
        m_session.env.JdkDir = gridJdk();
        // The grid's menu gets here without a click on the radio button, so the button has to
        // follow the new folder explicitly.
        m_chosenJdk->setChecked(true);
    }
    m_grid->viewport()->update();
}

void SettingsWindow::save() {
    Environment& env = m_session.env;
    const QString jdk = gridJdk();
    // The environment and the terminal process take the new value before the file is written, so a
    // failed write does not hold them back.
    env.TerminalProgram = m_terminal->text();
    m_terminalProcess.setTerminalProgram(env.TerminalProgram);
    // A file that cannot be written leaves the choices in force until the editor closes and
    // says so in the message pane, which the pupil sees once this window has closed.
    try {
        JdkSettingsFile::write(env, jdk, env.TerminalProgram);
    } catch (const CommandError& error) {
        m_messages.setPlainText(
            QString::fromUtf8(SettingsTexts::kSettingsNotSaved).arg(error.text()));
    }
    // Reached after a failed write too, since the error was caught above.
    accept();
}
