#include "mainwindow/MainWindow.h"

#include "about/AboutWindow.h"
#include "about/AuthorWindow.h"
#include "app/Environment.h"
#include "app/Paths.h"
#include "app/StartLog.h"
#include "app/Startup.h"
#include "app/UserFiles.h"
#include "check/DiagnosticsPanel.h"
#include "check/ErrorCheck.h"
#include "classroom/ClassCommands.h"
#include "commands/CommandContext.h"
#include "commands/CommandMap.h"
#include "commands/CommandTable.h"
#include "commands/SourceSaving.h"
#include "debug/DebugCommands.h"
#include "editing/AutoCloseCommand.h"
#include "editing/EditingCommands.h"
#include "editing/FormatCommand.h"
#include "editing/MeaningCompletion.h"
#include "editing/ReferenceCommand.h"
#include "editing/RenameCommand.h"
#include "editor/JavaEditor.h"
#include "io/IoCommands.h"
#include "io/IoPanel.h"
#include "judge/JudgeCommands.h"
#include "mainwindow/EditorCommands.h"
#include "mainwindow/FileCommands.h"
#include "mainwindow/MainWindowTexts.h"
#include "mainwindow/RecoveryKeeper.h"
#include "mainwindow/SnippetCommands.h"
#include "packaging/PackagingCommands.h"
#include "packaging/ShadowingEntry.h"
#include "run/DirectCommands.h"
#include "run/Processes.h"
#include "run/ScriptCommands.h"
#include "run/ToolCommands.h"
#include "settings/SettingsCommands.h"
#include "task/StatementPanel.h"
#include "task/TaskCommands.h"
#include "templates/TemplateCommands.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSessionManager>
#include <QShowEvent>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

namespace {
constexpr int kToolbarHeight = 40;
constexpr int kMessagePaneHeight = 40;
constexpr int kIoPanelHeight = 100;
constexpr int kDiagnosticsHeight = 80;
constexpr int kCheckerStartDelayMs = 300;
constexpr int kSplitterWidth = 5;

// A menu entry that shows its own caption but runs, and follows the state of, a command.
QAction* aliasOf(QAction* command, const QString& caption, QObject* parent) {
    auto* alias = new QAction(command->icon(), caption, parent);
    alias->setProperty("commandId", command->objectName());
    alias->setEnabled(command->isEnabled());
    // Shown beside the caption, but only a key to the menu itself while it is open: the
    // command's own key stays the one that works in the window.
    alias->setShortcut(command->shortcut());
    alias->setShortcutContext(Qt::WidgetShortcut);
    QObject::connect(alias, &QAction::triggered, command, &QAction::trigger);
    QObject::connect(command, &QAction::changed, alias,
                     [alias, command] { alias->setEnabled(command->isEnabled()); });
    return alias;
}
} // namespace

