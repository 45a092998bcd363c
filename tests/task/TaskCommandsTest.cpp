#include "task/TaskCommands.h"
#include "EnvironmentGuard.h"
#include "TaskFixture.h"
#include "WindowFixture.h"
#include "editor/JavaEditor.h"
#include "io/IoPanel.h"
#include "judge/TestSetHash.h"
#include "judge/TestsWindow.h"
#include "task/PackageTask.h"
#include "task/PupilName.h"
#include "task/StatementPanel.h"
#include "task/StatementView.h"
#include "task/TaskFolder.h"
#include "task/TaskReport.h"

#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Prints the sum of two numbers, except for 7 + 7, where it is one off.
const QByteArray kSumWithOneFault = "import java.util.Scanner;\n"
                                    "public class Sum {\n"
                                    "    public static void main(String[] args) {\n"
                                    "        Scanner in = new Scanner(System.in);\n"
                                    "        int s = in.nextInt() + in.nextInt();\n"
                                    "        System.out.println(s == 14 ? 15 : s);\n"
                                    "    }\n"
                                    "}\n";

// Input that is not a number makes nextLong() throw before anything is printed; the test of
// reference answers relies on that for a test that gets no answer.
const QByteArray kDoubling = "import java.util.Scanner;\n"
                             "public class Main {\n"
                             "    public static void main(String[] args) {\n"
                             "        System.out.println(2 * new Scanner(System.in).nextLong());\n"
                             "    }\n"
                             "}\n";

class TaskCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The pupil's name is kept here, never in the user's own settings.
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        // The compile checker beside the editor, as in the portable folder.
        QFile::copy(QStringLiteral(OMBREL_CHECKER_JAR), f.ide.file("ombrel-checker.jar"));
    }
    StatementPanel* panel() const { return f.window->statementPanel(); }
    bool panelShown() const { return panel()->isVisibleTo(f.window.get()); }
    TestsWindow* tests() const { return f.window->findChild<TestsWindow*>(); }
    void openTask(const QString& folder) {
        f.dialogs.folderToChoose = folder;
        f.trigger("cmd.open_task");
    }
    bool checkAndWait() {
        f.trigger("cmd.run_tests");
        if (!tests())
            return false;
        return QTest::qWaitFor([this] { return !tests()->runner().isRunning(); }, 120000);
    }
    QStringList verdicts() const {
        QStringList texts;
        for (int i = 0; i < tests()->list()->topLevelItemCount(); ++i)
            texts << tests()->list()->topLevelItem(i)->text(1);
        return texts;
    }
    QStringList menu(const char* title) const {
        QStringList items;
        for (QAction* top : f.window->menuBar()->actions())
            if (top->text() == QString::fromUtf8(title))
                for (QAction* item : top->menu()->actions())
                    items << item->text();
        return items;
    }

    VariableGuard configHome{"XDG_CONFIG_HOME"};
    TempIdeFolder config;
    WindowFixture f;
};

TEST_F(TaskCommandsTest, OpeningATaskMakesTheSolutionFromTheStarterAndShowsTheStatement) {
    TaskCopy task("sum");
    f.start();
    EXPECT_FALSE(panelShown());
    EXPECT_FALSE(f.action("cmd.toggle_statement")->isEnabled());
    EXPECT_TRUE(menu("Проверка").contains("Открыть задачу…"));
    EXPECT_TRUE(menu("Проверка").contains("Новая задача…"));
    EXPECT_EQ(menu("Вид"),
              (QStringList{"Окно вывода", "Input Output", "Условие задачи",
                           "Закрывать скобки и кавычки", "Подсказывать имена при наборе"}));
    EXPECT_EQ(f.action("cmd.open_task")->toolTip(),
              "Открыть папку с задачей от учителя: условие, тесты и файл решения");
    for (QAction* top : f.window->menuBar()->actions())
        EXPECT_EQ(top->menu()->toolTipsVisible(),
                  top->text() == "Проверка" || top->text() == "Отладка" || top->text() == "Справка")
            << top->text().toStdString();

    openTask(task.folder);
    EXPECT_TRUE(f.dialogs.errors.isEmpty()) << f.dialogs.errors.join('\n').toStdString();
    EXPECT_TRUE(f.dialogs.messages.isEmpty()) << f.dialogs.messages.join('\n').toStdString();
    EXPECT_EQ(f.dialogs.chooseFolderStarts.size(), 1);
    const QByteArray starter = task.read("заготовка.java");
    EXPECT_EQ(task.read("Sum.java"), starter);
    EXPECT_EQ(f.window->editor()->bytes(), starter);
    EXPECT_EQ(f.session.editing.ActiveFile, task.file("Sum.java"));
    EXPECT_EQ(f.window->windowTitle(), task.file("Sum.java"));
    EXPECT_TRUE(panelShown());
    EXPECT_EQ(panel()->accessibleName(), "Условие");
    EXPECT_EQ(panel()->title()->text(), "Сумма двух чисел");
    EXPECT_TRUE(panel()->view()->toPlainText().contains("Выведите их сумму."));

    QAction* toggle = f.action("cmd.toggle_statement");
    EXPECT_TRUE(toggle->isEnabled());
    EXPECT_TRUE(toggle->isChecked());
    toggle->trigger();
    EXPECT_FALSE(panelShown());
    toggle->trigger();
    EXPECT_TRUE(panelShown());

    // A file elsewhere leaves the task; the solution opened again is the task again.
    TempIdeFolder elsewhere;
    f.dialogs.fileToOpen = elsewhere.write("Other.java", "class Other {}\n");
    f.trigger("cmd.open");
    EXPECT_FALSE(panelShown());
    EXPECT_FALSE(toggle->isEnabled());
    f.dialogs.fileToOpen = task.file("Sum.java");
    f.trigger("cmd.open");
    EXPECT_TRUE(panelShown());
    EXPECT_EQ(panel()->title()->text(), "Сумма двух чисел");
}

