/*
 * Drives the tests window inside the real main window, from the command that opens it to the
 * verdicts, limits, stopping, adding and removing of tests. The fixture opens a program in a
 * pupil's folder, the test writes input and answer pairs there, and the run command fills the list
 * that the checks read back. Runs and file copies go on while the event loop turns, so a test
 * waits for the runner to be idle or for the add button to be enabled before it reads results. The
 * tests about stopping do the opposite: they check at once, without a wait, that nothing runs any
 * more.
 */
#include "judge/TestsWindow.h"
#include "JudgeFixture.h"
#include "WindowFixture.h"
#include "check/ErrorCheck.h"
#include "editor/JavaEditor.h"
#include "io/IoPanel.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>

namespace {

// The real main window with a program of the fixtures opened from a pupil's folder.
class TestsWindowTest : public ::testing::Test {
protected:
    void open(const char* fixture) {
        // The compile checker beside the editor, as in the portable folder.
        QFile::copy(QStringLiteral(OMBREL_CHECKER_JAR), f.ide.file("ombrel-checker.jar"));
        // Each test gets here first, directly or through startEndlessRun, since pupil is null
        // until this line and addTest on it needs the folder.
        pupil = std::make_unique<PupilFolder>(fixture);
        f.start({pupil->sourceFile});
    }
    // findChild gives null when there is no such window, so the tests assert on this right after
    // the run command and before the first use.
    TestsWindow* window() const { return f.window->findChild<TestsWindow*>(); }
    // Texts of one column from top to bottom: 0 holds the test names, 1 the verdicts and 2 the
    // times.
    QStringList column(int c) const {
        QStringList texts;
        for (int i = 0; i < window()->list()->topLevelItemCount(); ++i)
            texts << window()->list()->topLevelItem(i)->text(c);
        return texts;
    }
    // Opens the program that loops on the input "loop" and checks it with a long time limit,
    // returning once its first test is running.
    void startEndlessRun(const QByteArray& secondInput = {}) {
        open("crash/Main.java");
        pupil->addTest("01", "loop", "done");
        // With no second input the list has a single test; a caller that passes one gets a second
        // test queued behind the endless one.
        if (!secondInput.isEmpty())
            pupil->addTest("02", secondInput, "done");
        f.trigger("cmd.run_tests");
        // A failed ASSERT returns from this helper only, not from the test, so callers wrap the
        // call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(window());
        // Thirty seconds must outlast whatever the caller does next, or the program would end at
        // the time limit and not by being stopped.
        window()->timeLimit()->setValue(30);
        window()->checkButton()->click(); // again, with the long limit
        // value(0) gives an empty string for a list without rows, so the wait simply goes on until
        // the first row shows the running state.
        ASSERT_TRUE(
            QTest::qWaitFor([this] { return column(1).value(0) == "Выполняется…"; }, 60000));
    }
    // "Добавить тест", and its files written (beside the window's thread).
    bool addTest() const {
        window()->addButton()->click();
        // The button is enabled again once the files are written, so its state marks the end of
        // the copy; the result is false if that takes over a minute.
        return QTest::qWaitFor([this] { return window()->addButton()->isEnabled(); }, 60000);
    }
    // Turns the event loop while it waits, so the run can progress. It returns true at once when
    // nothing runs and false at the timeout, which is why callers assert on it.
    bool waitUntilIdle(int timeoutMs = 120000) const {
        return QTest::qWaitFor([this] { return !window()->runner().isRunning(); }, timeoutMs);
    }

