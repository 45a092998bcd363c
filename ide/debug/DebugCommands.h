#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <optional>

class CommandMap;
class DebugSession;
class EditorMarks;
class QAction;
class QWidget;
struct CommandContext;
struct DebugJob;

// The menu "Отладка" in the main window. Nothing of the step-by-step run is built before the
// first of its commands, so the editor starts no slower; only the margin for stop marks is
// there from the start, so that a click beside a line sets one before any run. When a pupil is
// about to run step by step (a stop mark set, tests the program failed, an edit after a run,
// the menu opened), the next run is got ready as a spare (see DebugRun::prepareSpare); while a
// run holds the text read-only, the commands that would change it are off.
class DebugCommands : public QObject {
    Q_OBJECT
public:
    // placePanels puts the run's panels into the window, once, when they are made.
    DebugCommands(CommandMap& commands, CommandContext& context,
                  std::function<void(QWidget*)> placePanels);
    ~DebugCommands() override;

    // nullptr until the first command of the menu.
    DebugSession* session() const { return m_session; }
    EditorMarks& marks() const { return *m_marks; }
    // Ends a run at once, nothing of it left running, and a spare for the next: the window
    // closes or another text comes.
    void stop();
    // How long the typing must pause before the next run is got ready, and how long a spare
    // nobody used is kept (tests shorten them).
    void setSpareTimes(int delayMs, int keepMs);

private:
    void makeSession();
    std::optional<DebugJob> job();
    // What a run of the text now in the editor would be, without saving it; nothing for a text
    // that has no file yet.
    std::optional<DebugJob> jobOfText() const;
    // A pupil who set a stop mark, or edits after a run, is about to run step by step: the
    // next run is got ready when the typing pauses.
    void expectRun();
    // A run is about to be asked for ("Отладка" opened): the spare is got ready now.
    void runLikely();
    void prepareSpare();
    // A program that failed a test is what a pupil then runs step by step.
    void watchTests();
    void holdTextEdits(bool hold);
    QAction* action(const char* id) const;

    CommandMap& m_commands;
    CommandContext& m_context;
    std::function<void(QWidget*)> m_placePanels;
    EditorMarks* m_marks;
    DebugSession* m_session = nullptr;
    QTimer m_spareDelay;
    QTimer m_spareKept;
    QPointer<QObject> m_watchedTests; // the tests window whose verdicts are followed
    bool m_testFailed = false;        // in the tests running now
    QList<QAction*> m_heldEdits;      // text-changing commands turned off while a run lasts
    bool m_programRan =
        false; // the last run got as far as its program: its panels are worth reading
};