// The solution written here differs from the starter in the same folder, so making the solution
// anew would change both the editor's text and the file.
TEST_F(TaskCommandsTest, ASolutionThatExistsIsOpenedAsItIs) {
    TaskCopy task("sum");
    task.parent.write("sum/Sum.java", kSumWithOneFault);
    f.start();
    openTask(task.folder);
    EXPECT_EQ(f.window->editor()->bytes(), kSumWithOneFault);
    EXPECT_EQ(task.read("Sum.java"), kSumWithOneFault);
}

// Without заготовка.java the pupil starts from a class named after the solution's file, whose
// main reads nothing and prints nothing: it compiles, and no test fails on a line of ours.
TEST_F(TaskCommandsTest, WithoutAStarterTheSolutionIsAnEmptyMainNamedAfterItsFile) {
    TaskCopy task("package");
    f.start();
    openTask(task.folder);
    const QString made = QString::fromUtf8(task.read("Main.java"));
    EXPECT_EQ(made, "public class Main {\n"
                    "    public static void main(String[] args) {\n"
                    "        // Напишите решение здесь: прочитайте входные данные и выведите "
                    "ответ.\n"
                    "    }\n"
                    "}\n");
    EXPECT_EQ(made, TaskCommands::SolutionSkeleton("Main").join('\n') + '\n');
    ASSERT_TRUE(checkAndWait());
    EXPECT_EQ(verdicts(), (QStringList{"Неправильный ответ", "Неправильный ответ"}))
        << "the skeleton compiles and runs to its end";
    for (const TestResult& r : tests()->results())
        EXPECT_EQ(r.received, "");
}

// The question about unsaved text comes before anything is written: cancelled, the editor and
// the folder stay as they were.
TEST_F(TaskCommandsTest, OpeningATaskAsksAboutUnsavedTextFirst) {
    // Each answer gets its own task copy and its own window, so nothing opened or written in one
    // pass can affect the other.
    for (UnsavedAnswer answer : {UnsavedAnswer::Cancel, UnsavedAnswer::Discard}) {
        TaskCopy task("sum");
        WindowFixture w;
        w.start();
        w.window->editor()->setUnsavedBytes("class Unsaved {}\n");
        w.dialogs.unsavedAnswer = answer;
        w.dialogs.folderToChoose = task.folder;
        w.trigger("cmd.open_task");
        EXPECT_EQ(w.dialogs.saveChangesQuestions.size(), 1);
        // The solution file, the editor's text and the panel must all follow this one value; a
        // mixed result would mean the command stopped halfway.
        const bool opened = answer == UnsavedAnswer::Discard;
        EXPECT_EQ(QFileInfo::exists(task.file("Sum.java")), opened);
        EXPECT_EQ(w.window->editor()->bytes() == "class Unsaved {}\n", !opened);
        EXPECT_EQ(w.window->statementPanel()->isVisibleTo(w.window.get()), opened);
    }
}

TEST_F(TaskCommandsTest, AFolderThatIsNoTaskIsRefusedWithAMessage) {
    TempIdeFolder plain;
    // A tests folder with an input in it is not enough to make a folder a task.
    plain.write("tests/01", "1\n");
    f.start();
    openTask(plain.path());
    ASSERT_EQ(f.dialogs.messages.size(), 1);
    EXPECT_TRUE(f.dialogs.messages[0].startsWith("В папке «" + plain.path() + "» нет задачи"));
    EXPECT_FALSE(QFileInfo::exists(plain.file("Main.java")));
    EXPECT_FALSE(panelShown());
}

TEST_F(TaskCommandsTest, AWrongSettingsFileIsReportedAndTheDefaultsAreUsed) {
    TaskCopy task("wrong-ini");
    f.start();
    openTask(task.folder);
    ASSERT_EQ(f.dialogs.messages.size(), 1);
    const QStringList lines = f.dialogs.messages[0].split('\n');
    EXPECT_EQ(lines.size(), 5);
    // value() gives an empty string when the line is missing, so a shorter message fails this
    // check instead of stopping the program.
    EXPECT_TRUE(lines.value(3).contains("строка 5: решение «../../Чужой.java»"));
    // The solution is the default one, inside the task; nothing was written outside it.
    EXPECT_EQ(f.session.editing.ActiveFile, task.file("Main.java"));
    EXPECT_TRUE(QFileInfo::exists(task.file("Main.java")));
    EXPECT_FALSE(QFileInfo::exists(task.parent.file("Чужой.java")));
    // The refused path climbs two levels from the task's folder, which lies directly in the copy's
    // parent folder. It would therefore land beside that parent, the place looked at here; the
    // check before this one covers the level between.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(task.parent.path()).absolutePath() + "/Чужой.java"));
}

