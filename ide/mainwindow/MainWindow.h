#pragma once

#include <QMainWindow>
#include <memory>

class AboutWindow;
class AuthorWindow;
class CommandMap;
class DebugCommands;
class DiagnosticsPanel;
class EditingCommands;
class ErrorCheck;
struct CommandContext;
struct Processes;
class Dialogs;
class IoPanel;
class JavaEditor;
class QLabel;
class QMenu;
class QPlainTextEdit;
class RecoveryKeeper;
class StatementPanel;
class TaskCommands;
struct Session;

// The pupil's whole working surface: toolbar, source editor, input/output panel (hidden at
// start) and the two-line message pane, with the main menu and the editor's context menu.
// Construction runs start-up: it fills the session from the executable's folder and opens
// command-line argument 1.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(Session& session, Dialogs& dialogs, const QString& exePath,
               const QStringList& arguments);
    ~MainWindow() override;

    CommandMap& commands() const { return *m_commands; }
    JavaEditor* editor() const { return m_editor; }
    QPlainTextEdit* messagePane() const { return m_messages; }
    IoPanel* ioPanel() const { return m_ioPanel; }
    QLabel* versionLabel() const { return m_version; }
    QWidget* toolbar() const { return m_toolbar; }
    // The editor's context menu, made when first asked for.
    QMenu* contextMenu();
    Processes& processes() const { return *m_processes; }
    // The error list, made (hidden, under the code and the panels put there) when first asked
    // for: the check asks when it has rows to show.
    DiagnosticsPanel* diagnosticsPanel();
    ErrorCheck& errorCheck() const { return *m_errorCheck; }
    RecoveryKeeper& recovery() const { return *m_recovery; }
    StatementPanel* statementPanel() const { return m_statement; }
    TaskCommands& tasks() const { return *m_tasks; }
    DebugCommands& debug() const { return *m_debug; }
    EditingCommands& editing() const { return *m_editing; }

    // The desktop's session is ending: true when it may, false to ask the session manager to
    // cancel. mayAsk is false when the session manager allows no question; then the unsaved
    // text stays in its recovery copy for the next start.
    bool mayEndSession(bool mayAsk);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void startUp(const QString& exePath, const QStringList& arguments);
    QWidget* buildToolbar();
    void buildMainMenu();
    void bindWindowCommands();

    Session& m_session;
    Dialogs& m_dialogs;
    bool m_painted = false; // the window has been painted once
    std::unique_ptr<Processes> m_processes;
    CommandMap* m_commands;
    JavaEditor* m_editor;
    QPlainTextEdit* m_messages;
    IoPanel* m_ioPanel;
    DiagnosticsPanel* m_diagnostics = nullptr;
    StatementPanel* m_statement;
    TaskCommands* m_tasks = nullptr;
    DebugCommands* m_debug = nullptr;
    EditingCommands* m_editing = nullptr;
    QMenu* m_recentMenu = nullptr;
    ErrorCheck* m_errorCheck = nullptr;
    QWidget* m_toolbar;
    QLabel* m_version;
    QMenu* m_contextMenu = nullptr;
    std::unique_ptr<CommandContext> m_context;
    std::unique_ptr<RecoveryKeeper> m_recovery; // destroyed before the editor it copies
    // The session's end has been answered (or could not be asked) and nothing typed since: the
    // close that follows it asks no second time.
    bool m_sessionEndAnswered = false;
    AboutWindow* m_about = nullptr;
    AuthorWindow* m_author = nullptr;
};
