#include "debug/DebugSession.h"
#include "SessionWindow.h"
#include "SteppedRun.h"
#include "TempIdeFolder.h"
#include "debug/ConsolePanel.h"
#include "debug/DebugTexts.h"
#include "debug/EditorMarks.h"
#include "debug/VariablesPanel.h"
#include "debug/WatchPanel.h"
#include "editor/JavaEditor.h"

#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolTip>
#include <QTreeWidget>
#include <csignal>
#include <gtest/gtest.h>

namespace {

using State = DebugSession::State;
using Window = SessionWindow;

TEST(DebugSessionTest, StepsShowTheArrowAndVariablesWithTheTextReadOnlyUntilStopped) {
    Window w;
    //                                start  into   over   out    cursor resume pause  stop   toggle
    EXPECT_EQ(w.enabled(), (QList<bool>{true, true, true, false, true, false, false, false, true}));

    w.actions.into->trigger(); // F7 starts a run when none runs
    EXPECT_EQ(w.enabled(),
              (QList<bool>{false, false, false, false, false, false, false, true, true}));
    EXPECT_TRUE(w.editor.isReadOnly());
    ASSERT_TRUE(w.waitFor(State::Suspended)) << w.messages.toPlainText().toStdString();
    // Said once the run has started.
    EXPECT_EQ(w.messages.toPlainText().count(QString::fromUtf8(DebugTexts::kReadOnly)), 1);
    EXPECT_EQ(w.enabled(), (QList<bool>{false, true, true, true, true, true, false, true, true}));
    EXPECT_EQ(w.session->marks().currentLine(), 14);
    EXPECT_EQ(w.variableRows(), QStringList{"args = String[0]"});
    EXPECT_FALSE(w.session->panels()->isHidden());

    for (int i = 0; i < 3; ++i) {
        w.actions.over->trigger();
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

    const qint64 group = w.session->run().stepper().processId();
    w.actions.stop->trigger();
    ASSERT_TRUE(w.waitFor(State::Idle));
    EXPECT_FALSE(w.editor.isReadOnly());
    EXPECT_EQ(w.session->marks().currentLine(), 0);
    EXPECT_TRUE(w.variableRows().isEmpty());
    EXPECT_TRUE(w.messages.toPlainText().endsWith(QString::fromUtf8(DebugTexts::kStoppedByPupil)));
    EXPECT_EQ(w.enabled(), (QList<bool>{true, true, true, false, true, false, false, false, true}));
    // Killed at once; the program's process is gone once its parent's end is noticed.
    QElapsedTimer clock;
    clock.start();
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

TEST(DebugSessionTest, TheMessagePaneSaysWhereAndWhyAtEveryStopAndWhenTheProgramWaitsForInput) {
    Window w("Reads");
    const auto stopAt = [&](const char* marker, const char* reason) {
        return QString::fromUtf8(DebugTexts::kStopAt)
            .arg(w.line(marker))
            .arg(QString::fromUtf8(reason));
    };
    ASSERT_TRUE(w.step(w.actions.start));
    EXPECT_EQ(w.lastMessage(), stopAt("first", DebugTexts::kReasonStart));
    ASSERT_TRUE(w.step(w.actions.over));
    EXPECT_EQ(w.lastMessage(), stopAt("read", DebugTexts::kReasonStep));

    // nextInt waits for the pupil: the pane says so, the arrow stays on the line that reads
    // and the console's input line has the keyboard.
    w.session->panels()->activateWindow();
    w.actions.over->trigger();
    QElapsedTimer clock;
    clock.start();
    const QString waiting = QString::fromUtf8(DebugTexts::kWaitingInput);
    while (w.lastMessage() != waiting && clock.elapsed() < 30000)
        QTest::qWait(20);
    ASSERT_EQ(w.lastMessage(), waiting);
    EXPECT_EQ(w.session->state(), State::Running);
    EXPECT_EQ(w.session->marks().currentLine(), w.line("read"));
    QLineEdit* input = w.session->console().input();
    EXPECT_TRUE(input->hasFocus());
    QTest::keyClicks(input, "3");
    QTest::keyClick(input, Qt::Key_Return);
    ASSERT_TRUE(w.waitFor(State::Suspended));
    EXPECT_EQ(w.session->marks().currentLine(), w.line("read") + 1);
    EXPECT_EQ(w.messages.toPlainText().count(waiting), 1); // said once for the one wait

    w.editor.setCursorPosition(w.line("print") - 1, 0);
    ASSERT_TRUE(w.step(w.actions.cursor));
    EXPECT_EQ(w.lastMessage(), stopAt("print", DebugTexts::kReasonCursor));
    w.session->marks().toggle(w.line("divide"));
    ASSERT_TRUE(w.step(w.actions.resume));
    EXPECT_EQ(w.lastMessage(), stopAt("divide", DebugTexts::kReasonBreak));
    ASSERT_TRUE(w.step(w.actions.resume));
    EXPECT_EQ(w.lastMessage(),
              QString::fromUtf8(DebugTexts::kStopAt)
                  .arg(w.line("divide"))
                  .arg(QString::fromUtf8(DebugTexts::kReasonException).arg("деление на ноль")));
    w.actions.stop->trigger();
    ASSERT_TRUE(w.waitFor(State::Idle));
}

TEST(DebugSessionTest, APauseSaysWhereTheRunningProgramWasStopped) {
    Window w("Forever");
    ASSERT_TRUE(w.step(w.actions.start));
    w.actions.resume->trigger();
    EXPECT_EQ(w.lastMessage(), QString::fromUtf8(DebugTexts::kRunning));
    QTest::qWait(300);
    ASSERT_TRUE(w.step(w.actions.pause));
    const int line = w.session->marks().currentLine();
    EXPECT_TRUE(line == w.line("spin") || line == w.line("wrap") || line == w.line("spin") - 1)
        << line;
    EXPECT_EQ(w.lastMessage(), QString::fromUtf8(DebugTexts::kStopAt)
                                   .arg(line)
                                   .arg(QString::fromUtf8(DebugTexts::kReasonPause)));
    w.actions.stop->trigger();
    ASSERT_TRUE(w.waitFor(State::Idle));
}

TEST(DebugSessionTest, RowsThePupilOpenedStayOpenAcrossStepsAndACallIntoAnotherMethod) {
    Window w("Reads");
    ASSERT_TRUE(w.step(w.actions.start));
    w.session->console().input()->setText("3");
    emit w.session->console().input()->returnPressed();
    w.editor.setCursorPosition(w.line("fill") - 1, 0);
    ASSERT_TRUE(w.step(w.actions.cursor));
    QTreeWidget* tree = w.session->variables().variables();
    const auto row = [&](const QString& text) -> QTreeWidgetItem* {
        for (QTreeWidgetItem* item : tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive))
            return item;
        return nullptr;
    };
    ASSERT_NE(row("a = int[3]"), nullptr) << w.variableRows().join(", ").toStdString();
    EXPECT_FALSE(row("a = int[3]")->isExpanded());
    row("a = int[3]")->setExpanded(true); // as a click on its arrow does
    ASSERT_TRUE(w.step(w.actions.into));  // into square(0): other rows
    EXPECT_EQ(w.session->marks().currentLine(), w.line("square"));
    EXPECT_EQ(row("a = int[3]"), nullptr);
    ASSERT_TRUE(w.step(w.actions.out));
    EXPECT_EQ(w.session->marks().currentLine(), w.line("fill"));
    ASSERT_NE(row("a = int[3]"), nullptr);
    EXPECT_TRUE(row("a = int[3]")->isExpanded());
    ASSERT_TRUE(w.step(w.actions.over)); // the loop's next round
    EXPECT_EQ(w.session->marks().currentLine(), w.line("fill") - 1);
    ASSERT_NE(row("a = int[3]"), nullptr);
    EXPECT_TRUE(row("a = int[3]")->isExpanded());
    ASSERT_NE(row("a[0] = 0"), nullptr);
    EXPECT_FALSE(row("i = 0")->isExpanded());
    // Closed by the pupil, it stays closed.
    row("a = int[3]")->setExpanded(false);
    ASSERT_TRUE(w.step(w.actions.over));
    ASSERT_TRUE(w.step(w.actions.over));
    ASSERT_NE(row("a = int[3]"), nullptr);
    EXPECT_FALSE(row("a = int[3]")->isExpanded());
    w.actions.stop->trigger();
    ASSERT_TRUE(w.waitFor(State::Idle));
}

TEST(DebugSessionTest, WatchedExpressionsShowAtEachStopAndStayForTheFile) {
    Window w;
    WatchPanel& panel = w.session->watches();
    EXPECT_EQ(panel.list()->accessibleName(), QString::fromUtf8(DebugTexts::kWatches));
    const auto rows = [&] {
        QStringList all;
        for (int i = 0; i < panel.list()->count(); ++i)
            all << panel.list()->item(i)->data(Qt::AccessibleTextRole).toString();
        return all;
    };
    const auto add = [&](const char* expression) {
        QTest::keyClicks(panel.addLine(), QString::fromUtf8(expression));
        QTest::keyClick(panel.addLine(), Qt::Key_Return);
    };
    ASSERT_TRUE(w.step(w.actions.start));
    add("sum + 1");
    add("i * 10");
    add("sum / i");
    EXPECT_TRUE(panel.addLine()->text().isEmpty());
    // Before its declaration "sum" is not visible yet.
    QElapsedTimer clock;
    clock.start();
    while (rows().value(0).startsWith("sum + 1 — значение") && clock.elapsed() < 30000)
        QTest::qWait(10);
    EXPECT_EQ(rows(), (QStringList{"sum + 1 — переменная «sum» здесь не видна",
                                   "i * 10 — переменная «i» здесь не видна",
                                   "sum / i — переменная «sum» здесь не видна"}));
    ASSERT_TRUE(w.step(w.actions.over));
    EXPECT_EQ(rows(), (QStringList{"sum + 1 = 1", "i * 10 — переменная «i» здесь не видна",
                                   "sum / i — переменная «i» здесь не видна"}));
    ASSERT_TRUE(w.step(w.actions.over));
    EXPECT_EQ(rows(), (QStringList{"sum + 1 = 1", "i * 10 = 10", "sum / i = 0"}));
    ASSERT_TRUE(w.step(w.actions.over)); // sum += i
    EXPECT_EQ(rows(), (QStringList{"sum + 1 = 2", "i * 10 = 10", "sum / i = 1"}));
    EXPECT_TRUE(panel.list()->item(0)->font().bold());
    EXPECT_FALSE(panel.list()->item(1)->font().bold());

    // Delete takes the chosen row away.
    panel.list()->setCurrentRow(2);
    QTest::keyClick(panel.list(), Qt::Key_Delete);
    EXPECT_EQ(panel.watches().size(), 2);
    // Stop when it changes: the run goes on and stops after the line that changed "sum + 1".
    panel.list()->item(0)->setCheckState(Qt::Checked);
    ASSERT_TRUE(w.step(w.actions.resume));
    EXPECT_EQ(w.lastMessage(),
              QString::fromUtf8(DebugTexts::kStopAt)
                  .arg(w.session->marks().currentLine())
                  .arg(QString::fromUtf8(DebugTexts::kReasonWatch).arg("sum + 1")));
    EXPECT_EQ(rows().value(0), "sum + 1 = 4");
    w.actions.stop->trigger();
    ASSERT_TRUE(w.waitFor(State::Idle));

    // The next run of the same file keeps them, values to come.
    ASSERT_TRUE(w.step(w.actions.start));
    EXPECT_EQ(panel.watches().size(), 2);
    EXPECT_TRUE(panel.watches()[0].stopWhenChanged);
    w.actions.stop->trigger();
    ASSERT_TRUE(w.waitFor(State::Idle));
    EXPECT_EQ(rows().value(1), QString::fromUtf8(DebugTexts::kWatchNotYet).arg("i * 10"));
}

QString pastText(int step, int of) {
    return QString::fromUtf8(DebugTexts::kPast).arg(step).arg(of);
}

TEST(DebugSessionTest, StepBackShowsEarlierStopsWithoutRunningAndReturnsToThePresent) {
    Window w("Forever");
    ASSERT_TRUE(w.step(w.actions.start));
    EXPECT_FALSE(w.actions.back->isEnabled()); // nothing before the first stop
    QList<QStringList> seen{w.variableRows()};
    QList<int> lines{w.session->marks().currentLine()};
    for (int i = 0; i < 40; ++i) {
        ASSERT_TRUE(w.step(w.actions.over));
        seen << w.variableRows();
        lines << w.session->marks().currentLine();
    }
    const QString present = w.lastMessage();
    EXPECT_TRUE(w.actions.back->isEnabled());

    // Back three stops: each as it was, marked as the past, the program still on stop 41.
    for (int back = 1; back <= 3; ++back) {
        w.actions.back->trigger();
        EXPECT_EQ(w.lastMessage(), pastText(41 - back, 41));
        EXPECT_EQ(w.variableRows(), seen[40 - back]);
        EXPECT_EQ(w.session->marks().currentLine(), lines[40 - back]);
        EXPECT_TRUE(w.session->marks().showsPast());
        EXPECT_EQ(w.session->state(), State::Suspended);
    }
    // "Шаг" walks forward through the record first: nothing runs.
    w.actions.over->trigger();
    EXPECT_EQ(w.lastMessage(), pastText(39, 41));
    EXPECT_EQ(w.variableRows(), seen[38]);
    EXPECT_EQ(w.session->state(), State::Suspended);
    w.actions.over->trigger();
    EXPECT_EQ(w.lastMessage(), pastText(40, 41));
    w.actions.over->trigger(); // the present again, still not run
    EXPECT_EQ(w.lastMessage(), present);
    EXPECT_EQ(w.variableRows(), seen[40]);
    EXPECT_FALSE(w.session->marks().showsPast());
    EXPECT_EQ(w.session->state(), State::Suspended);
    // Only now does it run, and the new stop is the 42nd.
    ASSERT_TRUE(w.step(w.actions.over));
    w.actions.back->trigger();
    EXPECT_EQ(w.lastMessage(), pastText(41, 42));
    // "Продолжить" in the past returns to the present at once, and runs only when pressed again.
    w.actions.back->trigger();
    w.actions.resume->trigger();
    EXPECT_FALSE(w.session->marks().showsPast());
    EXPECT_EQ(w.session->state(), State::Suspended);
    w.actions.stop->trigger();
    ASSERT_TRUE(w.waitFor(State::Idle));
    EXPECT_FALSE(w.actions.back->isEnabled());
}

long residentKb() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

TEST(DebugSessionTest, TheRecordKeepsTheLastThousandStopsInLittleMemory) {
    Window w("Forever");
    ASSERT_TRUE(w.step(w.actions.start));
    const long before = residentKb();
    const int steps = DebugTexts::kRecordedStops + 5;
    for (int i = 0; i < steps; ++i)
        ASSERT_TRUE(w.step(w.actions.over));
    const long grown = residentKb() - before;
    // Back to the oldest kept: the stop 1,000 before the present, no further.
    for (int i = 0; i < DebugTexts::kRecordedStops + 10; ++i)
        w.actions.back->trigger();
    EXPECT_EQ(w.lastMessage(), pastText(steps + 1 - (DebugTexts::kRecordedStops - 1), steps + 1));
    EXPECT_FALSE(w.actions.back->isEnabled());
#ifndef __SANITIZE_ADDRESS__
    // The sanitizer build keeps freed memory in quarantine: its growth says nothing of the record.
    EXPECT_LT(grown, 20 * 1024) << "the record grew the editor by " << grown << " kB";
#else
    static_cast<void>(grown);
#endif
    w.actions.stop->trigger();
    ASSERT_TRUE(w.waitFor(State::Idle));
}

TEST(DebugSessionTest, TheMouseOverANameShowsItsRowAndOverASelectionItsValue) {
    Window w;
    w.editor.resize(800, 600);
    w.editor.show();
    ASSERT_TRUE(w.step(w.actions.start));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(w.step(w.actions.over));
    ASSERT_EQ(w.session->marks().currentLine(), w.line("main-first") + 1); // i++ next, sum = 1
    const auto position = [&](const char* marker, const char* text, int offset) {
        const int line = w.line(marker) - 1;
        const int column = w.text.split('\n')[line].indexOf(text) + offset;
        return int(w.editor.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line)) + column;
    };
    const auto tipOver = [&](int at) {
        emit w.editor.SCN_DWELLSTART(at, 400, 40);
        QElapsedTimer clock;
        clock.start();
        // A value asked of the stepper comes in some milliseconds; none comes for a keyword.
        while (w.session->valueTip().isEmpty() && clock.elapsed() < 1500)
            QTest::qWait(10);
        if (!w.session->valueTip().isEmpty()) {
            EXPECT_EQ(QToolTip::text(), w.session->valueTip()); // what the pupil sees
        }
        return w.session->valueTip();
    };
    EXPECT_EQ(tipOver(position("loop-body", "sum", 1)), "sum = 1");
    EXPECT_EQ(tipOver(position("loop-body", "i;", 0)), "i = 1");
    // Over the margins the stop marks speak, not the values.
    emit w.editor.SCN_DWELLSTART(position("loop-body", "sum", 1), 2, 40);
    EXPECT_EQ(w.session->valueTip(), "");
    // A name not among the rows is asked of the stepper; a keyword says nothing.
    EXPECT_EQ(tipOver(position("library-call", "Math", 2)), "");
    // A selected expression: its value.
    const int from = position("library-call", "Math.max", 0);
    const int to = position("library-call", "2))", 2);
    w.editor.SendScintilla(QsciScintillaBase::SCI_SETSEL, from, to);
    EXPECT_EQ(tipOver(from + 3), "Math.max(sum, 2) = 2");
    w.editor.SendScintilla(QsciScintillaBase::SCI_SETSEL, from, from);
    EXPECT_EQ(tipOver(position("main-first", "int", 1)), "");
    // In the past, the past's values.
    w.actions.back->trigger();
    EXPECT_EQ(tipOver(position("loop-body", "sum", 1)), "sum = 0");
    w.actions.stop->trigger();
    ASSERT_TRUE(w.waitFor(State::Idle));
    EXPECT_EQ(tipOver(position("loop-body", "sum", 1)), "");
}

} // namespace