    WindowFixture f;
    // Declared after f, so it is destroyed first, while the window fixture still exists.
    std::unique_ptr<PupilFolder> pupil;
};

TEST_F(TestsWindowTest, CheckingSavesTheProgramAndFillsListPanesAndSummary) {
    open("sum/Main.java");
    pupil->addTest("01", "2 3\n", "5\n");
    pupil->addTest("02", "1\n1\n", "3\n");
    // The program's answer ends in a line break and this one does not: equal by words, as the
    // first check compares, but different when compared exactly.
    pupil->addTest("03", "10 -4", "6");
    // An unsaved change must reach the run: the program prints the sum plus nothing else.
    f.window->editor()->setBytes(
        pupil->folder.read("Main.java")
            .replace("in.nextInt() + in.nextInt()", "in.nextInt() + in.nextInt() + 0"));
    EXPECT_EQ(f.action("cmd.run_tests")->shortcut(), QKeySequence("F5"));
    f.trigger("cmd.run_tests");
    ASSERT_TRUE(window());
    EXPECT_TRUE(window()->isVisible());
    EXPECT_FALSE(window()->isModal());
    EXPECT_EQ(window()->windowTitle(), "Тесты");
    EXPECT_EQ(window()->accessibleName(), "Тесты");
    // Checked before any wait: the command itself has already started the run.
    EXPECT_TRUE(window()->stopButton()->isEnabled());
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_TRUE(f.dialogs.errors.isEmpty()) << f.dialogs.errors.join('\n').toStdString();
    // The edit was made in the editor only, so finding it on disk shows that the run saved the
    // program first.
    EXPECT_TRUE(pupil->folder.read("Main.java").contains("+ 0"));

    EXPECT_EQ(column(0), (QStringList{"01", "02", "03"}));
    EXPECT_EQ(column(1), (QStringList{"OK", "Неправильный ответ", "OK"}));
    for (const QString& time : column(2))
        EXPECT_TRUE(time.endsWith(" с")) << time.toStdString();
    EXPECT_TRUE(window()->summary()->text().startsWith("Пройдено 2 из 3, время "))
        << window()->summary()->text().toStdString();
    EXPECT_FALSE(window()->stopButton()->isEnabled());

    // The wrong test, side by side, its difference marked in both answers, and how answers
    // are compared said under it.
    window()->list()->setCurrentItem(window()->list()->topLevelItem(1));
    EXPECT_EQ(window()->detail()->toPlainText(),
              "Неправильный ответ: строка 1: ожидалось «3», получено «2»\nОтветы сравниваются по "
              "словам: пробелы, переводы строк и пустые строки между словами не важны.");
    EXPECT_EQ(window()->inputPane()->toPlainText(), "1\n1\n");
    EXPECT_EQ(window()->expectedPane()->toPlainText(), "3\n");
    EXPECT_EQ(window()->receivedPane()->toPlainText(), "2\n");
    // The answers differ in one digit, 3 against 2, so each pane carries one mark that is one
    // character long.
    for (QPlainTextEdit* pane : {window()->expectedPane(), window()->receivedPane()}) {
        ASSERT_EQ(pane->extraSelections().size(), 1);
        EXPECT_EQ(pane->extraSelections()[0].cursor.selectedText().size(), 1);
    }

    // "Проверить" runs again, now comparing exactly: the third answer, right but for its
    // blanks, is in the wrong form, and the summary counts it.
    window()->exact()->setChecked(true);
    window()->checkButton()->click();
    ASSERT_TRUE(waitUntilIdle());
    // Exact comparison changes only the third verdict. The first answer matches to the byte, and
    // the second has a wrong word, which stays a wrong answer whatever the blanks.
    EXPECT_EQ(column(1), (QStringList{"OK", "Неправильный ответ", "Неверный формат ответа"}));
    EXPECT_TRUE(window()->summary()->text().endsWith("; неверный формат ответа: 1"))
        << window()->summary()->text().toStdString();
}

// The limits set in the window are those of the run; a test stopped at the time limit shows
// that it needed more than the limit, not the moment it was stopped.
TEST_F(TestsWindowTest, LimitsComeFromTheWindowAndATestPastTheTimeShowsTheLimit) {
    open("crash/Main.java");
    pupil->addTest("01", "loop", "done");
    pupil->addTest("02", "memory", "done");
    f.trigger("cmd.run_tests");
    ASSERT_TRUE(window());
    EXPECT_EQ(window()->memoryLimit()->value(), 256);
    EXPECT_EQ(window()->memoryLimit()->accessibleName(), "Лимит памяти, МБ:");
    window()->timeLimit()->setValue(0.5);
    window()->memoryLimit()->setValue(64);
    // The command has already started a run with the default limits; this click starts one with
    // the values just set.
    window()->checkButton()->click();
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(column(1), (QStringList{"Превышено время", "Превышен лимит памяти"}));
    // The limit of 0.5 is shown with a decimal comma and two digits.
    EXPECT_EQ(column(2).value(0), "> 0,50 с");
    window()->list()->setCurrentItem(window()->list()->topLevelItem(1));
    EXPECT_TRUE(window()->detail()->toPlainText().endsWith("не больше 64 МБ."))
        << window()->detail()->toPlainText().toStdString();
}

TEST_F(TestsWindowTest, StopEndsAnEndlessProgramAtOnceAndTheEditorStaysUsable) {
    // The second test exists only to wait its turn: stopping during the first must leave it marked
    // as not checked.
    ASSERT_NO_FATAL_FAILURE(startEndlessRun("exit"));
    EXPECT_TRUE(window()->summary()->text().startsWith("Выполняется тест 01 (1 из 2)"))
        << window()->summary()->text().toStdString();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    f.window->editor()->insert("// typed while the tests run\n");
    // Lets events run for half a second, so the typed text has to survive alongside a run that is
    // still going.
    QTest::qWait(500);

    QElapsedTimer clock;
    clock.start();
    window()->stopButton()->click();
    // No event loop turns between the click and these checks, so the click itself must end the
    // program and set both verdicts, within a second.
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_FALSE(window()->runner().isRunning());
    EXPECT_EQ(column(1), (QStringList{"Остановлен", "Не проверен"}));
    EXPECT_TRUE(f.window->editor()->bytes().startsWith("// typed while the tests run"));
}

TEST_F(TestsWindowTest, ClosingTheWindowStopsTheRunAndTheCompiler) {
    ASSERT_NO_FATAL_FAILURE(startEndlessRun());
    // Read while the run is still going, so the id belongs to a checker process that is alive
    // before the window closes.
    const qint64 checker = window()->runner().compiler().checker().processId();
    EXPECT_GT(checker, 0) << "the program was compiled by the warm checker";
    window()->close();
    EXPECT_FALSE(window()->runner().isRunning());
    EXPECT_FALSE(window()->runner().compiler().isRunning());
    // The warm checker is the error list's, one for the editor: it serves the list on.
    EXPECT_EQ(&window()->runner().compiler().checker(), &f.window->errorCheck().client());
}

// The processes this test program has started that still exist, zombies included.
QList<int> ownChildren() {
    QList<int> children;
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
        QFile stat("/proc/" + entry + "/stat");
        // Entries with no stat file, and processes that ended after the listing, are passed over.
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // The line reads "pid (name) state parent ...", and the name may hold spaces, so it is cut
        // at the bracket first. What follows, such as " S 1234 ...", splits into "", "S" and
        // "1234", which puts the parent's id at index 2. Text of another shape gives 0, which
        // never equals this program's id.
        const QList<QByteArray> fields = stat.readAll().split(')').value(1).split(' ');
        if (fields.value(2).toInt() == int(QCoreApplication::applicationPid()))
            children << entry.toInt();
    }
    return children;
}

