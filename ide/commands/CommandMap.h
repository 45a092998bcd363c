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
    // where the pupil goes on with the state reached so far or ends the program: after the
    // question about unsaved text (setMayEnd), whose "cancel" goes on too.
    void run(const std::function<void()>& body);
    // Asked before the error dialog ends the program: false to go on. It may throw (a save
    // that fails): its error is shown in the same dialog again.
    void setMayEnd(std::function<bool()> mayEnd) { m_mayEnd = std::move(mayEnd); }

private:
    Dialogs& m_dialogs;
    std::function<bool()> m_mayEnd;
    QHash<QString, QAction*> m_actions;
    QList<QAction*> m_snippets;
};
