#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <functional>

class Dialogs;
class QAction;
class QWidget;

// Owns one QAction per command id (objectName = id) and runs every handler inside the
// error wrapper. An action without a handler stays disabled: a command not built yet is
// visible but cannot be chosen.
class CommandMap : public QObject {
    Q_OBJECT
public:
    CommandMap(QWidget* owner, Dialogs& dialogs);

    QAction* action(const char* id) const;
    const QList<QAction*>& snippetActions() const { return m_snippets; }

    // Enables the command and makes a trigger run the handler through run().
    void bind(const char* id, std::function<void()> handler);
    // The same for an action that has no id of its own (the snippet items share theirs).
    void bindAction(QAction* action, std::function<void()> handler);

    // Runs a command body; a failure it does not handle shows the general error dialog,
    // where the pupil goes on with the state reached so far or ends the program at once.
    void run(const std::function<void()>& body);

private:
    Dialogs& m_dialogs;
    QHash<QString, QAction*> m_actions;
    QList<QAction*> m_snippets;
};
