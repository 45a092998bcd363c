#pragma once

#include "debug/StepperProtocol.h"

#include <QSet>
#include <QWidget>

class QListWidget;
class QTreeWidget;
class QTreeWidgetItem;

// "Переменные" beside "Стек вызовов" while a step-by-step run lasts: the rows of the shown
// frame, nested rows under their array, collection or object, a row changed at the last step
// highlighted; one row per method of the pupil's on the call stack. Every row's accessible
// name is its text, so a screen reader reads "sum = 15". A row the pupil opened stays open at
// the next stops, in this method and after a call into another and back: it is known by its
// method, its section and the path of names down to it ("a", "a[2]", "a[2].next").
class VariablesPanel : public QWidget {
    Q_OBJECT
public:
    explicit VariablesPanel(QWidget* parent = nullptr);

    // A stop's frames and rows; or, waiting, those of the line that reads, marked so.
    void showStop(const StepperMessage& stop, bool waiting = false);
    // The rows of another frame, chosen in the call stack.
    void showRows(const QList<StepperRow>& rows);
    // Marks the call stack's row of the frame shown, as a choice not taken up leaves it.
    void markFrame(int index);
    void clear();

    QTreeWidget* variables() const { return m_variables; }
    QListWidget* callStack() const { return m_stack; }

signals:
    // A row of the call stack chosen by the pupil, with the mouse or the keyboard.
    void frameChosen(int index);

private:
    QString frameMethod(int index) const;
    // Under each opened array of numbers, characters or booleans, its picture.
    void drawArrays(const QList<StepperRow>& rows, const QList<QTreeWidgetItem*>& items);
    void drawPicture(QTreeWidgetItem* array);

    QTreeWidget* m_variables;
    QListWidget* m_stack;
    QList<StepperFrame> m_frames;
    bool m_filling = false;      // the call stack is being filled: no row is chosen by the pupil
    QSet<QString> m_open;        // the paths of the rows the pupil opened
    QList<StepperRow> m_rows;    // shown
    QList<StepperRow> m_indices; // the int variables among them
};