// No folder is asked for: the path on the command line alone must lead to the task around it.
TEST_F(TaskCommandsTest, TheCommandLineOpensAFileOfATaskAsThatTask) {
    TaskCopy task("sum");
    task.parent.write("sum/Sum.java", kSumWithOneFault);
    f.start({task.file("Sum.java")});
    EXPECT_TRUE(panelShown());
    EXPECT_EQ(panel()->title()->text(), "Сумма двух чисел");
    EXPECT_TRUE(f.action("cmd.toggle_statement")->isChecked());
}

// F5 checks with the task's limits, which the tests window shows and does not let be changed;
// the report then holds what was checked.
TEST_F(TaskCommandsTest, ACheckUsesTheTasksLimitsAndItsReportHoldsWhatWasChecked) {
    TaskCopy task("sum");
    f.start();
    openTask(task.folder);
    f.window->editor()->setBytes(kSumWithOneFault);
    ASSERT_TRUE(checkAndWait());
    EXPECT_TRUE(f.dialogs.errors.isEmpty()) << f.dialogs.errors.join('\n').toStdString();
    // The program is wrong only when the sum is 14, where it prints 15. The third test has that
    // sum, so two pass and one fails, which the report later states as 2 of 3.
    EXPECT_EQ(verdicts(), (QStringList{"OK", "OK", "Неправильный ответ"}));
    // One limit in three forms: 7500 milliseconds in the job, 7.5 seconds in the box, and "7,5"
    // with a decimal comma in the label.
    EXPECT_EQ(tests()->runner().job().limits.timeMs, 7500);
    EXPECT_TRUE(tests()->runner().job().exact);
    EXPECT_DOUBLE_EQ(tests()->timeLimit()->value(), 7.5);
    EXPECT_FALSE(tests()->timeLimit()->isEnabled());
    EXPECT_EQ(tests()->runner().job().limits.memoryMb, 128);
    EXPECT_EQ(tests()->memoryLimit()->value(), 128);
    EXPECT_FALSE(tests()->memoryLimit()->isEnabled());
    EXPECT_TRUE(tests()->exact()->isChecked());
    EXPECT_FALSE(tests()->exact()->isEnabled());
    EXPECT_EQ(tests()->taskLabel()->text(),
              "Задача «Сумма двух чисел»: время 7,5 с, сравнение точное");
    EXPECT_TRUE(tests()->answersButton()->isEnabled());
    ASSERT_TRUE(tests()->reportButton()->isEnabled());

    tests()->reportButton()->click();
    EXPECT_TRUE(f.dialogs.errors.isEmpty()) << f.dialogs.errors.join('\n').toStdString();
    ASSERT_EQ(f.dialogs.messages.size(), 1);
    EXPECT_EQ(f.dialogs.messages[0], "Отчёт записан в файл «" + task.file("отчёт.html") + "».");
    const QString report = QString::fromUtf8(task.read("отчёт.html"));
    EXPECT_TRUE(report.contains("Сумма двух чисел"));
    EXPECT_TRUE(report.contains("Пройдено 2 из 3"));
    EXPECT_TRUE(report.contains(TaskReport::UserName()));
    EXPECT_TRUE(report.contains("Неправильный ответ"));
    EXPECT_TRUE(report.contains("System.out.println(s == 14 ? 15 : s);"));
    // The hash ties the report to the exact bytes that were checked, so the report cannot be
    // matched to a changed program.
    EXPECT_TRUE(report.contains(TaskReport::Sha256Hex(kSumWithOneFault)));

    // Text typed after the check is not what was checked: the report still holds the old.
    f.window->editor()->setUnsavedBytes(QByteArray(kSumWithOneFault).replace("15", "14"));
    tests()->reportButton()->click();
    EXPECT_TRUE(QString::fromUtf8(task.read("отчёт.html"))
                    .contains(TaskReport::Sha256Hex(kSumWithOneFault)));

    // Out of the task, the window's own limits are free again and there is no report.
    TempIdeFolder elsewhere;
    f.dialogs.fileToOpen = elsewhere.write("Other.java", "class Other {}\n");
    // The editor still holds unsaved text here; the scripted answer is Discard by default, so the
    // question does not keep the other file from opening.
    f.trigger("cmd.open");
    EXPECT_TRUE(tests()->timeLimit()->isEnabled());
    EXPECT_TRUE(tests()->memoryLimit()->isEnabled());
    EXPECT_TRUE(tests()->exact()->isEnabled());
    EXPECT_FALSE(tests()->reportButton()->isVisible());
    EXPECT_FALSE(tests()->reportButton()->isEnabled());
}

