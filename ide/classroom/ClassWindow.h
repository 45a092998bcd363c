#pragma once

#include "classroom/ClassCheck.h"
#include "classroom/SimilarWorks.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;
class SimilarWorksTab;

// "Работы класса": the class check as it goes, a row per pupil with a verdict per test, the
// number passed, the longest time and the pupil's own report beside; a double click opens the
// pupil's work, with the first failed test and the start of the program's standard error, in
// a window that closes with this one. "Сохранить итоги" writes итоги.csv and итоги.html into the
// class's folder. The tab "Похожие работы" beside the table shows the works that are alike
// (SimilarWorksTab).
class ClassWindow : public QDialog {
    Q_OBJECT
public:
    explicit ClassWindow(QWidget* parent);

    // Checks the job's class; workFolder is where the results are saved.
    void check(const ClassJob& job, const QString& workFolder);

    QTableWidget* table() const { return m_table; }
    QProgressBar* progress() const { return m_progress; }
    QLabel* status() const { return m_status; }
    QPushButton* stopButton() const { return m_stop; }
    QPushButton* saveButton() const { return m_save; }
    ClassCheck& classCheck() { return m_check; }
    SimilarWorks& similarWorks() { return m_similar; }
    SimilarWorksTab* similarTab() const { return m_similarTab; }
    // Saves итоги.csv and итоги.html; false (said in the status line) when one cannot be written.
    bool save();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void fillRow(int pupil);
    // Columns as wide as their contents, a test's column at least as wide as any code.
    void fitColumns();
    void closeWorks();
    void onFinished();
    void showWork(int pupil);

    ClassCheck m_check;
    QString m_workFolder;
    QLabel* m_status;
    QLabel* m_sandbox;
    QProgressBar* m_progress;
    QPushButton* m_stop;
    QPushButton* m_save;
    QTableWidget* m_table;
    SimilarWorks m_similar;
    SimilarWorksTab* m_similarTab;
};
