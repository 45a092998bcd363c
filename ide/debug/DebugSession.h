#pragma once

#include "debug/DebugRun.h"

#include <QHash>
#include <QObject>
#include <QPoint>
#include <QSet>
#include <functional>
#include <optional>

class ConsolePanel;
class EditorMarks;
class JavaEditor;
class QAction;
class QPlainTextEdit;
class VariablesPanel;
class WatchPanel;
struct Watch;
class QWidget;

// The step-by-step run in the window: the commands' handlers and when each can act, the
// arrow and stop marks in the text, the panels, the read-only text while it runs and the
// message pane's lines. The actions are the command table's; this only binds and enables.
class DebugSession : public QObject {
    Q_OBJECT
public:
    struct Actions {
        QAction* start;  // "Запустить по шагам"
        QAction* into;   // F7
        QAction* over;   // F8
        QAction* out;    // Shift+F8
        QAction* cursor; // F4
        QAction* resume; // F9
        QAction* pause;
        QAction* stop;   // Ctrl+F2
        QAction* toggle; // Ctrl+F8
        QAction* back;   // Shift+F7
    };
    enum class State { Idle, Compiling, Running, Suspended };

    // job gives what to run (the source saved first), or nothing when there is nothing to run;
    // compileFailed is told when the program did not compile, so the error list shows why.
    DebugSession(JavaEditor& editor, QPlainTextEdit& messages, const Actions& actions,
                 std::function<std::optional<DebugJob>()> job, std::function<void()> compileFailed,
                 QObject* parent = nullptr);
    // The same with the stop marks the window keeps from its start, so that marks set before
    // the first run are the run's.
    DebugSession(JavaEditor& editor, EditorMarks& marks, QPlainTextEdit& messages,
                 const Actions& actions, std::function<std::optional<DebugJob>()> job,
                 std::function<void()> compileFailed, QObject* parent = nullptr);
    ~DebugSession() override;

    // The panels "Переменные"/"Стек вызовов" and "Консоль" in one widget, for the window to
    // place under the editor; shown while a run lasts.
    QWidget* panels() const { return m_panels; }
    VariablesPanel& variables() const { return *m_variables; }
    ConsolePanel& console() const { return *m_console; }
    WatchPanel& watches() const { return *m_watches; }
    EditorMarks& marks() const { return *m_marks; }
    DebugRun& run() { return m_run; }
    State state() const { return m_state; }
    // The value the mouse last showed over the code ('' since it rested where none is).
    QString valueTip() const { return m_valueTip; }

signals:
    void stateChanged(State state);
    // A stop is shown: arrow, variables and call stack are up to date.
    void stopShown();

private:
    void begin(const QByteArray& firstVerb);
    void go(const QByteArray& verb, const QList<QByteArray>& fields = {});
    void onMessage(const StepperMessage& message);
    void onEnded(int exitCode);
    void setState(State state);
    void say(const QString& line);
    void sendWatches();
    // The mouse rests over the code: a name's value from the shown rows, or the stepper asked
    // for the selected expression's (or a name not among the rows); shown as a tooltip.
    void showValueTip(int position, const QPoint& at);
    // The stop of the record at m_past, or the present one when m_past is -1.
    void showRecorded();
    // The watches of the stop shown from the record (past or present).
    void showRecordedWatches();
    // Each watch line given its expression, by the list the stepper had when it made them.
    void label(QList<StepperWatch>& values) const;
    // The values for the panel's rows, each found by its expression. In the past a row
    // added later is "тогда не вычислялось" unless it names a recorded row, and changes are
    // marked against the step before in the record.
    QList<StepperWatch> forRows(const QList<StepperWatch>& values, const QList<StepperRow>& rows,
                                int recordIndex) const;
    // In the past, a command that goes on first walks toward the present: true when it did.
    bool walkForward(bool toPresent);
    // "Остановка на строке 12: точка остановки".
    QString stopText(const StepperMessage& stop) const;

    JavaEditor& m_editor;
    QPlainTextEdit& m_messages;
    Actions m_actions;
    std::function<std::optional<DebugJob>()> m_job;
    std::function<void()> m_compileFailed;
    DebugRun m_run;
    EditorMarks* m_marks;
    QWidget* m_panels;
    VariablesPanel* m_variables;
    ConsolePanel* m_console;
    WatchPanel* m_watches;
    // The watched expressions of each file the pupil stepped through, for the editor's life.
    QHash<QString, QList<Watch>> m_watchLists;
    QString m_watchFile;
    int m_watchRequest = 0;
    QStringList m_watchesSent;     // the list of the last "watch" request
    QStringList m_watchesStepper;  // the list the stepper evaluates, as its last answer said
    int m_frameShown = 0;          // the call stack's row shown at the present stop
    int m_stepperFrame = 0;        // the frame the stepper evaluates in
    QList<StepperRow> m_shownRows; // of the stop and frame shown
    int m_tipRequest = 0;
    QString m_tipExpression;
    bool m_tipIsName = false;
    QPoint m_tipPoint;
    QString m_valueTip;
    void showTip(const QString& text);
    // The last stops of the run, oldest first, for "Шаг назад"; nothing of it is re-executed.
    QList<StepperMessage> m_record;
    int m_stops = 0; // of the run so far, the present one's number
    int m_past = -1; // the index in m_record shown, -1: the present
    // One copy of each text the record holds: most rows say the same at stop after stop.
    QSet<QString> m_pool;
    void pool(QString& text);
    void pool(StepperMessage& stop);
    State m_state = State::Idle;
    QString m_source;             // the file name the stops speak of
    QByteArray m_afterStart;      // what the command that started the run does at the first stop
    int m_cursorLine = 0;         // F4's line when it started the run
    QList<StepperFrame> m_frames; // of the stop shown
    QList<int> m_shownMarks;      // the stop marks the stepper knows
    int m_frameRequest = 0;
    bool m_wasReadOnly = false;
};
