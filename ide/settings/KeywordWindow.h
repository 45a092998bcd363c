#pragma once

#include "settings/KeywordList.h"

#include <QDialog>

class CommandMap;
class JavaEditor;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
struct Environment;

// Edits key_java.ini, the entries of the editor's completion popup. The list shows the file
// anew on every activation; the editor's completion follows the file only on "Выход".
class KeywordWindow : public QDialog {
    Q_OBJECT
public:
    KeywordWindow(const Environment& env, JavaEditor& editor, CommandMap& commands,
                  QPlainTextEdit& messages, QWidget* parent = nullptr);

    QListWidget* list() const { return m_list; }
    QLineEdit* entryEdit() const { return m_entry; }
    QPushButton* button(const char* caption) const;
    QStringList shownEntries() const;
    int selectedRow() const; // -1 when nothing is selected

    void reload();
    void add();
    void search();
    void removeSelected();
    void sort();
    void save();
    void exit();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void showEntries();
    void selectRow(int row);
    // Runs a button's action; after a failure the list is kept through the next activation,
    // which the error dialog itself causes, so unsaved entries survive a failed save.
    void runAction(void (KeywordWindow::*action)());
    void activated();

    const Environment& m_env;
    JavaEditor& m_editor;
    CommandMap& m_commands;
    QPlainTextEdit& m_messages;
    KeywordList m_entries;
    QListWidget* m_list;
    QLineEdit* m_entry;
    QList<QPushButton*> m_buttons;
    bool m_reportedThisOpening = false;
    // The last save of this opening could not write the file: the list is kept on activation
    // and the editor completes with the entries shown.
    bool m_saveFailed = false;
    bool m_keepListOnActivation = false;
};
