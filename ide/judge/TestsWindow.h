#pragma once

#include "judge/TestRunner.h"

#include <QWidget>
#include <functional>
#include <utility>

class QCheckBox;
class QDoubleSpinBox;
class QSpinBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

// The window "Тесты": the program's tests with their verdicts, the selected test's input,
// expected and received answers side by side with the first difference marked, and the
// buttons that check, stop, add and remove tests. Modeless: the pupil edits on while the
// tests run. Closing it stops the run, and so does destroying it with the main window.
class TestsWindow : public QWidget {
    Q_OBJECT
public:
    struct Hooks {
        std::function<void()> check;            // "Проверить": save the source and run
        std::function<QString()> programFolder; // '' while no file is open
        std::function<std::pair<QString, QString>()> ioPages;    // input and output pages
        std::function<void(const std::function<void()>&)> guard; // shows a failure to the pupil
    };

    TestsWindow(Hooks hooks, QWidget* parent);

    // Runs every test in the tests folder on the job's program, with the window's time limit
    // and comparison.
    void run(JudgeJob job);
    void stop();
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

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QString testsFolder() const;
    void showTests(const QList<TestCase>& tests);
    void reloadTests();
    void addTest();
    void removeTest();
    void setRow(int index);
    void showSelected();
    void showSummary();
    void setRunning(bool running);
    void onTestStarted(int index);
    void onTestFinished(int index, const TestResult& result);

    Hooks m_hooks;
    TestRunner m_runner;
    QList<TestCase> m_tests;
    QList<TestResult> m_results;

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
};