// The task's tests are the teacher's: the window neither deletes them nor lets a test of the
// pupil's count, and the report says which tests it ran and who the pupil is.
TEST_F(TaskCommandsTest, TheTasksTestsAreKeptAndTheReportSaysWhichRanAndWhose) {
    TaskCopy task("sum");
    // As "Новая задача…" leaves it: the tests' hash recorded.
    const QString hash = TestSetHash::Of(TestDiscovery::discover(task.file("tests")));
    task.parent.write("sum/задача.ini", task.read("задача.ini") +
                                            "хеш тестов = " + hash.toLatin1() +
                                            "\nгруппа = 01-02 : 40\nгруппа = 03 : 60\n");
    f.start();
    openTask(task.folder);
    f.window->editor()->setBytes(kSumWithOneFault);
    ASSERT_TRUE(checkAndWait());
    const QByteArray firstInput = task.read("tests/01");

    // A task's test cannot be removed: the button is off, and the command refuses.
    tests()->list()->setCurrentItem(tests()->list()->topLevelItem(2));
    EXPECT_FALSE(tests()->removeButton()->isEnabled());
    // A test the pupil adds goes beside the task's, marked as the pupil's.
    f.window->ioPanel()->input()->setPlainText("7 7");
    f.window->ioPanel()->output()->setPlainText("15");
    tests()->addButton()->click();
    // Its files are written beside the window's thread; the button waits meanwhile.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tests()->addButton()->isEnabled(); }, 60000));
    EXPECT_TRUE(f.dialogs.errors.isEmpty()) << f.dialogs.errors.join('\n').toStdString();
    EXPECT_EQ(task.read("свои тесты/01"), "7 7\n");
    EXPECT_EQ(task.read("tests/01"), firstInput);
    ASSERT_EQ(tests()->list()->topLevelItemCount(), 4);
    EXPECT_EQ(tests()->list()->topLevelItem(3)->text(0), "01 (свой тест)");
    EXPECT_TRUE(tests()->removeButton()->isEnabled());

    // The pupil's test passes, yet the count stays the task's.
    ASSERT_TRUE(checkAndWait());
    EXPECT_EQ(verdicts(), (QStringList{"OK", "OK", "Неправильный ответ", "OK"}));
    EXPECT_TRUE(tests()->summary()->text().startsWith("Пройдено 2 из 3"))
        << tests()->summary()->text().toStdString();
    // The groups with the points each earned; the pupil's test is in no group of the task's.
    const QString points = "Группа 01–02: пройдено 2 из 2 — 40 из 40 баллов\n"
                           "Группа 03: пройдено 0 из 1 — 0 из 60 баллов\n"
                           "Баллы: 40 из 100. Баллы за группу даются, только если пройдены все "
                           "её тесты.";
    EXPECT_EQ(tests()->pointsLabel()->text(), points);
    EXPECT_TRUE(tests()->pointsLabel()->isVisibleTo(tests()));

    // The name is asked at the first report only, and kept for the account.
    f.dialogs.textToType = "Маша Петрова";
    tests()->reportButton()->click();
    EXPECT_TRUE(f.dialogs.errors.isEmpty()) << f.dialogs.errors.join('\n').toStdString();
    ASSERT_EQ(f.dialogs.textQuestions.size(), 1u);
    EXPECT_EQ(f.dialogs.textQuestions[0].text, "Ваши имя и фамилия для отчёта:");
    EXPECT_EQ(f.dialogs.textQuestions[0].yes, "");
    EXPECT_EQ(PupilName::Stored(), "Маша Петрова");
    EXPECT_TRUE(QFileInfo(PupilName::SettingsFile()).absoluteFilePath().startsWith(config.path()));
    QString report = QString::fromUtf8(task.read("отчёт.html"));
    EXPECT_TRUE(report.contains("<tr><th>Ученик</th><td>Маша Петрова</td></tr>"));
    EXPECT_TRUE(report.contains("<tr><th>Тестов задачи</th><td>3</td></tr>"));
    EXPECT_TRUE(report.contains(hash)) << report.toStdString();
    EXPECT_TRUE(report.contains("Пройдено 2 из 3"));
    EXPECT_FALSE(report.contains("свой тест"));
    EXPECT_TRUE(report.contains("<p>Группа 03: пройдено 0 из 1 — 0 из 60 баллов</p>"));
    EXPECT_FALSE(report.contains("тесты задачи изменены"));

    // A task's test removed behind the window's back: the check runs what is left, and the
    // report says the tests are not the teacher's.
    QFile::remove(task.file("tests/03"));
    QFile::remove(task.file("tests/03.a"));
    ASSERT_TRUE(checkAndWait());
    tests()->reportButton()->click();
    EXPECT_EQ(f.dialogs.textQuestions.size(), 1u);
    report = QString::fromUtf8(task.read("отчёт.html"));
    EXPECT_TRUE(report.contains("Пройдено 2 из 2"));
    EXPECT_TRUE(report.contains("<tr><th>Тестов задачи</th><td>2</td></tr>"));
    EXPECT_FALSE(report.contains(hash));
    EXPECT_TRUE(report.contains("тесты задачи изменены"));

    // The name can be changed; an empty one is refused.
    f.dialogs.textToType = "";
    tests()->nameButton()->click();
    EXPECT_EQ(PupilName::Stored(), "Маша Петрова");
    f.dialogs.textToType = "Мария Петрова";
    tests()->nameButton()->click();
    ASSERT_EQ(f.dialogs.textQuestions.size(), 3u);
    EXPECT_EQ(f.dialogs.textQuestions[2].yes, "Маша Петрова");
    EXPECT_EQ(PupilName::Stored(), "Мария Петрова");

    // The pupil's own test can go; the answers button answers only the pupil's own tests.
    tests()->list()->setCurrentItem(tests()->list()->topLevelItem(2));
    tests()->removeButton()->click();
    EXPECT_FALSE(QFileInfo::exists(task.file("свои тесты/01")));
    EXPECT_EQ(tests()->list()->topLevelItemCount(), 2);
}