TEST_F(TestsWindowTest, ClosingTheEditorLeavesNoProcessBehind) {
    ASSERT_NO_FATAL_FAILURE(startEndlessRun());
    // Without a child at this point, the empty list expected below would prove nothing.
    EXPECT_FALSE(ownChildren().isEmpty()) << "the program is not a child of the editor";
    f.window.reset();
    // Nothing waits after the reset, so destroying the window must both end its processes and reap
    // them, as a zombie would still be listed.
    EXPECT_TRUE(ownChildren().isEmpty());
}

TEST_F(TestsWindowTest, AddTestWritesTheNextPairFromTheIoPanelAndRemoveTestDeletesIt) {
    open("sum/Main.java");
    pupil->addTest("01", "1 1", "2");
    f.trigger("cmd.run_tests");
    ASSERT_TRUE(window());
    ASSERT_TRUE(waitUntilIdle());

    f.window->ioPanel()->input()->setPlainText("3 4");
    f.window->ioPanel()->output()->setPlainText("7");
    ASSERT_TRUE(addTest());
    // Text from the panel that lacks a final line break gets one in the file, while empty panes,
    // further down, give files of zero bytes.
    EXPECT_EQ(pupil->folder.read("tests/02"), "3 4\n");
    EXPECT_EQ(pupil->folder.read("tests/02.a"), "7\n");
    EXPECT_EQ(column(0), (QStringList{"01", "02"}));
    EXPECT_EQ(window()->list()->currentItem()->text(0), "02");

    f.window->ioPanel()->input()->clear();
    f.window->ioPanel()->output()->clear();
    ASSERT_TRUE(addTest());
    EXPECT_EQ(pupil->folder.read("tests/03"), "");
    EXPECT_EQ(pupil->folder.read("tests/03.a"), "");

    window()->list()->setCurrentItem(window()->list()->topLevelItem(0));
    window()->removeButton()->click();
    EXPECT_FALSE(QFile::exists(pupil->folder.file("tests/01")));
    EXPECT_FALSE(QFile::exists(pupil->folder.file("tests/01.a")));
    // The remaining tests keep their names: removing 01 does not renumber 02 and 03.
    EXPECT_EQ(column(0), (QStringList{"02", "03"}));
    EXPECT_TRUE(f.dialogs.errors.isEmpty()) << f.dialogs.errors.join('\n').toStdString();
}

