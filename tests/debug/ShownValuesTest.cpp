#include "SessionWindow.h"
#include "debug/ConsolePanel.h"
#include "debug/DebugTexts.h"
#include "debug/EditorMarks.h"
#include "debug/WatchPanel.h"

#include <QLineEdit>
#include <QListWidget>
#include <QToolTip>
#include <gtest/gtest.h>

// Every value the panels show is the value of the place and the moment they name: watching
// changes nothing, the frame chosen is the frame evaluated in, the past shows the past, a wait
// for input shows the line that reads.
namespace {

using State = DebugSession::State;

QString said(const char* utf8) {
    return QString::fromUtf8(utf8);
}

QStringList watchRows(WatchPanel& panel) {
    QStringList all;
    for (int i = 0; i < panel.list()->count(); ++i)
        all << panel.list()->item(i)->data(Qt::AccessibleTextRole).toString();
    return all;
}

void addWatch(WatchPanel& panel, const QString& expression) {
    QTest::keyClicks(panel.addLine(), expression);
    QTest::keyClick(panel.addLine(), Qt::Key_Return);
}

// Waits until the watch rows leave "значение будет при остановке".
bool watchesAnswered(WatchPanel& panel, int timeoutMs = 30000) {
    QElapsedTimer clock;
    clock.start();
    const QString pending = said(DebugTexts::kWatchNotYet).section(' ', 1);
    while (watchRows(panel).join('\n').contains(pending) && clock.elapsed() < timeoutMs)
        QTest::qWait(10);
    return !watchRows(panel).join('\n').contains(pending);
}

bool bold(WatchPanel& panel, int row) {
    return panel.list()->item(row)->font().bold();
}

// Each form a watch may not take, with what its row says; the program, stepped and continued
// with them watched, prints what it prints unwatched.
TEST(ShownValuesTest, AWatchThatWouldChangeTheProgramIsRefusedByNameAndTheResultStays) {
    SessionWindow w("Bump");
    w.session->marks().toggle(w.line("loop"));
    ASSERT_TRUE(w.step(w.actions.start));
    ASSERT_TRUE(w.step(w.actions.resume));
    ASSERT_EQ(w.session->marks().currentLine(), w.line("loop"));
    const QString changes = said(DebugTexts::kWatchChanges);
    const struct {
        const char* expression;
        QString row;
    } cases[] = {
        {"bump()", "bump() — " + changes.arg("bump()")},
        {"s = 5", "s = 5 — " + said(DebugTexts::kWatchAssign)},
        {"s += 1", "s += 1 — " + said(DebugTexts::kWatchAssign)},
        {"s++", "s++ — " + said(DebugTexts::kWatchIncrement).arg("++")},
        {"new Point(2)", "new Point(2) — " + changes.arg("new Point(2)")},
        {"calls", "calls = 0"},
        {"s + 1", "s + 1 = 1"},
    };
    WatchPanel& panel = w.session->watches();
    QStringList expected;
    for (const auto& c : cases) {
        addWatch(panel, QString::fromUtf8(c.expression));
        expected << c.row;
    }
    ASSERT_TRUE(watchesAnswered(panel));
    EXPECT_EQ(watchRows(panel), expected);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(w.step(w.actions.resume));
        EXPECT_EQ(watchRows(panel).value(0), expected[0]);
        // One stop, one value: "Переменные" and "Наблюдение" read the same "calls".
        EXPECT_TRUE(w.variableRows().contains("calls = 0"));
        EXPECT_EQ(watchRows(panel).value(5), "calls = 0");
    }
    w.session->marks().toggle(w.line("loop"));
    w.actions.resume->trigger();
    ASSERT_TRUE(w.waitFor(State::Idle));
    EXPECT_TRUE(w.session->console().output()->toPlainText().contains("s=10 calls=0 10"))
        << w.session->console().output()->toPlainText().toStdString();
}

// The value under the mouse, asked of the stepper for a name the shown rows lack.
QString tipOver(SessionWindow& w, const char* marker, const char* text) {
    const int line = w.line(marker) - 1;
    const int column = int(w.text.split('\n')[line].indexOf(text));
    const int at =
        int(w.editor.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line)) + column;
    emit w.editor.SCN_DWELLSTART(at, 400, 40);
    QElapsedTimer clock;
    clock.start();
    while (w.session->valueTip().isEmpty() && clock.elapsed() < 3000)
        QTest::qWait(10);
    return w.session->valueTip();
}

// Waits until the variables panel shows rows (a frame's answer is on its way).
bool rowsAre(SessionWindow& w, const QStringList& rows, int timeoutMs = 30000) {
    QElapsedTimer clock;
    clock.start();
    while (w.variableRows() != rows && clock.elapsed() < timeoutMs)
        QTest::qWait(10);
    return w.variableRows() == rows;
}

