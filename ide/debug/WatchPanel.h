#pragma once

#include "debug/StepperProtocol.h"

#include <QWidget>

class QLineEdit;
class QListWidget;

// One watched expression: its Java text and whether the run stops when its value changes.
struct Watch {
    QString expression;
    bool stopWhenChanged = false;
};

// "Наблюдение" beside "Переменные": expressions in Java the pupil adds on the line "Добавить
// выражение" (Enter adds; Delete removes the chosen row), each row "выражение = значение" or
// the expression and why it has no value here, a row whose value changed at the last step
// highlighted, and on each row the check box "Остановиться, когда изменится".
class WatchPanel : public QWidget {
    Q_OBJECT
public:
    explicit WatchPanel(QWidget* parent = nullptr);

    QList<Watch> watches() const;
    void setWatches(const QList<Watch>& watches);
    // The values of a stop, each for the row of its index; rows without one say that it comes
    // at the next stop.
    void showValues(const QList<StepperWatch>& values);
    void clearValues();

    QLineEdit* addLine() const { return m_add; }
    QListWidget* list() const { return m_list; }

signals:
    // Added, removed or its check box changed: the stepper needs the new list.
    void watchesChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addRow(const Watch& watch);

    QLineEdit* m_add;
    QListWidget* m_list;
    bool m_filling = false;
};