// A task's checker judges its answers in the editor's check, and the window says which rule
// the task sets.
TEST_F(TaskCommandsTest, TheTasksCheckerAndComparisonAreTheChecks) {
    TaskCopy task("sum");
    task.parent.write("sum/Check.java",
                      "import java.nio.file.*;\n"
                      "public class Check {\n"
                      "    public static void main(String[] a) throws Exception {\n"
                      "        String in = Files.readString(Path.of(a[0])).trim();\n"
                      "        if (in.startsWith(\"7 \")) {\n"
                      "            System.err.println(\"семь не складываем\");\n"
                      "            System.exit(2);\n"
                      "        }\n"
                      "    }\n"
                      "}\n");
    task.parent.write("sum/задача.ini", task.read("задача.ini") +
                                            "сравнение = числа\nточность = 0,01\n"
                                            "проверщик = Check.java\n");
    f.start();
    openTask(task.folder);
    EXPECT_TRUE(f.dialogs.messages.isEmpty()) << f.dialogs.messages.join('\n').toStdString();
    f.window->editor()->setBytes(kSumWithOneFault);
    ASSERT_TRUE(checkAndWait());
    EXPECT_EQ(tests()->taskLabel()->text(), "Задача «Сумма двух чисел»: время 7,5 с, сравнение "
                                            "числа, точность 0,01, проверщик Check.java");
    EXPECT_EQ(tests()->runner().job().checkerSource, task.file("Check.java"));
    EXPECT_EQ(tests()->runner().job().comparison.kind, Comparison::Numbers);
    EXPECT_EQ(verdicts(), (QStringList{"OK", "OK", "Неверный формат ответа"}));
    EXPECT_TRUE(
        tests()->results()[2].detail.contains("Комментарий проверщика: семь не складываем"));
}

// The window shows the open program's tests and no one else's results: another task, or a
// file out of any task, clears them.
TEST_F(TaskCommandsTest, AnotherTaskOrFileClearsTheResults) {
    TaskCopy sum("sum");
    TaskCopy package("package");
    f.start();
    openTask(sum.folder);
    f.window->editor()->setBytes(kSumWithOneFault);
    ASSERT_TRUE(checkAndWait());
    ASSERT_EQ(verdicts(), (QStringList{"OK", "OK", "Неправильный ответ"}));

    openTask(package.folder);
    EXPECT_EQ(verdicts(), (QStringList{"Не проверен", "Не проверен"}));
    EXPECT_EQ(tests()->list()->topLevelItem(0)->text(0), "01");
    EXPECT_EQ(tests()->summary()->text(), "");
    EXPECT_FALSE(tests()->reportButton()->isEnabled());
    EXPECT_TRUE(tests()->results().value(0).received.isEmpty());

    TempIdeFolder elsewhere;
    f.dialogs.fileToOpen = elsewhere.write("Other.java", "class Other {}\n");
    f.trigger("cmd.open");
    EXPECT_EQ(tests()->list()->topLevelItemCount(), 0);
    EXPECT_TRUE(tests()->tests().isEmpty());
}

// F5 checks and Escape closes while the tests window has the focus, a window of its own or a
// panel under the editor; the panel is the user's choice, kept for the next editor.
TEST_F(TaskCommandsTest, TheTestsWindowTakesF5AndEscapeAndMayStandUnderTheEditor) {
    TaskCopy task("sum");
    f.start();
    f.window->show();
    openTask(task.folder);
    f.window->editor()->setBytes(kSumWithOneFault);
    ASSERT_TRUE(checkAndWait());
    TestsWindow* window = tests();
    EXPECT_TRUE(window->isWindow());
    ASSERT_TRUE(window->panelButton()->isVisible());
    const auto f5 = [&] {
        window->list()->clearSelection();
        window->list()->setFocus();
        QTest::keyClick(window->list(), Qt::Key_F5);
        return QTest::qWaitFor([&] { return verdicts().value(2) == "Неправильный ответ"; },
                               120000) &&
               QTest::qWaitFor([&] { return !window->runner().isRunning(); }, 120000);
    };
    for (bool docked : {false, true}) {
        SCOPED_TRACE(docked ? "under the editor" : "a window");
        window->panelButton()->setChecked(docked);
        window->present();
        EXPECT_EQ(window->docked(), docked);
        EXPECT_EQ(window->isWindow(), !docked);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(f.window->isAncestorOf(window), docked);
        QApplication::setActiveWindow(window->window());
        f.window->editor()->setBytes(QByteArray(kSumWithOneFault).replace("15", "16"));
        QSignalSpy started(&window->runner(), &TestRunner::compileStarted);
        ASSERT_TRUE(f5());
        EXPECT_EQ(started.size(), 1) << "F5 did not check";
        EXPECT_EQ(task.read("Sum.java"), QByteArray(kSumWithOneFault).replace("15", "16"));
        window->list()->setFocus();
        QTest::keyClick(window->list(), Qt::Key_Escape);
        EXPECT_FALSE(window->isVisible()) << "Escape did not close it";
    }
    EXPECT_EQ(QSettings(PupilName::SettingsFile(), QSettings::IniFormat)
                  .value("tests/underEditor")
                  .toBool(),
              true);

    // The next editor's window starts as a panel.
    WindowFixture next;
    next.start();
    QFile::copy(QStringLiteral(OMBREL_CHECKER_JAR), next.ide.file("ombrel-checker.jar"));
    next.dialogs.folderToChoose = task.folder;
    next.trigger("cmd.open_task");
    next.trigger("cmd.run_tests");
    auto* nextWindow = next.window->findChild<TestsWindow*>();
    ASSERT_TRUE(nextWindow);
    EXPECT_TRUE(nextWindow->docked());
    EXPECT_FALSE(nextWindow->isWindow());
    EXPECT_TRUE(nextWindow->panelButton()->isChecked());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !nextWindow->runner().isRunning(); }, 120000));
}

