#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>

class CommandMap;
class Dialogs;
class QListWidget;
struct EditingState;

// The "Jar+" window: the files and folders that a jar gets besides the compiled classes, as
// names relative to the program's folder. It lives for the whole run, so its list outlasts
// each opening; file_dir.ini in the working folder replaces the list whenever the pupil comes
// to the window, but not when the window gets the activation back from a dialog of its own.
class JarExtraWindow : public QDialog {
    Q_OBJECT
public:
    JarExtraWindow(CommandMap& commands, Dialogs& dialogs, const EditingState& editing,
                   QWidget* parent);

    QStringList entries() const;
    void replaceEntries(const QStringList& entries);
    // Replaces the list with the lines of the file when it exists; throws CommandError when
    // it exists but cannot be read.
    void reloadFrom(const QString& path);

    QListWidget* list() const { return m_list; }

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void addButton(const char* objectName, const char* text, std::function<void()> handler);
    // Runs a handler of this window through the command map's error wrapper.
    void runOwn(const std::function<void()>& handler);
    void addFile();
    void addFolder();
    void removeSelected();
    void save();

    CommandMap& m_commands;
    Dialogs& m_dialogs;
    const EditingState& m_editing;
    QWidget* m_buttonPanel;
    QListWidget* m_list;
    // Set when this window opens a dialog (file, folder, or the error dialog of a failure):
    // the window manager gives the activation back when the dialog closes, and that is not the
    // pupil coming back, so it must not replace the entry just chosen nor bring a broken
    // file's error back for ever. Cleared by that activation, by a deactivation outside this
    // window's handlers (the pupil went elsewhere, so the next activation is a return) and by
    // showing the window.
    bool m_ownDialogReturns = false;
    // While one of this window's handlers runs, a lost activation went to its own dialog.
    int m_ownHandlersRunning = 0;
};