TEST_F(TestsWindowTest, AddTestFromAPageShownCutTakesTheWholeDataFile) {
    open("sum/Main.java");
    QByteArray input;
    // Adds four bytes at a time and stops at 3,145,732, the first length above 3 MB.
    while (input.size() <= 3 * 1024 * 1024)
        input += "1 1\n";
    pupil->folder.write("input.txt", input);
    pupil->folder.write("output.txt", "2\n");
    f.trigger("cmd.io_reload");
    // A negative size would mean the pane holds its whole file, and the test would then say
    // nothing about a page shown cut.
    ASSERT_GE(f.window->ioPanel()->cutFileSize(f.window->ioPanel()->input()), 0);
    f.trigger("cmd.run_tests");
    ASSERT_TRUE(window());

    ASSERT_TRUE(addTest());
    // Compared with every byte of the data file, so an input built from the visible part would
    // fail here.
    EXPECT_EQ(pupil->folder.read("tests/01"), input);
    EXPECT_EQ(pupil->folder.read("tests/01.a"), "2\n");
    EXPECT_TRUE(f.dialogs.errors.isEmpty()) << f.dialogs.errors.join('\n').toStdString();

    // 64 MB (sparse: the numbers, then zero bytes): copied beside the window's thread, a
    // piece at a time, so the click returns at once and the test is listed when it is there.
    {
        // The inner block closes the file before the panel reloads it. Growing it keeps the
        // numbers at the start and fills the rest with zero bytes.
        QFile big(pupil->folder.file("input.txt"));
        ASSERT_TRUE(big.open(QIODevice::ReadWrite));
        ASSERT_TRUE(big.resize(64LL * 1024 * 1024));
    }
    f.trigger("cmd.io_reload");
    window()->addButton()->click();
    // The event loop has not turned since the click, so the list shows only what the click did by
    // itself.
    EXPECT_EQ(column(0), (QStringList{"01"})) << "the click waited for the copy";
    ASSERT_TRUE(QTest::qWaitFor([this] { return window()->addButton()->isEnabled(); }, 120000));
    EXPECT_EQ(column(0), (QStringList{"01", "02"}));
    EXPECT_EQ(QFileInfo(pupil->folder.file("tests/02")).size(), 64LL * 1024 * 1024);
    EXPECT_TRUE(f.dialogs.errors.isEmpty()) << f.dialogs.errors.join('\n').toStdString();
}