// The reference program answers exactly the tests without an answer, after the question.
TEST_F(TaskCommandsTest, ReferenceAnswersAreWrittenOnlyWhereMissing) {
    // Tests 03, 04 and 05 are added without answers, which makes the three files announced in the
    // question. Doubling gives 10 for 5 and -14 for -7, while the text in 05 makes the program
    // fail, so only two of the three are written.
    TaskCopy task("package");
    task.parent.write("package/Main.java", kDoubling);
    task.parent.write("package/tests/01.a", "не трогать\n"); // a wrong answer stays as it is
    task.parent.write("package/tests/03", "5\n");
    task.parent.write("package/tests/04.in", "-7\n");
    task.parent.write("package/tests/05", "не число\n");
    f.start();
    openTask(task.folder);
    ASSERT_TRUE(checkAndWait());
    // Drops what the check may have reported, so that the wait below ends on the message of the
    // answers run and messages[0] is that message.
    f.dialogs.messages.clear();

    f.dialogs.answerYes = false;
    tests()->answersButton()->click();
    ASSERT_EQ(f.dialogs.questions.size(), 1u);
    EXPECT_TRUE(f.dialogs.questions[0].text.contains("Будет записано файлов: 3."));
    EXPECT_EQ(f.dialogs.questions[0].yes, "Записать");
    EXPECT_EQ(f.dialogs.questions[0].no, "Отмена");
    // Refusing must stop everything: no run starts and no answer file appears.
    EXPECT_FALSE(tests()->runner().isRunning());
    EXPECT_FALSE(QFileInfo::exists(task.file("tests/03.a")));

    f.dialogs.answerYes = true;
    tests()->answersButton()->click();
    // The answers are made by a run that goes on after click() returns; its closing message is the
    // sign that the files can be read.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !f.dialogs.messages.isEmpty(); }, 120000));
    EXPECT_TRUE(f.dialogs.errors.isEmpty()) << f.dialogs.errors.join('\n').toStdString();
    EXPECT_EQ(f.dialogs.messages[0],
              "Записано ответов: 2 из 3. Для остальных тестов программа не дала ответа: "
              "посмотрите вердикты в списке.");
    EXPECT_EQ(task.read("tests/03.a"), "10\n");
    // The answer's name follows the input's: "04.in" gets "04.out", while a bare "03" gets "03.a".
    EXPECT_EQ(task.read("tests/04.out"), "-14\n");
    EXPECT_FALSE(QFileInfo::exists(task.file("tests/05.a")));
    EXPECT_EQ(task.read("tests/01.a"), "не трогать\n");
    EXPECT_EQ(task.read("tests/02.a"), "-6\n");

    f.dialogs.messages.clear();
    // With this last answer in place nothing is missing, so the command must say so without
    // asking: the count of questions stays at the two from before.
    task.parent.write("package/tests/05.a", "0\n");
    tests()->answersButton()->click();
    EXPECT_EQ(f.dialogs.messages,
              (QStringList{"У всех тестов уже есть ответы: записывать нечего."}));
    EXPECT_EQ(f.dialogs.questions.size(), 2u);
}

// A test's answer that is a link to nothing outside the task: the reference program's answer
// is not written through it, and the outside stays as it was.
TEST_F(TaskCommandsTest, AnAnswerLinkedOutOfTheFolderIsNeverWritten) {
    TaskCopy task("package");
    task.parent.write("package/Main.java", kDoubling);
    task.parent.write("package/tests/03", "5\n");
    const QString outside = task.parent.file("чужой.a");
    ASSERT_EQ(::symlink(QFile::encodeName(outside).constData(),
                        QFile::encodeName(task.file("tests/03.a")).constData()),
              0);
    f.start();
    openTask(task.folder);
    ASSERT_TRUE(checkAndWait());
    f.dialogs.messages.clear();
    f.dialogs.answerYes = true;
    tests()->answersButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !f.dialogs.messages.isEmpty(); }, 120000));
    EXPECT_TRUE(f.dialogs.messages[0].startsWith("Записано ответов: 0 из 1."))
        << f.dialogs.messages[0].toStdString();
    EXPECT_FALSE(QFileInfo::exists(outside));
    EXPECT_TRUE(QFileInfo(task.file("tests/03.a")).isSymLink());
}

// A named pipe as the solution would hold the window in the read: it is refused at once.
TEST_F(TaskCommandsTest, ASolutionThatIsAPipeIsRefused) {
    TaskCopy task("sum");
    ASSERT_EQ(::mkfifo(QFile::encodeName(task.file("Sum.java")).constData(), 0644), 0);
    f.start();
    QElapsedTimer clock;
    clock.start();
    openTask(task.folder);
    EXPECT_LT(clock.elapsed(), 1000);
    ASSERT_EQ(f.dialogs.errors.size(), 1);
    EXPECT_TRUE(f.dialogs.errors[0].contains("это не обычный файл"))
        << f.dialogs.errors[0].toStdString();
    EXPECT_TRUE(f.session.editing.ActiveFile.isEmpty());
}

