#pragma once

#include "SteppedRun.h"
#include "TempIdeFolder.h"
#include "debug/DebugSession.h"
#include "debug/VariablesPanel.h"
#include "editor/JavaEditor.h"

#include <QAction>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTest>
#include <QTreeWidget>
#include <memory>

// A step-by-step run in an editor of its own, with the session's panels and message pane, for
// a program of tests/fixtures/stepper or one given as text; the real checker and stepper.
struct SessionWindow {
    using State = DebugSession::State;

    // A fixture program of tests/fixtures/stepper, or a program of that name with this text.
    explicit SessionWindow(const QString& program = "Loops", const QByteArray& source_text = {}) {
        text = source_text.isEmpty() ? SteppedRun::fixture(program) : source_text;
        source = folder.write(program + ".java", text);
        editor.setBytes(folder.read(program + ".java"));
        for (QAction** a :
             {&actions.start, &actions.into, &actions.over, &actions.out, &actions.cursor,
              &actions.resume, &actions.pause, &actions.stop, &actions.toggle, &actions.back})
            *a = new QAction(&editor);
        session = std::make_unique<DebugSession>(
            editor, messages, actions,
            [this]() -> std::optional<DebugJob> {
                DebugJob job;
                job.java = "java";
                job.checkerJar = QStringLiteral(OMBREL_CHECKER_JAR);
                job.stepperJar = QStringLiteral(OMBREL_STEPPER_JAR);
                job.sourceFile = source;
                job.runTarget = QFileInfo(source).completeBaseName();
                return job;
            },
            [] {});
    }

    // Which commands can act now, in the order of Actions.
    QList<bool> enabled() const {
        QList<bool> on;
        for (QAction* a : {actions.start, actions.into, actions.over, actions.out, actions.cursor,
                           actions.resume, actions.pause, actions.stop, actions.toggle})
            on << a->isEnabled();
        return on;
    }

    bool waitFor(State state, int timeoutMs = 90000) {
        QElapsedTimer clock;
        clock.start();
        while (session->state() != state && clock.elapsed() < timeoutMs)
            QTest::qWait(10);
        return session->state() == state;
    }

    // The line of the fixture that carries the comment "// @marker".
    int line(const char* marker) const { return MarkedLine(text, marker); }

    // Triggers a command that lets the program go on and waits for the stop it ends in.
    bool step(QAction* action) {
        action->trigger();
        return waitFor(State::Suspended);
    }

    QString lastMessage() const {
        const QStringList lines = messages.toPlainText().split('\n');
        return lines.last();
    }

    QStringList variableRows() const {
        QStringList rows;
        QTreeWidget* tree = session->variables().variables();
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            rows << tree->topLevelItem(i)->data(0, Qt::AccessibleTextRole).toString();
        return rows;
    }

    TempIdeFolder folder;
    QByteArray text;
    QString source;
    JavaEditor editor;
    QPlainTextEdit messages;
    DebugSession::Actions actions{};
    std::unique_ptr<DebugSession> session;
};
