#include "StopMarginClick.h"
#include "WaitUntil.h"
#include "WindowFixture.h"
#include "check/DiagnosticsPanel.h"
#include "commands/CommandTable.h"
#include "debug/ConsolePanel.h"
#include "debug/DebugCommands.h"
#include "debug/DebugSession.h"
#include "debug/DebugTexts.h"
#include "debug/EditorMarks.h"
#include "debug/VariablesPanel.h"
#include "editor/JavaEditor.h"
#include "judge/TestsWindow.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTest>
#include <QTreeWidget>
#include <csignal>
#include <gtest/gtest.h>

namespace {

using State = DebugSession::State;

QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The menu "Отладка" in its order; enabled() answers in this order.
const char* const kCommands[] = {"cmd.debug_start",      "cmd.step_into",   "cmd.step_over",
                                 "cmd.step_out",         "cmd.step_back",   "cmd.run_to_cursor",
                                 "cmd.debug_continue",   "cmd.debug_pause", "cmd.debug_stop",
                                 "cmd.toggle_breakpoint"};

// The real window with the real checker and stepper beside it, on a program of
// tests/fixtures/stepper in a pupil's folder of its own.
struct DebugWindow : WindowFixture {
    DebugWindow() {
        QFile::copy(QStringLiteral(OMBREL_CHECKER_JAR), ide.file("ombrel-checker.jar"));
        QFile::copy(QStringLiteral(OMBREL_STEPPER_JAR), ide.file("ombrel-stepper.jar"));
    }

    MainWindow& open(const QString& program) {
        QFile fixture(QStringLiteral(OMBREL_FIXTURES_DIR "/stepper/") + program + ".java");
        EXPECT_TRUE(fixture.open(QIODevice::ReadOnly)) << program.toStdString();
        source = pupil.write(program + ".java", fixture.readAll());
        return show({source});
    }
    MainWindow& show(const QStringList& arguments = {}) {
        MainWindow& w = start(arguments);
        w.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
        return w;
    }

    JavaEditor& editor() const { return *window->editor(); }
    DebugSession* session() const { return window->debug().session(); }
    EditorMarks& marks() const { return window->debug().marks(); }
    QString messages() const { return window->messagePane()->toPlainText(); }
    // What a failure shows: the message pane, the run's state and the program's console.
    std::string said() const {
        QString all = messages();
        if (session())
            all += QStringLiteral("\n[state %1] ").arg(int(session()->state())) +
                   session()->console().output()->toPlainText() + " [classes " +
                   QDir(session()->run().classFolder()).entryList(QDir::Files).join(' ') + "]";
        return all.toStdString();
    }

    QList<bool> enabled() const {
        QList<bool> on;
        for (const char* id : kCommands)
            on << action(id)->isEnabled();
        return on;
    }
    bool waitFor(State state, int timeoutMs = 90000) const {
        return WaitUntil([&] { return session() && session()->state() == state; }, timeoutMs);
    }
    // The command, and the stop it ends in.
    bool step(const char* id) {
        trigger(id);
        return waitFor(State::Suspended);
    }
    QStringList rows() const {
        QStringList all;
        QTreeWidget* tree = session()->variables().variables();
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            all << tree->topLevelItem(i)->data(0, Qt::AccessibleTextRole).toString();
        return all;
    }
    // The group of the stepper and the program it runs is gone (its end noticed by the kernel).
    static bool groupGone(qint64 group, int timeoutMs = 10000) {
        return WaitUntil([group] { return ::kill(-pid_t(group), 0) != 0; }, timeoutMs);
    }