MainWindow::MainWindow(Session& session, Dialogs& dialogs, const QString& exePath,
                       const QStringList& arguments)
    : m_session(session), m_dialogs(dialogs), m_processes(std::make_unique<Processes>()),
      m_commands(new CommandMap(this, dialogs)), m_editor(new JavaEditor),
      m_messages(new QPlainTextEdit), m_ioPanel(new IoPanel(*m_commands)),
      m_statement(new StatementPanel) {
    setWindowTitle(QString::fromUtf8(MainWindowTexts::kApplicationTitle));
    resize(974, 625);

    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_toolbar = buildToolbar();
    layout->addWidget(m_toolbar);

    auto* splitter = new QSplitter(Qt::Vertical);
    splitter->setChildrenCollapsible(false);
    splitter->setHandleWidth(kSplitterWidth);
    // A task's statement stands beside the code, so the pupil reads both at once.
    auto* beside = new QSplitter(Qt::Horizontal);
    beside->setChildrenCollapsible(false);
    beside->setHandleWidth(kSplitterWidth);
    // The find and go-to-line bars come under the editor when first asked for.
    auto* editorColumn = new QWidget;
    auto* editorLayout = new QVBoxLayout(editorColumn);
    editorLayout->setContentsMargins(0, 0, 0, 0);
    editorLayout->setSpacing(0);
    editorLayout->addWidget(m_editor, 1);
    beside->addWidget(editorColumn);
    beside->addWidget(m_statement);
    beside->setStretchFactor(0, 3);
    beside->setStretchFactor(1, 2);
    beside->setSizes({574, 400});
    splitter->addWidget(beside);
    // The error list comes right above the input/output panel when first needed.
    splitter->addWidget(m_ioPanel);
    auto* messageFrame = new QFrame;
    messageFrame->setFrameShape(QFrame::Box);
    auto* messageLayout = new QVBoxLayout(messageFrame);
    messageLayout->setContentsMargins(0, 0, 0, 0);
    messageLayout->addWidget(m_messages);
    m_messages->setMinimumHeight(kMessagePaneHeight);
    splitter->addWidget(messageFrame);
    splitter->setStretchFactor(0, 1);
    splitter->setSizes(
        {625 - kToolbarHeight - kMessagePaneHeight, kIoPanelHeight, kMessagePaneHeight});
    m_ioPanel->hide();
    m_editor->setAccessibleName(QString::fromUtf8(MainWindowTexts::kEditorName));
    m_messages->setAccessibleName(QString::fromUtf8(MainWindowTexts::kMessagesName));
    layout->addWidget(splitter, 1);
    setCentralWidget(central);

    buildMainMenu();
    m_editor->setContextMenu([this] { return contextMenu(); });
    m_context.reset(new CommandContext{m_session, *this, *m_editor, *m_messages, m_dialogs,
                                       *m_ioPanel, *m_processes});
    m_debug = new DebugCommands(*m_commands, *m_context, [splitter](QWidget* panels) {
        // Under the code they step through, above the error list.
        splitter->insertWidget(1, panels);
        splitter->setStretchFactor(1, 0);
    });
    EditorCommands::bind(*m_commands, *m_editor);
    AutoCloseCommand::bind(*m_commands, *m_editor);
    FormatCommand::bind(*m_commands, *m_context);
    FileCommands::bind(*m_commands, *m_context);
    ScriptCommands::bind(*m_commands, *m_context);
    DirectCommands::bind(*m_commands, *m_context);
    ToolCommands::bind(*m_commands, *m_context);
    IoCommands::bind(*m_commands, *m_context);
    PackagingCommands::bind(*m_commands, *m_context);
    SettingsCommands::bind(*m_commands, *m_context);
    SnippetCommands::bind(*m_commands, *m_context);
    TemplateCommands::bind(*m_commands, *m_context);
    m_commands->setMayEnd([this] { return FileCommands::mayDiscardText(*m_context); });
    m_tasks = new TaskCommands(*m_commands, *m_context, *m_statement,
                               [this] { return FileCommands::mayDiscardText(*m_context); });
    JudgeCommands::TaskLink link = m_tasks->link();
    link.placeUnder = [splitter](QWidget* panel) {
        // Right under the code and the statement, above the error list.
        QList<int> sizes = splitter->sizes();
        splitter->insertWidget(1, panel);
        splitter->setStretchFactor(1, 0);
        // Two fifths of the code's height, so the code stays in sight.
        const int height = sizes.value(0) * 2 / 5;
        sizes[0] -= height;
        sizes.insert(1, height);
        splitter->setSizes(sizes);
    };
    JudgeCommands::bind(*m_commands, *m_context, link);
    ClassCommands::bind(*m_commands, *m_context);
    // However a file comes into the editor, a file in a task folder opens as its task.
    for (const char* id : {"cmd.open", "cmd.save", "cmd.save_as", "cmd.starter"})
        connect(m_commands->action(id), &QAction::triggered, this,
                [this] { m_commands->run([this] { m_tasks->follow(); }); });
    bindWindowCommands();
    m_editing = new EditingCommands(
        *m_commands, *m_context, *m_recentMenu,
        [editorLayout](QWidget* bar) { editorLayout->addWidget(bar); },
        [this](const QString& path) {
            m_commands->run([this, &path] {
                FileCommands::openFile(*m_context, path);
                m_tasks->follow();
            });
        });
    m_errorCheck = new ErrorCheck(
        m_session, *m_editor, [this]() -> DiagnosticsPanel& { return *diagnosticsPanel(); }, this);
    m_commands->bind("cmd.check_errors", [this] { m_errorCheck->checkNow(); });
    // The caption names the file the next save writes to: whatever changes that file's name
    // changes the caption too.
    connect(this, &QWidget::windowTitleChanged, m_errorCheck, &ErrorCheck::fileMayBeRenamed);
    new RenameCommand(*m_commands, *m_context, *m_errorCheck, this);
    // The reference stands beside the code, after the statement when a task has one.
    auto* reference = new ReferenceCommand(
        *m_commands, *m_context, *m_errorCheck,
        [beside](QWidget* panel) { beside->addWidget(panel); }, this);
    auto* completion = new MeaningCompletion(*m_commands, *m_context, *m_errorCheck, this);
    completion->setDescribe([reference](const QString& owner, const QString& member,
                                        const QStringList& parameterTypes) {
        return reference->describeHtml(owner, member, parameterTypes);
    });

    m_recovery = std::make_unique<RecoveryKeeper>(m_session, *m_editor);
    // Without a cache or recovery folder of the user's own the pupil is told once, at start.
    const QString missingFolders = UserFiles::MissingFoldersNote();
    if (!missingFolders.isEmpty())
        m_messages->appendPlainText(missingFolders);
    connect(m_recovery.get(), &RecoveryKeeper::copyNotWritten, this,
            [this, told = !missingFolders.isEmpty()](const QString& folder) {
                if (!told)
                    m_messages->appendPlainText(
                        QString::fromUtf8(MainWindowTexts::kCopyNotWritten).arg(folder));
            });
    startUp(exePath, arguments);
    const QString shadow = ShadowingEntry::RenameAside(m_session.env);
    if (!shadow.isEmpty())
        m_messages->appendPlainText(shadow);
    // What the pupil was told at start is what an administrator asks about afterwards.
    for (const QString& note : m_messages->toPlainText().split('\n'))
        StartLog::Add(note);
    m_commands->run([this] { m_tasks->follow(); });
    connect(m_editor, &QsciScintilla::textChanged, this, [this] { m_sessionEndAnswered = false; });
#if QT_CONFIG(sessionmanager)
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
        const bool mayAsk = manager.allowsInteraction();
        const bool mayEnd = mayEndSession(mayAsk);
        if (mayAsk)
            manager.release();
        if (!mayEnd)
            manager.cancel();
    });
