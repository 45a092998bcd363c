#include "task/TaskCommands.h"
#include "TaskFixture.h"
#include "WindowFixture.h"
#include "editor/JavaEditor.h"
#include "judge/TestsWindow.h"
#include "task/StatementPanel.h"
#include "task/StatementView.h"
#include "task/TaskReport.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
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

const QByteArray kDoubling = "import java.util.Scanner;\n"
                             "public class Main {\n"
                             "    public static void main(String[] args) {\n"
                             "        System.out.println(2 * new Scanner(System.in).nextLong());\n"
                             "    }\n"
                             "}\n";

class TaskCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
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

    WindowFixture f;
};

TEST_F(TaskCommandsTest, OpeningATaskMakesTheSolutionFromTheStarterAndShowsTheStatement) {
    TaskCopy task("sum");
    f.start();
    EXPECT_FALSE(panelShown());
    EXPECT_FALSE(f.action("cmd.toggle_statement")->isEnabled());
    EXPECT_TRUE(menu("Проверка").contains("Открыть задачу…"));
    EXPECT_TRUE(menu("Проверка").contains("Новая задача…"));
    EXPECT_EQ(menu("Вид"), (QStringList{"Окно вывода", "Input Output", "Условие задачи"}));
    EXPECT_EQ(f.action("cmd.open_task")->toolTip(),
              "Открыть папку с задачей от учителя: условие, тесты и файл решения");
    for (QAction* top : f.window->menuBar()->actions())
        EXPECT_EQ(top->menu()->toolTipsVisible(),
                  top->text() == "Проверка" || top->text() == "Отладка")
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

TEST_F(TaskCommandsTest, ASolutionThatExistsIsOpenedAsItIs) {
    TaskCopy task("sum");
    task.parent.write("sum/Sum.java", kSumWithOneFault);
    f.start();
    openTask(task.folder);
    EXPECT_EQ(f.window->editor()->bytes(), kSumWithOneFault);
    EXPECT_EQ(task.read("Sum.java"), kSumWithOneFault);
}

// Without заготовка.java the pupil starts from the console skeleton, its class named after the
// solution's file, so that it compiles; it waits for no key, which in a check would read past
// the test's input.
TEST_F(TaskCommandsTest, WithoutAStarterTheSolutionIsTheConsoleSkeletonNamedAfterItsFile) {
    TaskCopy task("package");
    f.start();
    openTask(task.folder);
    const QString made = QString::fromUtf8(task.read("Main.java"));
    EXPECT_EQ(made, TaskCommands::SolutionSkeleton("Main").join('\n') + '\n');
    EXPECT_TRUE(made.contains("public class Main{"));
    EXPECT_TRUE(made.contains("System.out.println(\"Шаблон программы!\");"));
    EXPECT_FALSE(made.contains("Shablon"));
    EXPECT_FALSE(made.contains("sc_stop"));
    ASSERT_TRUE(checkAndWait());
    EXPECT_EQ(verdicts(), (QStringList{"Неправильный ответ", "Неправильный ответ"}))
        << "the skeleton compiles and runs to its end";
}

// The question about unsaved text comes before anything is written: cancelled, the editor and
// the folder stay as they were.
TEST_F(TaskCommandsTest, OpeningATaskAsksAboutUnsavedTextFirst) {
    for (UnsavedAnswer answer : {UnsavedAnswer::Cancel, UnsavedAnswer::Discard}) {
        TaskCopy task("sum");
        WindowFixture w;
        w.start();
        w.window->editor()->setUnsavedBytes("class Unsaved {}\n");
        w.dialogs.unsavedAnswer = answer;
        w.dialogs.folderToChoose = task.folder;
        w.trigger("cmd.open_task");
        EXPECT_EQ(w.dialogs.saveChangesQuestions.size(), 1);
        const bool opened = answer == UnsavedAnswer::Discard;
        EXPECT_EQ(QFileInfo::exists(task.file("Sum.java")), opened);
        EXPECT_EQ(w.window->editor()->bytes() == "class Unsaved {}\n", !opened);
        EXPECT_EQ(w.window->statementPanel()->isVisibleTo(w.window.get()), opened);
    }
}

TEST_F(TaskCommandsTest, AFolderThatIsNoTaskIsRefusedWithAMessage) {
    TempIdeFolder plain;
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
    EXPECT_TRUE(lines.value(3).contains("строка 5: решение «../../Чужой.java»"));
    // The solution is the default one, inside the task; nothing was written outside it.
    EXPECT_EQ(f.session.editing.ActiveFile, task.file("Main.java"));
    EXPECT_TRUE(QFileInfo::exists(task.file("Main.java")));
    EXPECT_FALSE(QFileInfo::exists(task.parent.file("Чужой.java")));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(task.parent.path()).absolutePath() + "/Чужой.java"));
}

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
    EXPECT_EQ(verdicts(), (QStringList{"OK", "OK", "Неправильный ответ"}));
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
    EXPECT_TRUE(report.contains(TaskReport::Sha256Hex(kSumWithOneFault)));

    // Text typed after the check is not what was checked: the report still holds the old.
    f.window->editor()->setUnsavedBytes(QByteArray(kSumWithOneFault).replace("15", "14"));
    tests()->reportButton()->click();
    EXPECT_TRUE(QString::fromUtf8(task.read("отчёт.html"))
                    .contains(TaskReport::Sha256Hex(kSumWithOneFault)));

    // Out of the task, the window's own limits are free again and there is no report.
    TempIdeFolder elsewhere;
    f.dialogs.fileToOpen = elsewhere.write("Other.java", "class Other {}\n");
    f.trigger("cmd.open");
    EXPECT_TRUE(tests()->timeLimit()->isEnabled());
    EXPECT_TRUE(tests()->memoryLimit()->isEnabled());
    EXPECT_TRUE(tests()->exact()->isEnabled());
    EXPECT_FALSE(tests()->reportButton()->isVisible());
    EXPECT_FALSE(tests()->reportButton()->isEnabled());
}