// Recursion 1,000 deep: main's frame chosen by a click and then by the keyboard shows main's
// variables, evaluates the watch there and answers the mouse there; the next step returns to
// the innermost frame.
TEST(ShownValuesTest, TheFrameChosenInTheCallStackIsTheFrameEvaluatedIn) {
    SessionWindow w("Deep");
    w.editor.resize(800, 600);
    w.editor.show();
    w.session->panels()->resize(900, 300);
    w.session->panels()->show();
    w.session->marks().toggle(w.line("bottom"));
    ASSERT_TRUE(w.step(w.actions.start));
    WatchPanel& panel = w.session->watches();
    addWatch(panel, "arr[k]");
    ASSERT_TRUE(w.step(w.actions.resume));
    ASSERT_EQ(w.session->marks().currentLine(), w.line("bottom"));
    QListWidget* stack = w.session->variables().callStack();
    ASSERT_EQ(stack->count(), 1002);
    const QString innermost =
        said(DebugTexts::kWatchFailed).arg("arr[k]", said(DebugTexts::kWatchNotVisible).arg("arr"));
    EXPECT_EQ(watchRows(panel), QStringList{innermost});
    const QStringList mainRows{"args = String[0]", "arr = int[3]", "k = 2"};

    // By the mouse.
    QListWidgetItem* main = stack->item(stack->count() - 1);
    stack->scrollToItem(main);
    QTest::mouseClick(stack->viewport(), Qt::LeftButton, {}, stack->visualItemRect(main).center());
    ASSERT_TRUE(rowsAre(w, mainRows)) << w.variableRows().join(", ").toStdString();
    EXPECT_EQ(w.session->marks().currentLine(), w.line("call"));
    ASSERT_TRUE(watchesAnswered(panel));
    EXPECT_EQ(watchRows(panel), QStringList{"arr[k] = 6"});
    EXPECT_EQ(tipOver(w, "call", "k]"), "k = 2");
    EXPECT_EQ(tipOver(w, "inner", "n - 1"), said(DebugTexts::kTipNotVisible).arg("n"));
    EXPECT_EQ(tipOver(w, "bottom", "bottom"), ""); // a word of a comment is no variable

    // By the keyboard: Home to the innermost call, End back to main.
    stack->setFocus();
    QTest::keyClick(stack, Qt::Key_Home);
    ASSERT_TRUE(rowsAre(w, {"n = 0"})) << w.variableRows().join(", ").toStdString();
    EXPECT_EQ(w.session->marks().currentLine(), w.line("bottom"));
    QTest::keyClick(stack, Qt::Key_End);
    ASSERT_TRUE(rowsAre(w, mainRows));
    EXPECT_EQ(w.session->marks().currentLine(), w.line("call"));
    QElapsedTimer clock;
    clock.start();
    while (watchRows(panel) != QStringList{"arr[k] = 6"} && clock.elapsed() < 30000)
        QTest::qWait(10);
    EXPECT_EQ(watchRows(panel), QStringList{"arr[k] = 6"});

    // The next step: the innermost frame again, in every panel and for the mouse.
    ASSERT_TRUE(w.step(w.actions.over));
    EXPECT_EQ(w.session->marks().currentLine(), w.line("inner"));
    EXPECT_EQ(stack->currentRow(), 0);
    EXPECT_EQ(w.variableRows(), QStringList{"n = 1"});
    EXPECT_EQ(watchRows(panel), QStringList{innermost});
    EXPECT_EQ(tipOver(w, "call", "k]"), said(DebugTexts::kTipNotVisible).arg("k"));
    // In the past only the innermost frame was recorded: a row chosen there is not taken up,
    // and the innermost stays marked.
    w.actions.back->trigger();
    stack->setFocus();
    QTest::keyClick(stack, Qt::Key_End);
    EXPECT_EQ(stack->currentRow(), 0);
    EXPECT_EQ(w.variableRows(), QStringList{"n = 0"});
    w.actions.stop->trigger();
    ASSERT_TRUE(w.waitFor(State::Idle));
}

