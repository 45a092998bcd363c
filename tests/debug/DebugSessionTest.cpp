/*
 * Works DebugSession the way a pupil does, by triggering its actions, and checks the enabled
 * commands, the current line, the variables and the messages. Window sets up the editor, the
 * message pane, the actions and the session on a copy of the Loops.java fixture. Triggering an
 * action changes the state at once, while stops and ends arrive from a real stepper process
 * through the event loop, so the tests wait for a state before they look at what it shows.
 */
#include "debug/DebugSession.h"
#include "TempIdeFolder.h"
#include "debug/ConsolePanel.h"
#include "debug/DebugTexts.h"
#include "debug/EditorMarks.h"
#include "debug/VariablesPanel.h"
#include "editor/JavaEditor.h"

#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QTest>
#include <QTreeWidget>
#include <csignal>
#include <gtest/gtest.h>

namespace {

using State = DebugSession::State;

struct Window {
    Window() {
        QFile fixture(OMBREL_FIXTURES_DIR "/stepper/Loops.java");
        EXPECT_TRUE(fixture.open(QIODevice::ReadOnly));
        source = folder.write("Loops.java", fixture.readAll());
        // The editor gets the same bytes that are compiled from disk, so the line numbers agree.
        editor.setBytes(folder.read("Loops.java"));
        // The session is given the finished set, so the actions must exist before it is built. The
        // editor is their parent and deletes them.
        for (QAction** a :
             {&actions.start, &actions.into, &actions.over, &actions.out, &actions.cursor,
              &actions.resume, &actions.pause, &actions.stop, &actions.toggle})
            *a = new QAction(&editor);
        session = std::make_unique<DebugSession>(
            editor, messages, actions,
            [this]() -> std::optional<DebugJob> {
                DebugJob job;
                job.java = "java";
                job.checkerJar = QStringLiteral(OMBREL_CHECKER_JAR);
                job.stepperJar = QStringLiteral(OMBREL_STEPPER_JAR);
                job.sourceFile = source;
                job.runTarget = "Loops";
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

    // Returns at once if the state already holds. After a step this works because triggering the
    // action leaves Suspended before it returns; otherwise the old stop would be taken for the new
    // one.
    bool waitFor(State state, int timeoutMs = 90000) {
        QElapsedTimer clock;
        clock.start();
        while (session->state() != state && clock.elapsed() < timeoutMs)
            QTest::qWait(10);
        return session->state() == state;
    }

    // Reads the accessible text of the top rows; rows nested under them are left out.
    QStringList variableRows() const {
        QStringList rows;
        QTreeWidget* tree = session->variables().variables();
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            rows << tree->topLevelItem(i)->data(0, Qt::AccessibleTextRole).toString();
        return rows;
    }

    TempIdeFolder folder;
    QString source;
    JavaEditor editor;
    QPlainTextEdit messages;
    DebugSession::Actions actions{};
    // Declared last and so destroyed first, while the editor, messages and actions it was given
    // still exist.
    std::unique_ptr<DebugSession> session;
};

TEST(DebugSessionTest, StepsShowTheArrowAndVariablesWithTheTextReadOnlyUntilStopped) {
    Window w;
    //                                start  into   over   out    cursor resume pause  stop   toggle
    EXPECT_EQ(w.enabled(), (QList<bool>{true, true, true, false, true, false, false, false, true}));

    w.actions.into->trigger(); // F7 starts a run when none runs
    // While the program is being launched, just stop and toggle can act.
    EXPECT_EQ(w.enabled(),
              (QList<bool>{false, false, false, false, false, false, false, true, true}));
    EXPECT_TRUE(w.editor.isReadOnly());
    EXPECT_TRUE(w.messages.toPlainText().contains(QString::fromUtf8(DebugTexts::kReadOnly)));
    ASSERT_TRUE(w.waitFor(State::Suspended)) << w.messages.toPlainText().toStdString();
    EXPECT_EQ(w.enabled(), (QList<bool>{false, true, true, true, true, true, false, true, true}));
    EXPECT_EQ(w.session->marks().currentLine(), 14);
    EXPECT_EQ(w.variableRows(), QStringList{"args = String[0]"});
    EXPECT_FALSE(w.session->panels()->isHidden());

    for (int i = 0; i < 3; ++i) {
        w.actions.over->trigger();
        // Running differs from launching by pause being on; the step commands stay off until the
        // next stop.
        EXPECT_EQ(w.enabled(),
                  (QList<bool>{false, false, false, false, false, false, true, true, true}));
        ASSERT_TRUE(w.waitFor(State::Suspended));
    }
    EXPECT_EQ(w.session->marks().currentLine(), 15);
    EXPECT_EQ(w.variableRows(), (QStringList{"args = String[0]", "sum = 1", "i = 1"}));
    // Typing is refused while the program runs under the stepper.
    const QByteArray before = w.editor.bytes();
    w.editor.setFocus();
    QTest::keyClicks(&w.editor, "x");
    EXPECT_EQ(w.editor.bytes(), before);

    // Read before the stop, while there is a process to ask. It serves below as the number of the
    // process group.
    const qint64 group = w.session->run().stepper().processId();
    w.actions.stop->trigger();
    ASSERT_TRUE(w.waitFor(State::Idle));
    EXPECT_FALSE(w.editor.isReadOnly());
    // Lines count from 1, so 0 means that no arrow is shown.
    EXPECT_EQ(w.session->marks().currentLine(), 0);
    EXPECT_TRUE(w.variableRows().isEmpty());
    EXPECT_TRUE(w.messages.toPlainText().endsWith(QString::fromUtf8(DebugTexts::kStoppedByPupil)));
    EXPECT_EQ(w.enabled(), (QList<bool>{true, true, true, false, true, false, false, false, true}));
    // Killed at once; the program's process is gone once its parent's end is noticed.
    QElapsedTimer clock;
    clock.start();
    // Signal 0 sends nothing and just asks whether a target exists; the minus sign addresses the
    // whole group. A result other than 0 ends the wait.
    while (::kill(-pid_t(group), 0) == 0 && clock.elapsed() < 10000)
        QTest::qWait(50);
    EXPECT_NE(::kill(-pid_t(group), 0), 0);
}

TEST(DebugSessionTest, RunToCursorStartsTheRunAndAStopMarkSetMeanwhileIsHonoured) {
    Window w;
    w.editor.setCursorPosition(20, 0); // line 21: "System.out.println(d + f);"
    w.actions.cursor->trigger();
    ASSERT_TRUE(w.waitFor(State::Suspended));
    // The first stop at main goes on to the caret's line by itself.
    QElapsedTimer clock;
    clock.start();
    // Suspended may already hold for the stop at main, so this wait goes by the line and not by
    // the state.
    while (w.session->marks().currentLine() != 21 && clock.elapsed() < 90000)
        QTest::qWait(10);
    EXPECT_EQ(w.session->marks().currentLine(), 21);
    EXPECT_TRUE(w.variableRows().contains("f = 6"));

    w.actions.resume->trigger();
    // Until the next stop the pupil is told how to see where the program is.
    EXPECT_TRUE(w.messages.toPlainText().contains(QString::fromUtf8(DebugTexts::kRunning)));
    ASSERT_TRUE(w.waitFor(State::Idle));
    EXPECT_TRUE(w.messages.toPlainText().endsWith(QString::fromUtf8(DebugTexts::kFinished).arg(0)));
    EXPECT_TRUE(w.session->console().output()->toPlainText().contains("18\n"));
}

} // namespace