TEST_F(TaskCommandsTest, ANewTaskIsMadeFromTheCurrentProgram) {
    TempIdeFolder teacher;
    const QString program = teacher.write("Main.java", kDoubling);
    teacher.write("tests/01", "3\n");
    teacher.write("tests/01.a", "6\n");
    teacher.write("tests/02", "-4\n");
    teacher.write("tests/03", "50\n");
    TempIdeFolder place;
    // The dialog may name a folder that is not there yet: it is made.
    const QString folder = place.file("Удвоение");
    f.start({program});
    EXPECT_FALSE(panelShown());

    // Not in the program's own folder: the teacher's solution would go out with the task.
    f.dialogs.folderToChoose = teacher.path();
    f.trigger("cmd.new_task");
    ASSERT_EQ(f.dialogs.messages.size(), 1);
    EXPECT_TRUE(f.dialogs.messages[0].contains("лежит ваша программа"));
    EXPECT_FALSE(QFileInfo::exists(teacher.file("задача.ini")));

    f.dialogs.messages.clear();
    f.dialogs.folderToChoose = folder;
    f.trigger("cmd.new_task");
    EXPECT_EQ(f.dialogs.chooseFolderTitles.value(1), "Папка для новой задачи");
    ASSERT_TRUE(QTest::qWaitFor([this] { return !f.dialogs.messages.isEmpty(); }, 120000));
    EXPECT_TRUE(f.dialogs.errors.isEmpty()) << f.dialogs.errors.join('\n').toStdString();
    ASSERT_EQ(f.dialogs.messages.size(), 1);
    EXPECT_EQ(f.dialogs.messages[0],
              "Папка задачи готова: «" + folder +
                  "». Тестов скопировано: 3, ответов записано по вашей программе: 2. Ваша "
                  "программа осталась на своём месте, в папку задачи она не попала; ученик "
                  "начнёт с файла заготовка.java. Напишите условие в файле условие.md.");
    // The tests copied, the missing answers made by the teacher's program where it stands.
    EXPECT_EQ(place.read("Удвоение/tests/01"), "3\n");
    EXPECT_EQ(place.read("Удвоение/tests/01.a"), "6\n");
    EXPECT_EQ(place.read("Удвоение/tests/02.a"), "-8\n");
    EXPECT_EQ(place.read("Удвоение/tests/03.a"), "100\n");
    EXPECT_FALSE(QFileInfo::exists(teacher.file("tests/02.a")));
    EXPECT_FALSE(QFileInfo::exists(folder + "/Main.java"));
    EXPECT_EQ(f.session.editing.ActiveFile, program);
    EXPECT_EQ(teacher.read("Main.java"), kDoubling);
    EXPECT_TRUE(place.read("Удвоение/условие.md").startsWith("# Удвоение\n"));
    EXPECT_EQ(place.read("Удвоение/заготовка.java"),
              "import java.util.Scanner;\n"
              "\n"
              "public class Main {\n"
              "    public static void main(String[] args) {\n"
              "        // Напишите решение здесь: прочитайте входные данные и выведите ответ.\n"
              "    }\n"
              "}\n");
    QStringList messages;
    const TaskSettings written =
        TaskFolders::ParseSettings(place.read("Удвоение/задача.ini"), "задача.ini", &messages);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    const TaskSettings defaults;
    EXPECT_EQ(written.title, "Удвоение");
    EXPECT_EQ(written.solution, "Main.java");
    EXPECT_EQ(written.timeMs, defaults.timeMs);
    EXPECT_EQ(written.memoryMb, defaults.memoryMb);
    EXPECT_EQ(written.exact, defaults.exact);
    EXPECT_EQ(written.testsHash, TestSetHash::Of(TestDiscovery::discover(folder + "/tests")));

    // The tests window shows the task's tests again, now that they have their answers.
    ASSERT_TRUE(QTest::qWaitFor([this] { return verdicts() == QStringList(3, "OK"); }, 120000))
        << verdicts().join(", ").toStdString();
    EXPECT_TRUE(f.dialogs.questions.empty()) << "no answer differed";

    // A folder that already holds a task is left alone.
    f.dialogs.messages.clear();
    const QByteArray statement = place.read("Удвоение/условие.md");
    f.trigger("cmd.new_task");
    ASSERT_EQ(f.dialogs.messages.size(), 1);
    EXPECT_TRUE(f.dialogs.messages[0].contains("уже есть задача (условие.md)"));
    EXPECT_EQ(place.read("Удвоение/условие.md"), statement);

    // The pupil opens it: the solution is the starter, checked on the teacher's tests, and
    // the report finds them unchanged.
    openTask(folder);
    EXPECT_EQ(place.read("Удвоение/Main.java"), place.read("Удвоение/заготовка.java"));
    EXPECT_TRUE(panelShown());
    ASSERT_TRUE(checkAndWait());
    EXPECT_EQ(verdicts(), (QStringList(3, "Неправильный ответ")));
    tests()->reportButton()->click();
    const QString report = QString::fromUtf8(place.read("Удвоение/отчёт.html"));
    EXPECT_TRUE(report.contains(written.testsHash));
    EXPECT_FALSE(report.contains("тесты задачи изменены"));
}