// A watch added at the last step, walked back: where it was not evaluated it says so, or shows
// the value recorded under its name; a watch kept all along is marked changed against the
// step before it in the past, and keeps its mark when another is added at the same stop.
TEST(ShownValuesTest, ThePastShowsWhatWasRecordedAtItsStepAndNothingOfThePresent) {
    SessionWindow w("Late");
    WatchPanel& panel = w.session->watches();
    ASSERT_TRUE(w.step(w.actions.start)); // step 1: int a = 1
    addWatch(panel, "a + 0");
    ASSERT_TRUE(watchesAnswered(panel));
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(w.step(w.actions.over)); // step 3: a = a * 3, a = 2 now
    EXPECT_EQ(watchRows(panel), QStringList{"a + 0 = 2"});
    EXPECT_TRUE(bold(panel, 0));
    addWatch(panel, "a * 10");
    ASSERT_TRUE(watchesAnswered(panel));
    EXPECT_EQ(watchRows(panel), (QStringList{"a + 0 = 2", "a * 10 = 20"}));
    EXPECT_TRUE(bold(panel, 0)); // still changed since step 2
    EXPECT_FALSE(bold(panel, 1));
    panel.list()->item(1)->setSelected(true);
    panel.list()->setCurrentRow(1);
    QTest::keyClick(panel.list(), Qt::Key_Delete);
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(w.step(w.actions.over)); // step 7: the println, big = {9, 2, 6}
    ASSERT_EQ(w.session->marks().currentLine(), w.line("print"));
    addWatch(panel, "big[2]");
    addWatch(panel, "big.length");
    ASSERT_TRUE(watchesAnswered(panel));
    EXPECT_EQ(watchRows(panel), (QStringList{"a + 0 = 6", "big[2] = 6", "big.length = 3"}));

    const QString notThen = said(DebugTexts::kWatchNotThen);
    const struct {
        int step;
        QStringList rows;
        bool aChanged;
    } past[] = {
        // big[2] is a recorded row where big exists; big.length reads more than rows hold.
        {6, {"a + 0 = 6", "big[2] = 6", "big.length — " + notThen}, false},
        {5, {"a + 0 = 6", "big[2] = 3", "big.length — " + notThen}, false},
        {4, {"a + 0 = 6", "big[2] — " + notThen, "big.length — " + notThen}, true},
        {3, {"a + 0 = 2", "big[2] — " + notThen, "big.length — " + notThen}, true},
        {2, {"a + 0 = 1", "big[2] — " + notThen, "big.length — " + notThen}, false},
    };
    for (const auto& p : past) {
        SCOPED_TRACE(p.step);
        w.actions.back->trigger();
        EXPECT_EQ(w.lastMessage(), said(DebugTexts::kPast).arg(p.step).arg(7));
        EXPECT_EQ(watchRows(panel), p.rows);
        EXPECT_EQ(bold(panel, 0), p.aChanged);
        EXPECT_FALSE(bold(panel, 1));
    }
    // The mouse in the past: a name of the past's rows, or not there then.
    w.editor.resize(800, 600);
    w.editor.show();
    EXPECT_EQ(tipOver(w, "big", "big"), said(DebugTexts::kTipNotVisible).arg("big"));
    // Back in the present, the present's values.
    w.actions.resume->trigger();
    EXPECT_EQ(watchRows(panel), (QStringList{"a + 0 = 6", "big[2] = 6", "big.length = 3"}));
    w.actions.stop->trigger();
    ASSERT_TRUE(w.waitFor(State::Idle));
}

// Blocked in Scanner.nextInt(): the call stack and the variables are those of the reading
// line, its frame marked as waiting, not those of the stop before.
TEST(ShownValuesTest, AProgramWaitingForInputShowsTheLineThatReads) {
    SessionWindow w("Reads");
    ASSERT_TRUE(w.step(w.actions.start));
    EXPECT_EQ(w.variableRows(), QStringList{"args = String[0]"});
    w.actions.resume->trigger();
    QElapsedTimer clock;
    clock.start();
    while (w.lastMessage() != said(DebugTexts::kWaitingInput) && clock.elapsed() < 30000)
        QTest::qWait(20);
    ASSERT_EQ(w.lastMessage(), said(DebugTexts::kWaitingInput));
    QListWidget* stack = w.session->variables().callStack();
    ASSERT_EQ(stack->count(), 1);
    EXPECT_EQ(stack->item(0)->data(Qt::AccessibleTextRole).toString(),
              said(DebugTexts::kFrameWaiting).arg("main").arg(w.line("read")));
    const QStringList rows = w.variableRows();
    ASSERT_EQ(rows.size(), 2) << rows.join(", ").toStdString();
    EXPECT_EQ(rows[0], "args = String[0]");
    EXPECT_TRUE(rows[1].startsWith("in = Scanner")) << rows[1].toStdString();
    w.actions.stop->trigger();
    ASSERT_TRUE(w.waitFor(State::Idle));
}

// A program that does not compile never runs: no word of a read-only text, and the text can be
// typed in at once.
TEST(ShownValuesTest, AProgramThatDoesNotCompileLeavesTheTextEditableAndSaysNothingOfRunning) {
    SessionWindow w("Broken", "public class Broken {\n"
                              "    public static void main(String[] args) {\n"
                              "        int x = \n"
                              "    }\n"
                              "}\n");
    w.actions.start->trigger();
    QElapsedTimer clock;
    clock.start();
    while (!w.messages.toPlainText().contains(said(DebugTexts::kCompileFailed)) &&
           clock.elapsed() < 60000)
        QTest::qWait(20);
    ASSERT_TRUE(w.waitFor(State::Idle));
    EXPECT_TRUE(w.messages.toPlainText().contains(said(DebugTexts::kCompileFailed)));
    EXPECT_FALSE(w.messages.toPlainText().contains(said(DebugTexts::kReadOnly)));
    EXPECT_FALSE(w.editor.isReadOnly());
    const QByteArray before = w.editor.bytes();
    w.editor.setFocus();
    QTest::keyClicks(&w.editor, "1;");
    EXPECT_NE(w.editor.bytes(), before);
}

} // namespace
