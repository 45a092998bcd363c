#pragma once

#include <QDialog>

class CommandMap;
class Dialogs;
class ProcessObject;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QRadioButton;
class QTableWidget;
struct Session;

// Chooses the JDK folder and the terminal emulator. Both work on the shared environment: a
// JDK folder is in force as soon as it is chosen (or cleared), the terminal once it is saved;
// jdk.ini carries both to the next start.
class SettingsWindow : public QDialog {
    Q_OBJECT
public:
    SettingsWindow(Session& session, ProcessObject& terminal, Dialogs& dialogs,
                   CommandMap& commands, QPlainTextEdit& messages, QWidget* parent = nullptr);

    QRadioButton* defaultJdkButton() const { return m_defaultJdk; }
    QRadioButton* chosenJdkButton() const { return m_chosenJdk; }
    QTableWidget* grid() const { return m_grid; }
    QMenu* gridMenu() const { return m_gridMenu; }
    QLineEdit* terminalEdit() const { return m_terminal; }
    QComboBox* terminalChoices() const { return m_choices; }
    // Why some values are greyed (the administrator fixed them); hidden when none is.
    QLabel* fixedNote() const { return m_fixedNote; }

    // The grid's value for "JDK", which always equals JdkDir.
    QString gridJdk() const;

    void useDefaultJdk();
    void changeJdk();
    void save();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Every activation shows the environment as it is now; an unsaved terminal text is lost.
    // Values the administrator fixed are greyed, with the reason below them.
    void resetFromEnvironment();
    void setGridJdk(const QString& folder);

    Session& m_session;
    ProcessObject& m_terminalProcess;
    Dialogs& m_dialogs;
    CommandMap& m_commands;
    QPlainTextEdit& m_messages;
    QRadioButton* m_defaultJdk;
    QRadioButton* m_chosenJdk;
    QTableWidget* m_grid;
    QMenu* m_gridMenu;
    QLineEdit* m_terminal;
    QComboBox* m_choices;
    QLabel* m_fixedNote;
};
