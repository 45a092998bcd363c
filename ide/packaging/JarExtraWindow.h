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
// each opening; file_dir.ini in the working folder replaces the list on every activation.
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

private:
    void addButton(const char* objectName, const char* text, std::function<void()> handler);
    void addFile();
    void addFolder();
    void removeSelected();
    void save();

    CommandMap& m_commands;
    Dialogs& m_dialogs;
    const EditingState& m_editing;
    QWidget* m_buttonPanel;
    QListWidget* m_list;
    // Set when a reload failed: the error dialog takes the activation away, and giving it back
    // must not reload, or a broken file would bring the error back for ever.
    bool m_skipNextActivation = false;
};