// The reference program answers exactly the tests without an answer, after the question.
TEST_F(TaskCommandsTest, ReferenceAnswersAreWrittenOnlyWhereMissing) {
    TaskCopy task("package");
    task.parent.write("package/Main.java", kDoubling);
    task.parent.write("package/tests/01.a", "не трогать\n"); // a wrong answer stays as it is
    task.parent.write("package/tests/03", "5\n");
    task.parent.write("package/tests/04.in", "-7\n");
    task.parent.write("package/tests/05", "не число\n");
    f.start();
    openTask(task.folder);
    ASSERT_TRUE(checkAndWait());
    f.dialogs.messages.clear();

    f.dialogs.answerYes = false;
    tests()->answersButton()->click();
    ASSERT_EQ(f.dialogs.questions.size(), 1u);
    EXPECT_TRUE(f.dialogs.questions[0].text.contains("Будет записано файлов: 3."));
    EXPECT_EQ(f.dialogs.questions[0].yes, "Записать");
    EXPECT_EQ(f.dialogs.questions[0].no, "Отмена");
    EXPECT_FALSE(tests()->runner().isRunning());
    EXPECT_FALSE(QFileInfo::exists(task.file("tests/03.a")));

    f.dialogs.answerYes = true;
    tests()->answersButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !f.dialogs.messages.isEmpty(); }, 120000));
    EXPECT_TRUE(f.dialogs.errors.isEmpty()) << f.dialogs.errors.join('\n').toStdString();
    EXPECT_EQ(f.dialogs.messages[0],
              "Записано ответов: 2 из 3. Для остальных тестов программа не дала ответа: "
              "посмотрите вердикты в списке.");
    EXPECT_EQ(task.read("tests/03.a"), "10\n");
    EXPECT_EQ(task.read("tests/04.out"), "-14\n");
    EXPECT_FALSE(QFileInfo::exists(task.file("tests/05.a")));
    EXPECT_EQ(task.read("tests/01.a"), "не трогать\n");
    EXPECT_EQ(task.read("tests/02.a"), "-6\n");

    f.dialogs.messages.clear();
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
    TempIdeFolder pupil;
    const QString program = pupil.write("Main.java", kDoubling);
    TempIdeFolder place;
    const QString folder = place.makeDir("Удвоение");
    f.start({program});
    EXPECT_FALSE(panelShown());
    f.dialogs.folderToChoose = folder;
    f.trigger("cmd.new_task");
    EXPECT_TRUE(f.dialogs.errors.isEmpty()) << f.dialogs.errors.join('\n').toStdString();
    ASSERT_EQ(f.dialogs.messages.size(), 1);
    EXPECT_TRUE(f.dialogs.messages[0].startsWith("Папка задачи готова: «" + folder + "»."));
    EXPECT_TRUE(QFileInfo(folder + "/tests").isDir());
    EXPECT_TRUE(QDir(folder + "/tests").isEmpty());
    EXPECT_TRUE(place.read("Удвоение/условие.md").startsWith("# Удвоение\n"));
    EXPECT_EQ(place.read("Удвоение/Main.java"), kDoubling);
    QStringList messages;
    const TaskSettings written =
        TaskFolders::ParseSettings(place.read("Удвоение/задача.ini"), "задача.ini", &messages);
    EXPECT_TRUE(messages.isEmpty());
    const TaskSettings defaults;
    EXPECT_EQ(written.title, "Удвоение");
    EXPECT_EQ(written.solution, "Main.java");
    EXPECT_EQ(written.timeMs, defaults.timeMs);
    EXPECT_EQ(written.memoryMb, defaults.memoryMb);
    EXPECT_EQ(written.exact, defaults.exact);
    EXPECT_EQ(f.session.editing.ActiveFile, folder + "/Main.java");
    EXPECT_TRUE(panelShown());
    EXPECT_EQ(panel()->title()->text(), "Удвоение");

    // A folder that already holds a task is left alone.
    f.dialogs.messages.clear();
    const QByteArray statement = place.read("Удвоение/условие.md");
    f.trigger("cmd.new_task");
    ASSERT_EQ(f.dialogs.messages.size(), 1);
    EXPECT_TRUE(f.dialogs.messages[0].contains("уже есть задача (условие.md)"));
    EXPECT_EQ(place.read("Удвоение/условие.md"), statement);
}

} // namespace
