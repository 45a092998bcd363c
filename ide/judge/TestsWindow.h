#pragma once

#include "io/IoCommands.h"
#include "judge/TestGroups.h"
#include "judge/TestRunner.h"

#include <QDialog>
#include <functional>
#include <future>
#include <optional>
#include <utility>

class QCheckBox;
class QDoubleSpinBox;
class QSpinBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QShortcut;
class QTreeWidget;
class QTreeWidgetItem;

// The window "Тесты": the program's tests with their verdicts, the selected test's input,
// expected and received answers side by side with the first difference marked, and the
// buttons that check, stop, add and remove tests. A modeless dialog, so a screen reader
// announces it as a window: the pupil edits on while the tests run. Closing it (Escape
// too) stops the run, and so does destroying it with the main window. Double-click or Enter
// on a test that crashed shows its line in the editor.
class TestsWindow : public QDialog {
    Q_OBJECT
public:
    // What a task from the teacher fixes for the checks of its solution: they run with the
    // task's limits, which the pupil cannot change here by a slip of the mouse.
    struct Task {
        QString folder;      // absolute; a check of a program in it is a check of the task
        QString description; // the task and its limits, shown above the list
        int timeMs = 2000;
        int memoryMb = 256;
        bool exact = false;
        ComparisonRule comparison;
        QString checker;        // the checker's source, absolute; '' for none
        bool inputFile = false; // its programs read input.txt and write output.txt
        QList<TestGroup> groups;
        // The teacher recorded the tests' hash: they are complete, and answers are made for
        // the pupil's own tests only.
        bool sealed = false;
    };

    struct Hooks {
        std::function<void()> check;            // "Проверить": save the source and run
        std::function<QString()> programFolder; // '' while no file is open
        std::function<std::pair<IoCommands::TestPage, IoCommands::TestPage>()>
            ioPages;                                             // input and output pages
        std::function<void(const std::function<void()>&)> guard; // shows a failure to the pupil
        std::function<std::optional<Task>()> task; // the open task; unset or nullopt: none
        std::function<void()> saveReport;          // "Сохранить отчёт"
        std::function<void()> makeAnswers;      // "Создать ответы по эталону"
        std::function<void()> changeName;       // "Имя ученика…"
        std::function<void(int line)> showLine; // a line of the program (from 1) in the editor
        std::function<QString()> openFile;      // the open file, absolute; '' for none
        // Puts the window under the editor as a panel; unset: it stays a window.
        std::function<void(QWidget*)> placeUnder;
    };

    TestsWindow(Hooks hooks, QWidget* parent);
    ~TestsWindow() override;

    // Runs every test in the tests folder on the job's program, with the window's time limit
    // and comparison.
    void run(JudgeJob job);
    // Runs the job's own tests, not the folder's, then calls whenDone once the run has ended.
    void runGiven(JudgeJob job, std::function<void()> whenDone);
    void stop();
    // Asks the hooks again which task is open and shows its limits.
    void refreshTask();
    // Shows the window in front, where the pupil sees it.
    void present();

    TestRunner& runner() { return m_runner; }
    QTreeWidget* list() const { return m_list; }
    QLabel* summary() const { return m_summary; }
    QPlainTextEdit* detail() const { return m_detail; }
    QPlainTextEdit* inputPane() const { return m_input; }
    QPlainTextEdit* expectedPane() const { return m_expected; }
    QPlainTextEdit* receivedPane() const { return m_received; }
    QPushButton* checkButton() const { return m_checkButton; }
    QPushButton* stopButton() const { return m_stopButton; }
    QPushButton* addButton() const { return m_addButton; }
    QPushButton* removeButton() const { return m_removeButton; }
    QDoubleSpinBox* timeLimit() const { return m_timeLimit; }
    QSpinBox* memoryLimit() const { return m_memoryLimit; }
    QCheckBox* exact() const { return m_exact; }
    QPushButton* reportButton() const { return m_reportButton; }
    QPushButton* answersButton() const { return m_answersButton; }
    QPushButton* nameButton() const { return m_nameButton; }
    // Checked: the window is a panel under the editor; the choice is kept for the user.
    QPushButton* panelButton() const { return m_panelButton; }
    bool docked() const { return m_docked; }
    QLabel* taskLabel() const { return m_taskLabel; }
    // The task's groups with the points each earned, shown once a check of the task ends.
    QLabel* pointsLabel() const { return m_points; }

    // The last check: its tests, their results, and the file with its bytes as they were
    // when the check began.
    const QList<TestCase>& tests() const { return m_tests; }
    const QList<TestResult>& results() const { return m_results; }
    const QString& checkedFile() const { return m_checkedFile; }
    const QByteArray& checkedSource() const { return m_checkedSource; }
    // The hash of the task's tests (TestSetHash) as they were when the check began. Worked
    // out beside the check, off the GUI thread: tests may be large.
    QString checkedTestsHash() const;
    // Where the pupil's own tests of a task lie: "свои тесты" in the task folder.
    static QString OwnTestsFolder(const QString& taskFolder);
    // True once a check of the open task's solution has run to its end.
    bool taskCheckDone() const;

    // Every way the dialog closes (its close box, Escape) ends here.
    void done(int result) override;

private:
    QString testsFolder() const;
    void start(JudgeJob job);
    std::optional<Task> currentTask() const;
    void updateTaskButtons();
    void showTests(const QList<TestCase>& tests);
    void reloadTests();
    // Clears what was shown for a file that is no longer open: the list then holds the open
    // program's tests, unchecked.
    void dropStale();
    void setDocked(bool docked);
    // The tests of a program in programFolder: in a task, the task's and then the pupil's own.
    QList<TestCase> discoverTests(const QString& programFolder) const;
    bool inTask(const QString& programFolder) const;
    bool selectedRemovable() const;
    void addTest();
    void removeTest();
    void setRow(int index);
    void showSelected();
    void showSummary();
    void setRunning(bool running);
    void onTestStarted(int index);
    void onTestFinished(int index, const TestResult& result);
    void showCrashLine(QTreeWidgetItem* item);

    Hooks m_hooks;
    TestRunner m_runner;
    QList<TestCase> m_tests;
    QList<TestResult> m_results;
    QString m_checkedFile;
    QByteArray m_checkedSource;
    std::shared_future<QString> m_checkedTestsHash;
    bool m_checkEnded = false;
    std::function<void()> m_whenDone;

    QThread* m_adding = nullptr; // writes a new test's files while it runs
    QTreeWidget* m_list;
    QLabel* m_summary;
    QPlainTextEdit* m_detail;
    QPlainTextEdit* m_input;
    QPlainTextEdit* m_expected;
    QPlainTextEdit* m_received;
    QPushButton* m_checkButton;
    QPushButton* m_stopButton;
    QPushButton* m_addButton;
    QPushButton* m_removeButton;
    QDoubleSpinBox* m_timeLimit;
    QSpinBox* m_memoryLimit = nullptr;
    QCheckBox* m_exact;
    QPushButton* m_reportButton;
    QPushButton* m_answersButton;
    QPushButton* m_nameButton;
    QPushButton* m_panelButton;
    QShortcut* m_checkKey;
    QWidget* m_owner; // the main window: the parent of the window, not of the panel
    bool m_docked = false;
    QString m_shownFor; // the open file when the list was filled
    QLabel* m_taskLabel;
    QLabel* m_points;
};