// An answer that the teacher's program disagrees with is kept only when the teacher says so
// to the question that names the test; otherwise the program's answer is written. A test the
// program fails on (here: it crashes) asks nothing.
TEST_F(TaskCommandsTest, ANewTaskKeepsADisagreeingAnswerOnlyWhenTheTeacherSaysSo) {
    TempIdeFolder teacher;
    const QString program = teacher.write("Main.java", kDoubling);
    teacher.write("tests/01", "3\n");
    teacher.write("tests/01.a", "7\n");
    teacher.write("tests/02", "нет числа\n");
    teacher.write("tests/02.a", "0\n");
    f.start({program});
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "kept" : "replaced");
        TempIdeFolder place;
        f.dialogs.messages.clear();
        f.dialogs.questions.clear();
        f.dialogs.answerYes = keep;
        f.dialogs.folderToChoose = place.file("Задача");
        f.trigger("cmd.new_task");
        ASSERT_TRUE(QTest::qWaitFor([this] { return !f.dialogs.messages.isEmpty(); }, 120000));
        EXPECT_TRUE(f.dialogs.errors.isEmpty()) << f.dialogs.errors.join('\n').toStdString();
        ASSERT_EQ(f.dialogs.questions.size(), 1u);
        EXPECT_EQ(f.dialogs.questions[0].text,
                  "Ваша программа на тесте «01» отвечает не так, как записано в файле ответа "
                  "«01.a». Оставить ответ из файла?");
        EXPECT_EQ(f.dialogs.questions[0].yes, "Оставить ответ из файла");
        EXPECT_EQ(f.dialogs.questions[0].no, "Записать ответ программы");
        EXPECT_EQ(place.read("Задача/tests/01.a"), keep ? "7\n" : "6\n");
        EXPECT_EQ(place.read("Задача/tests/02.a"), "0\n");
        EXPECT_TRUE(f.dialogs.messages[0].contains(
            QString("ответов записано по вашей программе: %1.").arg(keep ? 0 : 1)))
            << f.dialogs.messages[0].toStdString();
        const QString verdict = keep ? "Неправильный ответ" : "OK";
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !tests()->runner().isRunning() && verdicts().value(0) == verdict; },
            120000))
            << verdicts().join(", ").toStdString();
        QStringList messages;
        const TaskSettings written =
            TaskFolders::ParseSettings(place.read("Задача/задача.ini"), "задача.ini", &messages);
        EXPECT_EQ(written.testsHash,
                  TestSetHash::Of(TestDiscovery::discover(place.file("Задача/tests"))));
    }
}

} // namespace

// A folder of packages as .zip files: the archive is chosen, opens as a task with its
// statement and examples, is checked on F5, and is saved back as a package; an interactive
// package is refused with the reason.
TEST_F(TaskCommandsTest, APackageZipOpensAsATaskAndTheTaskIsSavedAsAPackage) {
    VariableGuard cache("XDG_CACHE_HOME");
    TempIdeFolder cacheRoot, root;
    qputenv("XDG_CACHE_HOME", cacheRoot.path().toUtf8());
    root.write("pkg/problem.yaml", "problem_format_version: 2023-07-draft\n"
                                   "name:\n  ru: Удвоение\nlimits:\n  time_limit: 2\n");
    root.write("pkg/problem_statement/problem.ru.md", "Удвойте число.\n");
    root.write("pkg/data/sample/1.in", "2\n");
    root.write("pkg/data/sample/1.ans", "4\n");
    root.write("pkg/data/secret/1.in", "7\n");
    root.write("pkg/data/secret/1.ans", "14\n");
    root.makeDir("zips");
    QProcess zip;
    zip.setWorkingDirectory(root.file("pkg"));
    zip.start("zip", {"-q", "-r", root.file("zips/double.zip"), "."});
    ASSERT_TRUE(zip.waitForFinished(30000));
    // The pupil's solution is already there, as after an earlier opening.
    QDir().mkpath(PackageTasks::CacheFolderFor(root.file("zips/double.zip")));
    QFile solution(PackageTasks::CacheFolderFor(root.file("zips/double.zip")) + "/Main.java");
    ASSERT_TRUE(solution.open(QIODevice::WriteOnly));
    solution.write(kDoubling);
    solution.close();
    f.start();
    f.dialogs.fileToChoose = root.file("zips/double.zip");
    openTask(root.file("zips"));
    ASSERT_EQ(f.dialogs.chooseFileQuestions.size(), 1u);
    EXPECT_TRUE(f.dialogs.messages.isEmpty()) << f.dialogs.messages.join('\n').toStdString();
    EXPECT_TRUE(f.window->windowTitle().startsWith(cacheRoot.path()))
        << f.window->windowTitle().toStdString();
    EXPECT_TRUE(panelShown());
    ASSERT_TRUE(checkAndWait());
    EXPECT_EQ(verdicts(), (QStringList{"OK", "OK"}));

    f.dialogs.folderToChoose = root.makeDir("out");
    f.trigger("cmd.export_task");
    ASSERT_FALSE(f.dialogs.messages.isEmpty());
    EXPECT_TRUE(f.dialogs.messages.last().startsWith("Пакет задачи записан"))
        << f.dialogs.messages.last().toStdString();
    const QString saved = f.dialogs.messages.last().section("«", 1).section("»", 0, 0);
    EXPECT_TRUE(QFileInfo(saved + "/problem.yaml").isFile()) << saved.toStdString();
    EXPECT_TRUE(QFileInfo(saved + ".zip").isFile());

    root.write("guess/problem.yaml", "name: Угадайка\ntype: interactive\n");
    root.write("guess/data/secret/1.in", "1\n");
    openTask(root.file("guess"));
    ASSERT_EQ(f.dialogs.errors.size(), 1);
    EXPECT_TRUE(f.dialogs.errors[0].contains("интерактивная")) << f.dialogs.errors[0].toStdString();
}