    TempIdeFolder pupil;
    QString source;
};

TEST(DebugWindowTest, EveryCommandIsEnabledExactlyWhenItCanActAndNothingIsBuiltBeforeTheFirst) {
    DebugWindow w;
    w.open("Forever");
    EXPECT_EQ(w.session(), nullptr);
    EXPECT_EQ(w.window->findChild<VariablesPanel*>(), nullptr);

    //                 start  into   over   out    back   cursor resume pause  stop   toggle
    const QList<bool> idle{true, true, true, false, false, true, false, false, false, true};
    const QList<bool> compiling{false, false, false, false, false, false, false, false, true, true};
    // At the first stop there is nothing to step back to; after a second there is.
    const QList<bool> suspended{false, true, true, true, false, true, true, false, true, true};
    const QList<bool> suspendedAgain{false, true, true, true, true, true, true, false, true, true};
    const QList<bool> running{false, false, false, false, false, false, false, true, true, true};
    EXPECT_EQ(w.enabled(), idle);

    // The menu's items are the commands themselves, so they follow.
    QMenu* menu = nullptr;
    for (QAction* top : w.window->menuBar()->actions())
        if (top->text() == text("Отладка"))
            menu = top->menu();
    ASSERT_NE(menu, nullptr);
    QList<QAction*> items;
    for (QAction* item : menu->actions())
        if (!item->isSeparator())
            items << item;
    ASSERT_EQ(items.size(), int(std::size(kCommands)));
    for (int i = 0; i < items.size(); ++i)
        EXPECT_EQ(items[i], w.action(kCommands[i]));

    const struct {
        const char* what;
        std::function<bool()> reach;
        QList<bool> expected;
    } states[] = {
        {"compiling", [&] { return w.trigger("cmd.debug_start"), true; }, compiling},
        {"stopped at main", [&] { return w.waitFor(State::Suspended); }, suspended},
        {"running", [&] { return w.trigger("cmd.debug_continue"), true; }, running},
        {"running on", [&] { return QTest::qWait(300), w.session()->state() == State::Running; },
         running},
        {"paused in the endless loop",
         [&] {
             return w.step("cmd.debug_pause") &&
                    (w.marks().currentLine() == 5 || w.marks().currentLine() == 6);
         },
         suspendedAgain},
        {"stopped", [&] { return w.trigger("cmd.debug_stop"), w.waitFor(State::Idle); }, idle},
    };
    // The commands that change the text in place are off while the run holds it read-only;
    // copying it stays.
    QList<QAction*> edits = w.window->findChildren<QAction*>(CommandTable::kSnippetId);
    for (const char* id :
         {"cmd.undo", "cmd.redo", "cmd.cut", "cmd.paste", "cmd.delete", "cmd.new_sum",
          "cmd.insert_stop", "cmd.convert_cp1251", "cmd.replace", "cmd.toggle_comment"})
        edits << w.action(id);
    ASSERT_GT(edits.size(), 8);
    const auto editsOn = [&] {
        int on = 0;
        for (QAction* edit : edits)
            on += edit->isEnabled();
        return on;
    };
    EXPECT_EQ(editsOn(), edits.size());
    for (const auto& s : states) {
        SCOPED_TRACE(s.what);
        ASSERT_TRUE(s.reach()) << w.said();
        EXPECT_EQ(w.enabled(), s.expected);
        EXPECT_EQ(editsOn(), s.expected == idle ? edits.size() : 0);
        EXPECT_TRUE(w.action("cmd.copy")->isEnabled());
    }
    EXPECT_TRUE(w.messages().endsWith(text(DebugTexts::kStoppedByPupil)));
}

TEST(DebugWindowTest, StepsShowTheArrowAndVariablesUnderTheCodeWhichIsReadOnlyUntilStopped) {
    DebugWindow w;
    w.open("Loops");
    w.editor().setFocus();
    // A stop mark set by a click before any run, with nothing of the run built for it.
    clickStopMargin(w.editor(), w.marks(), 21);
    EXPECT_EQ(w.marks().stopLines(), QList<int>{21});
    EXPECT_EQ(w.session(), nullptr);

    const struct {
        const char* command;
        int line;
        QStringList rows;
    } steps[] = {
        {"cmd.step_into", 14, {"args = String[0]"}}, // F7 starts the run at main's first line
        {"cmd.step_over", 15, {"args = String[0]", "sum = 0"}},
        {"cmd.step_over", 16, {"args = String[0]", "sum = 0", "i = 1"}},
        {"cmd.step_over", 15, {"args = String[0]", "sum = 1", "i = 1"}},
        {"cmd.debug_continue", 21, {"args = String[0]", "sum = 6", "d = 12", "f = 6"}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.command);
        ASSERT_TRUE(w.step(s.command)) << w.said();
        EXPECT_EQ(w.marks().currentLine(), s.line);
        EXPECT_EQ(w.rows(), s.rows);
        QWidget* panels = w.session()->panels();
        EXPECT_TRUE(panels->isVisible());
        // Below the code, in the window's own splitter, the code keeping most of the height.
        EXPECT_TRUE(qobject_cast<QSplitter*>(panels->parentWidget()));
        EXPECT_GT(panels->mapTo(w.window.get(), QPoint(0, 0)).y(),
                  w.editor().mapTo(w.window.get(), QPoint(0, 0)).y() + w.editor().height() - 1);
        EXPECT_GT(w.editor().height(), panels->height());
        EXPECT_TRUE(w.editor().isReadOnly());
    }
    EXPECT_TRUE(w.messages().contains(text(DebugTexts::kReadOnly)));
    // The program's output comes as it comes, from another of the stepper's threads than the
    // stop: it may follow the stop by a moment.
    EXPECT_TRUE(WaitUntil(
        [&] { return w.session()->console().output()->toPlainText().contains("6\n"); }, 5000));

    // Typing is refused while the program runs; the file on disk is the text that runs.
    const QByteArray running = w.editor().bytes();
    QTest::keyClicks(&w.editor(), "x");
    EXPECT_EQ(w.editor().bytes(), running);
    EXPECT_EQ(w.pupil.read("Loops.java"), running);

    const qint64 group = w.session()->run().stepper().processId();
    w.trigger("cmd.debug_stop");
    ASSERT_TRUE(w.waitFor(State::Idle));
    EXPECT_TRUE(DebugWindow::groupGone(group));
    EXPECT_FALSE(w.editor().isReadOnly());
    EXPECT_EQ(w.marks().currentLine(), 0);
    EXPECT_EQ(w.marks().stopLines(), QList<int>{21});
    // The console stays to be read until the pupil edits again.
    EXPECT_TRUE(w.session()->panels()->isVisible());
    QTest::keyClicks(&w.editor(), "x");
    EXPECT_NE(w.editor().bytes(), running);
    EXPECT_FALSE(w.session()->panels()->isVisible());
}

// A stop mark, or an edit after a run, gets the next run ready while the pupil is busy; the
// run then takes it. A stop leaves nothing for later, and another text drops what was ready.
TEST(DebugWindowTest, AStopMarkOrAnEditAfterARunGetsTheNextRunReady) {
    DebugWindow w;
    w.open("Loops");
    clickStopMargin(w.editor(), w.marks(), 21);
    const auto spareGroup = [&]() -> qint64 {
        DebugSession* s = w.session();
        return s && s->run().hasSpare() ? s->run().stepper().processId() : 0;
    };
    ASSERT_TRUE(WaitUntil([&] { return spareGroup() != 0; }, 10000));
    const qint64 spare = spareGroup();
    ASSERT_TRUE(w.step("cmd.step_into")) << w.said();
    EXPECT_EQ(w.session()->run().stepper().processId(), spare);
    EXPECT_EQ(w.marks().currentLine(), 14);
    ASSERT_TRUE(w.step("cmd.debug_continue")) << w.said();
    EXPECT_EQ(w.marks().currentLine(), 21);

    w.trigger("cmd.debug_stop");
    ASSERT_TRUE(w.waitFor(State::Idle));
    EXPECT_TRUE(DebugWindow::groupGone(spare));
    QTest::qWait(1500);
    EXPECT_EQ(spareGroup(), 0);

    // Kept while the pupil works, given back when nobody used it for a while.
    w.window->debug().setSpareTimes(200, 4000);
    w.editor().append("\n");
    ASSERT_TRUE(WaitUntil([&] { return spareGroup() != 0; }, 10000));
    const qint64 kept = spareGroup();
    QTest::qWait(2000);
    w.editor().append("\n");
    QTest::qWait(2500);
    EXPECT_EQ(spareGroup(), kept);
    EXPECT_TRUE(WaitUntil([&] { return spareGroup() == 0; }, 10000));
    EXPECT_TRUE(DebugWindow::groupGone(kept));

    w.editor().append("\n");
    ASSERT_TRUE(WaitUntil([&] { return spareGroup() != 0; }, 10000));
    const qint64 next = spareGroup();
    w.trigger("cmd.new_console");
    EXPECT_EQ(spareGroup(), 0);
    EXPECT_TRUE(DebugWindow::groupGone(next));
}

// Opening "Отладка", or pointing at a command that starts a run, gets the run ready at once,
// without the pause an edit waits for; the run that follows takes it.
TEST(DebugWindowTest, TheMenuOpenedOrARunCommandPointedAtGetsTheRunReadyAtOnce) {
    for (const bool byMenu : {true, false}) {
        SCOPED_TRACE(byMenu ? "menu opened" : "command pointed at");
        DebugWindow w;
        w.open("Loops");
        w.window->debug().setSpareTimes(600000, 600000);
        QMenu* menu = nullptr;
        for (QAction* top : w.window->menuBar()->actions())
            if (top->text() == text("Отладка"))
                menu = top->menu();
        ASSERT_NE(menu, nullptr);
        if (byMenu) {
            menu->popup(w.window->mapToGlobal(QPoint(10, 10)));
            menu->close();
        } else {
            w.action("cmd.step_into")->hover();
        }
        ASSERT_NE(w.session(), nullptr);
        ASSERT_TRUE(w.session()->run().hasSpare());
        const qint64 spare = w.session()->run().stepper().processId();
        ASSERT_TRUE(w.step("cmd.step_into")) << w.said();
        EXPECT_EQ(w.session()->run().stepper().processId(), spare);
        EXPECT_EQ(w.marks().currentLine(), 14);
    }
}

// A test the program fails is when a pupil turns to the step-by-step run: it is got ready
// once the tests are over. Passed tests get nothing ready.
TEST(DebugWindowTest, AFailedTestGetsTheNextRunReady) {
    const struct {
        const char* answer;
        bool ready;
    } cases[] = {{"7\n18\n", true}, {"6\n18\n", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        DebugWindow w;
        w.open("Loops");
        w.window->debug().setSpareTimes(100, 60000);
        w.pupil.write("tests/01", "");
        w.pupil.write("tests/01.a", c.answer);
        w.trigger("cmd.run_tests");
        auto* tests = w.window->findChild<TestsWindow*>();
        ASSERT_NE(tests, nullptr);
        ASSERT_TRUE(WaitUntil([&] { return tests->summary()->text().startsWith(text("Пройдено")); },
                              90000));
        const auto ready = [&] { return w.session() && w.session()->run().hasSpare(); };
        if (c.ready) {
            EXPECT_TRUE(WaitUntil(ready, 10000));
        } else {
            QTest::qWait(1000);
            EXPECT_FALSE(ready());
        }
    }
}

TEST(DebugWindowTest, AProgramThatDoesNotCompileGoesToTheErrorListAndNothingRuns) {
    DebugWindow w;
    w.source = w.pupil.write("Broken.java", "public class Broken {\n"
                                            "    public static void main(String[] args) {\n"
                                            "        int x = y;\n"
                                            "    }\n"
                                            "}\n");
    w.show({w.source});
    w.trigger("cmd.step_over"); // F8 starts a run when none runs
    ASSERT_TRUE(
        WaitUntil([&] { return w.messages().contains(text(DebugTexts::kCompileFailed)); }, 90000))
        << w.messages().toStdString();
    ASSERT_TRUE(w.waitFor(State::Idle));
    EXPECT_TRUE(WaitUntil([&] { return w.window->diagnosticsPanel()->count() == 1; }, 60000));
    EXPECT_TRUE(w.window->diagnosticsPanel()->isVisible());
    EXPECT_FALSE(w.session()->panels()->isVisible());
    EXPECT_FALSE(w.editor().isReadOnly());
    EXPECT_FALSE(w.messages().contains(text(DebugTexts::kFinished).arg(0)));
}

TEST(DebugWindowTest, AnEmptyTextHasNothingToRunAndSaysSo) {
    DebugWindow w;
    w.show();
    w.trigger("cmd.step_into");
    EXPECT_TRUE(w.messages().endsWith(text(DebugTexts::kNothingToRun)));
    EXPECT_EQ(w.session()->state(), State::Idle);
    EXPECT_FALSE(w.editor().isReadOnly());
    EXPECT_TRUE(w.dialogs.errors.isEmpty());
}

// The tests window and the step-by-step run compile on the error list's one checker: started
// together, neither compile takes the other's place.
TEST(DebugWindowTest, TheTestsAndAStepByStepRunStartedTogetherBothCompile) {
    DebugWindow w;
    w.open("Loops");
    w.pupil.write("tests/01", "");
    w.pupil.write("tests/01.a", "6\n18\n");
    w.trigger("cmd.run_tests");
    w.trigger("cmd.step_into");
    ASSERT_TRUE(w.waitFor(State::Suspended)) << w.said();
    auto* tests = w.window->findChild<TestsWindow*>();
    ASSERT_NE(tests, nullptr);
    EXPECT_TRUE(
        WaitUntil([&] { return tests->summary()->text().startsWith(text("Пройдено")); }, 90000))
        << tests->summary()->text().toStdString();
    EXPECT_TRUE(tests->summary()->text().startsWith(text("Пройдено 1 из 1")))
        << tests->summary()->text().toStdString();
}

// "Открыть" cancelled in its dialog brings no new text: the run goes on where it stood.
TEST(DebugWindowTest, ACancelledOpenLeavesTheRunAsItWas) {
    DebugWindow w;
    w.open("Loops");
    ASSERT_TRUE(w.step("cmd.debug_start")) << w.said();
    const qint64 group = w.session()->run().stepper().processId();
    const QByteArray running = w.editor().bytes();
    w.dialogs.fileToOpen.clear();
    w.trigger("cmd.open");
    EXPECT_EQ(w.session()->state(), State::Suspended);
    EXPECT_EQ(::kill(-pid_t(group), 0), 0);
    EXPECT_EQ(w.editor().bytes(), running);
    EXPECT_TRUE(w.editor().isReadOnly());
    EXPECT_EQ(w.marks().currentLine(), 14);
    ASSERT_TRUE(w.step("cmd.step_over")) << w.said();
    EXPECT_EQ(w.marks().currentLine(), 15);
}

// A new text in the editor and the window's close each end the run first, nothing of it left.
TEST(DebugWindowTest, ANewTextOrTheWindowsCloseEndsTheRun) {
    const struct {
        const char* way;
        std::function<void(DebugWindow&)> act;
    } ways[] = {
        {"new console program", [](DebugWindow& w) { w.trigger("cmd.new_console"); }},
        {"open",
         [](DebugWindow& w) {
             w.dialogs.fileToOpen = w.pupil.write("Other.java", "class Other {}\n");
             w.trigger("cmd.open");
         }},
        {"close", [](DebugWindow& w) { w.window->close(); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        DebugWindow w;
        w.open("Loops");
        ASSERT_TRUE(w.step("cmd.debug_start")) << w.said();
        const qint64 group = w.session()->run().stepper().processId();
        way.act(w);
        EXPECT_TRUE(w.dialogs.errors.isEmpty()) << w.dialogs.errors.join('\n').toStdString();
        EXPECT_EQ(w.session()->state(), State::Idle);
        EXPECT_TRUE(DebugWindow::groupGone(group));
        if (QByteArray(way.way) == "close") {
            EXPECT_FALSE(w.window->isVisible());
            continue;
        }
        // The new text came in, and it is the pupil's to edit.
        EXPECT_NE(w.editor().bytes(), w.pupil.read("Loops.java"));
        EXPECT_FALSE(w.editor().isReadOnly());
        EXPECT_EQ(w.marks().currentLine(), 0);
    }
}

} // namespace