TEST_F(TestsWindowTest, NoTestsSaysHowToMakeOne) {
    open("sum/Main.java");
    f.trigger("cmd.run_tests");
    ASSERT_TRUE(window());
    EXPECT_EQ(window()->list()->topLevelItemCount(), 0);
    // With an empty list the summary names the answer file a first test needs.
    EXPECT_TRUE(window()->summary()->text().contains("01.a"))
        << window()->summary()->text().toStdString();
    // Both files must appear, although the pupil's folder was given no tests beforehand.
    ASSERT_TRUE(addTest());
    EXPECT_TRUE(QFile::exists(pupil->folder.file("tests/01")));
    EXPECT_TRUE(QFile::exists(pupil->folder.file("tests/01.a")));
}

TEST_F(TestsWindowTest, CompileErrorShowsTheRowsInTheDetail) {
    open("Broken.java");
    pupil->addTest("01", "", "5");
    f.trigger("cmd.run_tests");
    ASSERT_TRUE(window());
    ASSERT_TRUE(waitUntilIdle());
    // The program never runs, so its compile failure becomes the test's verdict, and the test
    // still counts in the total, 0 of 1.
    EXPECT_EQ(column(1), QStringList{"Ошибка компиляции"});
    EXPECT_TRUE(window()->detail()->toPlainText().contains(
        "Строка 3: после этого места нужна точка с запятой «;»"))
        << window()->detail()->toPlainText().toStdString();
    EXPECT_TRUE(window()->summary()->text().startsWith("Пройдено 0 из 1"));
}

TEST_F(TestsWindowTest, ACrashedTestLeadsToItsLineByEnterAndByDoubleClick) {
    open("crash/Main.java");
    pupil->addTest("01", "done", "done");
    pupil->addTest("02", "arithmetic", "done"); // 10 / zero on line 15
    f.trigger("cmd.run_tests");
    ASSERT_TRUE(window());
    ASSERT_TRUE(waitUntilIdle());
    ASSERT_EQ(column(1), (QStringList{"OK", "Ошибка выполнения"}));
    JavaEditor& editor = *f.window->editor();
    QTreeWidget& list = *window()->list();
    const QString crashed = "if (what.equals(\"arithmetic\")) System.out.println(10 / zero);";
    int line = -1, index = -1;

    // A passed test leads nowhere, and Enter on it is not taken for "Проверить".
    editor.setCursorPosition(2, 0);
    list.setCurrentItem(list.topLevelItem(0));
    QTest::keyClick(&list, Qt::Key_Return);
    EXPECT_FALSE(window()->runner().isRunning()) << "Enter started a new run";
    editor.getCursorPosition(&line, &index);
    EXPECT_EQ(line, 2);

    list.setCurrentItem(list.topLevelItem(1));
    QTest::keyClick(&list, Qt::Key_Return);
    EXPECT_FALSE(window()->runner().isRunning()) << "Enter started a new run";
    editor.getCursorPosition(&line, &index);
    EXPECT_EQ(line, 14);
    EXPECT_EQ(index, 8) << "the caret stands at the line's first token";
    // The selection begins at the first token, so the eight columns of indentation are not part of
    // it.
    EXPECT_EQ(editor.selectedText(), crashed);

    // Enter has already left the caret on the crashed line; moving it away makes the double-click
    // prove its own jump.
    editor.setCursorPosition(2, 0);
    // The item's rectangle is in the coordinates of the viewport, so the clicks go to the viewport
    // and not to the list itself.
    const QPoint row = list.visualItemRect(list.topLevelItem(1)).center();
    // The first click of a double-click selects the row, the second one opens it.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, row);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, row);
    editor.getCursorPosition(&line, &index);
    EXPECT_EQ(line, 14);
    EXPECT_EQ(editor.selectedText(), crashed);
}

TEST_F(TestsWindowTest, EscapeClosesTheWindowAndStopsTheRun) {
    ASSERT_NO_FATAL_FAILURE(startEndlessRun());
    QTest::keyClick(window(), Qt::Key_Escape);
    // Checked with no wait after the key, so the window must be hidden, and the program and the
    // compiler stopped, by the time the key press has been handled.
    EXPECT_FALSE(window()->isVisible());
    EXPECT_FALSE(window()->runner().isRunning());
    EXPECT_FALSE(window()->runner().compiler().isRunning());
}

} // namespace