#endif

    // The keyboard starts on the toolbar, so a stray key press does not edit the program.
    m_toolbar->setFocus();
}

// This body runs before the members, m_context and m_processes among them, are destroyed and
// before the base class deletes the child widgets.
MainWindow::~MainWindow() {
    // The run ends, and its panels go, while the editor and the panes it speaks to are there.
    delete m_debug;
}

DiagnosticsPanel* MainWindow::diagnosticsPanel() {
    if (m_diagnostics)
        return m_diagnostics;
    // Right under the text it speaks about and what a run or the tests put there, above the
    // input/output panel; hidden while it has no rows.
    auto* splitter = qobject_cast<QSplitter*>(m_ioPanel->parentWidget());
    m_diagnostics = new DiagnosticsPanel;
    const int at = splitter->indexOf(m_ioPanel);
    splitter->insertWidget(at, m_diagnostics);
    QList<int> sizes = splitter->sizes();
    sizes[at] = kDiagnosticsHeight;
    splitter->setSizes(sizes);
    return m_diagnostics;
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The checker's JVM starts a little after the window is up, so that neither the start-up
    // nor the first paint shares the processor with it.
    QTimer::singleShot(kCheckerStartDelayMs, m_errorCheck, &ErrorCheck::windowShown);
    // The checker's JVM itself starts once the window is painted: the map and the first
    // paint never wait for it, and the pupil's first check finds it warm.
    if (!m_painted && windowHandle())
        windowHandle()->installEventFilter(this);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Expose && watched == windowHandle() && !m_painted &&
        windowHandle()->isExposed()) {
        // The window paints itself as this event is handled; the start comes after it.
        m_painted = true;
        windowHandle()->removeEventFilter(this);
        QTimer::singleShot(0, m_errorCheck, &ErrorCheck::warmUp);
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::startUp(const QString& exePath, const QStringList& arguments) {
    // A text left unsaved by an editor that has ended comes before the command-line file,
    // which is not even read when the pupil takes the text back.
    if (const auto left = m_recovery->offerLeftCopies(m_dialogs)) {
        StartUp(m_session, exePath, arguments.mid(0, 1));
        EditingState& editing = m_session.editing;
        editing.ActiveFile = left->copy.activeFile;
        editing.ActiveDir = Paths::folderOf(editing.ActiveFile) + m_session.env.DirSep;
        m_editor->setUnsavedBytes(left->copy.text);
        if (!editing.ActiveFile.isEmpty())
            setWindowTitle(editing.ActiveFile);
        // A file changed after the copy was made is not the one the copy was edited from: its
        // first save asks before it is overwritten.
        if (Recovery::FileNewerThan(left->copy)) {
            editing.LoadedFile = FileStamp();
            editing.LoadedFile.path = editing.ActiveFile; // as if no file had been there
        } else {
            SourceSaving::Remember(editing, editing.ActiveFile);
        }
        m_recovery->takeOver(*left);
    } else {
        const StartupFile file = StartUp(m_session, exePath, arguments);
        if (!file.notice.isEmpty())
            m_messages->appendPlainText(file.notice);
        m_editor->setBytes(file.text.value_or(QByteArray()));
        if (!file.caption.isEmpty())
            setWindowTitle(file.caption);
        if (file.text)
            SourceSaving::Remember(m_session.editing, m_session.editing.ActiveFile, *file.text);
        else
            SourceSaving::Remember(m_session.editing, m_session.editing.ActiveFile);
    }
    m_commands->run([this] {
        if (const auto file = ReadKeywordFile(m_session.env)) {
            m_editor->setCompletionWords(file->words);
            if (!file->notice.isEmpty())
                m_messages->appendPlainText(file->notice);
        }
    });
    m_processes->terminal.setTerminalProgram(m_session.env.TerminalProgram);
    m_version->setText(m_session.env.VersionText);
}

// Also creates m_version, left empty here because the version text is filled in by startUp, later
// in the constructor.
QWidget* MainWindow::buildToolbar() {
    auto* bar = new QFrame;
    bar->setFrameShape(QFrame::Box);
    bar->setFixedHeight(kToolbarHeight);
    bar->setFocusPolicy(Qt::StrongFocus);
    bar->setAccessibleName(QString::fromUtf8(MainWindowTexts::kToolbarName));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(2);
    for (const char* id : CommandTable::toolbar()) {
        auto* button = new QToolButton;
        button->setDefaultAction(m_commands->action(id));
        button->setAutoRaise(true);
        button->setIconSize(QSize(20, 20));
        // A click on a button leaves the keyboard where it was, for example in the editor. The bar
        // itself accepts focus, which the constructor gives it at the end.
        button->setFocusPolicy(Qt::NoFocus);
        if (QByteArray(id) == "cmd.starter")
            button->setAccessibleName(QString::fromUtf8(MainWindowTexts::kStarterName));
        row->addWidget(button);
    }
    row->addStretch(1);
    m_version = new QLabel;
    m_version->setObjectName("versionLabel");
    m_version->setAlignment(Qt::AlignCenter);
    row->addWidget(m_version);
    return bar;
}

void MainWindow::buildMainMenu() {
    QMenu* open[3] = {};
    auto parentOf = [&](int depth) -> QMenu* { return depth > 0 ? open[depth - 1] : nullptr; };
    for (const MenuEntry& entry : CommandTable::mainMenu()) {
        const QByteArray title = entry.title ? QByteArray(entry.title) : QByteArray();
        if (entry.id) {
            parentOf(entry.depth)->addAction(m_commands->action(entry.id));
        } else if (title == "-") {
            parentOf(entry.depth)->addSeparator();
        } else if (title == "@recent") {
            m_recentMenu =
                parentOf(entry.depth)->addMenu(QString::fromUtf8(CommandTable::recentFilesTitle()));
        } else if (title == "@snippets") {
            QMenu* menu = parentOf(entry.depth);
            int next = 0;
            for (const char* caption : CommandTable::snippets()) {
                if (QByteArray(caption) == "-")
                    menu->addSeparator();
                else
                    menu->addAction(m_commands->snippetActions().at(next++));
            }
        } else {
            const QString text = QString::fromUtf8(title);
            open[entry.depth] =
                entry.depth == 0 ? menuBar()->addMenu(text) : parentOf(entry.depth)->addMenu(text);
            // Our own features' menus show their hints; the Parts' menus stay as pupils know them.
            for (const char* own : MainWindowTexts::kOwnMenus)
                if (text == QString::fromUtf8(own))
                    open[entry.depth]->setToolTipsVisible(true);
        }
    }
}

QMenu* MainWindow::contextMenu() {
    if (m_contextMenu)
        return m_contextMenu;
    m_contextMenu = new QMenu(this);
    for (const ContextEntry& entry : CommandTable::contextMenu()) {
        if (QByteArray(entry.id) == "-")
            m_contextMenu->addSeparator();
        else
            m_contextMenu->addAction(aliasOf(m_commands->action(entry.id),
                                             QString::fromUtf8(entry.caption), m_contextMenu));
    }
    return m_contextMenu;
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (m_sessionEndAnswered) {
        m_debug->stop();
        event->accept(); // what the session's end left on disk stays as it is
        return;
    }
    // Starts as false so that a save that throws, which skips the assignment, counts as a refusal
    // and keeps the window open.
    bool mayClose = false;
    m_commands->run([this, &mayClose] { mayClose = FileCommands::mayDiscardText(*m_context); });
    if (!mayClose) {
        event->ignore();
        return;
    }
    // Stopped only once the answer is yes: a pupil who cancels keeps the debug run going.
    m_debug->stop();
    // The text is now saved or given up on purpose, so its copy must not be offered at the next
    // start.
    m_recovery->dropCopy();
    event->accept();
}

bool MainWindow::mayEndSession(bool mayAsk) {
    // No dialog may be shown, so the unsaved text goes into the recovery copy, which startUp
    // offers next time. closeEvent then neither asks nor drops that copy.
    if (!mayAsk) {
        m_recovery->writePending();
        m_sessionEndAnswered = true;
        return true;
    }
    bool mayEnd = false;
    m_commands->run([this, &mayEnd] { mayEnd = FileCommands::mayDiscardText(*m_context); });
    if (mayEnd)
        m_recovery->dropCopy();
    // A refusal is stored as false, so closing the window later asks again.
    m_sessionEndAnswered = mayEnd;
    return mayEnd;
}

void MainWindow::bindWindowCommands() {
    QAction* messages = m_commands->action("cmd.toggle_messages");
    // Hides the frame around the pane, its parent through the layout, so that the border goes too
    // and the splitter gets the space back.
    m_commands->bind("cmd.toggle_messages", [this, messages] {
        m_messages->parentWidget()->setVisible(messages->isChecked());
    });
    // Goes through closeEvent, so the command asks about unsaved text just as the close box does.
    m_commands->bind("cmd.close", [this] { close(); });
    // The secondary windows are made when first asked for, then live for the whole run and
    // are shown modally on demand.
    m_commands->bind("cmd.about", [this] {
        if (!m_about)
            m_about = new AboutWindow(m_session.env.VersionText, this);
        m_about->exec();
    });
    m_commands->bind("cmd.author", [this] {
        if (!m_author)
            m_author = new AuthorWindow(this);
        m_author->exec();
    });
}
