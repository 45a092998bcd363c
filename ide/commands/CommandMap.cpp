/*
 * Builds a disabled action for each table row and each snippet caption that is not a separator,
 * all owned by the given widget. Handlers come later: bind finds an action by id and passes it to
 * bindAction, which enables it and sends its triggers through run. There a CommandError or
 * std::exception becomes a question to the pupil, repeated until it is settled.
 */
#include "commands/CommandMap.h"

#include "app/CommandError.h"
#include "app/StartLog.h"
#include "commands/CommandTable.h"
#include "commands/Dialogs.h"
#include "commands/Icons.h"

#include <QAction>
#include <QApplication>
#include <QWidget>

CommandMap::CommandMap(QWidget* owner, Dialogs& dialogs) : QObject(owner), m_dialogs(dialogs) {
    for (const CommandSpec& spec : CommandTable::commands()) {
        auto* action = new QAction(Icons::command(spec.id), QString::fromUtf8(spec.caption), owner);
        action->setObjectName(spec.id);
        if (spec.hint)
            action->setToolTip(QString::fromUtf8(spec.hint));
        if (spec.shortcut) {
            QList<QKeySequence> keys;
            for (const QString& key : QString::fromLatin1(spec.shortcut).split(';'))
                keys << QKeySequence(key);
            action->setShortcuts(keys);
            action->setShortcutContext(Qt::WindowShortcut);
        }
        action->setCheckable(spec.checkable);
        action->setChecked(spec.checked);
        if (spec.bold) {
            QFont font = action->font();
            font.setBold(true);
            action->setFont(font);
        }
        action->setEnabled(false);
        // A shortcut works only while its action belongs to a widget, so this keeps the keys of
        // commands that stand in no menu working.
        owner->addAction(action);
        m_actions.insert(spec.id, action);
    }
    for (const char* caption : CommandTable::snippets()) {
        if (QByteArray(caption) == "-")
            continue;
        auto* action = new QAction(Icons::command(CommandTable::kSnippetId),
                                   QString::fromUtf8(caption), owner);
        action->setObjectName(CommandTable::kSnippetId);
        // The size is read before the append, so the first caption gets 0, and skipped separators
        // take no number.
        action->setData(int(m_snippets.size()));
        action->setEnabled(false);
        m_snippets << action;
    }
}

QAction* CommandMap::action(const char* id) const {
    QAction* action = m_actions.value(QString::fromLatin1(id));
    // An id missing from the table yields a null action, which bindAction would dereference.
    Q_ASSERT_X(action, "CommandMap::action", id);
    return action;
}

void CommandMap::bind(const char* id, std::function<void()> handler) {
    bindAction(action(id), std::move(handler));
}

void CommandMap::bindAction(QAction* command, std::function<void()> handler) {
    command->setEnabled(true);
    // Connections add up: binding an action twice runs both handlers on one trigger.
    connect(command, &QAction::triggered, this,
            [this, handler = std::move(handler)] { run(handler); });
}

void CommandMap::run(const std::function<void()>& body) {
    QString error;
    try {
        body();
        return;
    } catch (const CommandError& e) {
        error = e.text();
    } catch (const std::exception& e) {
        error = QString::fromLocal8Bit(e.what());
    }
    // Logged once, before the loop; a later failure of m_mayEnd is shown but not logged here.
    StartLog::Add(error);
    while (!m_dialogs.continueAfterError(error)) {
        try {
            // Without a setMayEnd call the program ends with no further question.
            if (m_mayEnd && !m_mayEnd())
                return; // the pupil went back to the text
            // Queued, so that ending also works before the event loop has started and from
            // inside a modal window: every loop then quits and the application is destroyed
            // normally.
            QMetaObject::invokeMethod(
                qApp, [] { QApplication::exit(1); }, Qt::QueuedConnection);
            return;
        } catch (const CommandError& e) {
            error = e.text(); // the save before ending failed: said, and asked again
        }
    }
}
