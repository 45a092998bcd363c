/*
 * Runs a step-by-step session over one source file: it turns menu commands into requests to the
 * stepper and the stepper's messages into marks, panels and lines of text. begin() starts a run,
 * go() sends a movement to a suspended program, onMessage() takes what comes back, and onEnded()
 * gives the editor its text back. Stops are kept in m_record, and m_past says which one is on the
 * screen: -1 is the present, otherwise an index into the record. While a past stop is shown, the
 * step commands walk through the record and the program does not move. Answers arrive later than
 * their requests, so each kind of request keeps the id it was sent with and its answer is matched
 * against that.
 */
#include "debug/DebugSession.h"

#include "debug/ConsolePanel.h"
#include "debug/DebugTexts.h"
#include "debug/EditorMarks.h"
#include "debug/VariablesPanel.h"
#include "debug/WatchPanel.h"
#include "editor/JavaEditor.h"
#include "editor/JavaTokenizer.h"
#include "judge/CrashExplanation.h"

#include <QAction>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolTip>

namespace {
QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Whether the word from start to end may name a variable: not in a comment or a literal, not a
// keyword, not a member after a dot ("out" of System.out), not a method's name before its
// arguments.
bool IsVariableName(JavaEditor& editor, int start, int end, const QString& word) {
    // The highlighter has already styled the whole text, so the style at the first character tells
    // a word inside a comment or a string from one in code.
    const auto style = JavaStyle(editor.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, start));
    if (style == JavaStyle::Comment || style == JavaStyle::String)
        return false;
    // A keyword is one token of the highlighter's keyword style.
    std::vector<JavaToken> tokens;
    const QByteArray bytes = word.toUtf8();
    TokenizeJavaLine(bytes.constData(), int(bytes.size()), JavaLineState::Code, tokens);
    if (!tokens.empty() && tokens.front().style == JavaStyle::Keyword)
        return false;
    // Trimmed, so that spaces or a line break between the dot and the word do not hide the dot. In
    // "s.length()" the word "length" is refused here and "s" is accepted; in "sum(a)" the word
    // "sum" is refused by the bracket test below and "a" is accepted. The limits keep both ranges
    // inside the text.
    const QString before = editor.text(qMax(0, start - 80), start).trimmed();
    if (before.endsWith('.'))
        return false;
    const int length = editor.length();
    const QString after = editor.text(end, qMin(length, end + 80)).trimmed();
    return !after.startsWith('(');
}
} // namespace

// For a caller that has no marks yet: makes them for the editor and hands over to the constructor
// below.
DebugSession::DebugSession(JavaEditor& editor, QPlainTextEdit& messages, const Actions& actions,
                           std::function<std::optional<DebugJob>()> job,
                           std::function<void()> compileFailed, QObject* parent)
    : DebugSession(editor, *new EditorMarks(editor), messages, actions, std::move(job),
                   std::move(compileFailed), parent) {}

DebugSession::DebugSession(JavaEditor& editor, EditorMarks& marks, QPlainTextEdit& messages,
                           const Actions& actions, std::function<std::optional<DebugJob>()> job,
                           std::function<void()> compileFailed, QObject* parent)
    : QObject(parent), m_editor(editor), m_messages(messages), m_actions(actions),
      m_job(std::move(job)), m_compileFailed(std::move(compileFailed)), m_marks(&marks),
      m_panels(new QWidget), m_variables(new VariablesPanel), m_console(new ConsolePanel),
      m_watches(new WatchPanel) {
    auto* layout = new QHBoxLayout(m_panels);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_variables, 3);
    layout->addWidget(m_watches, 2);
    layout->addWidget(m_console, 2);
    m_panels->hide();

    connect(&m_run, &DebugRun::received, this, &DebugSession::onMessage);
    connect(&m_run, &DebugRun::ended, this, &DebugSession::onEnded);
    connect(&m_run, &DebugRun::unavailable, this, &DebugSession::say);
    connect(&m_run, &DebugRun::compileFailed, this,
            [this](const QList<Diagnostic>& diagnostics, const QString& failure) {
                // Diagnostics, or no failure text at all, mean that the pupil's program has
                // errors, and the callback shows them. A failure text alone means that the compile
                // itself could not be done, so that text is said as it is. The run sends ended()
                // right after, and onEnded() does the cleaning up.
                if (failure.isEmpty() || !diagnostics.isEmpty()) {
                    say(text(DebugTexts::kCompileFailed));
                    if (m_compileFailed)
                        m_compileFailed();
                } else {
                    say(failure);
                }
            });

    // The editor counts lines from 0, the stepper and the marks from 1.
    const auto caretLine = [this] {
        int line = 0, index = 0;
        m_editor.getCursorPosition(&line, &index);
        return line + 1;
    };
    connect(actions.start, &QAction::triggered, this, [this] { begin({}); });
    // walkForward() comes first: while a past stop is shown it uses up the command to move through
    // the record, and nothing is sent to the program.
    connect(actions.into, &QAction::triggered, this, [this] {
        if (!walkForward(false))
            m_state == State::Idle ? begin({}) : go("into");
    });
    connect(actions.over, &QAction::triggered, this, [this] {
        if (!walkForward(false))
            m_state == State::Idle ? begin({}) : go("over");
    });
    // From the past these longer movements only return to the present; it takes a second command
    // to move the program.
    connect(actions.out, &QAction::triggered, this, [this] {
        if (!walkForward(true))
            go("out");
    });
    connect(actions.back, &QAction::triggered, this, [this] {
        if (m_state != State::Suspended || m_record.size() < 2 || m_past == 0)
            return;
        // With 5 stops recorded the present is index 4, so the first step back shows 3, then 2,
        // down to 0, where the command does nothing more.
        m_past = m_past < 0 ? int(m_record.size()) - 2 : m_past - 1;
        showRecorded();
    });
    connect(actions.cursor, &QAction::triggered, this, [this, caretLine] {
        if (walkForward(true))
            return;
        // Kept in a member because it is needed after this handler: by the start stop of a run
        // begun here, and by the message that the line has no code.
        m_cursorLine = caretLine();
        if (m_state == State::Idle)
            begin("cursor");
        else
            go("cursor", {m_source.toUtf8(), QByteArray::number(m_cursorLine)});
    });
    connect(actions.resume, &QAction::triggered, this, [this] {
        if (walkForward(true))
            return;
        // Until the next stop nothing moves on the screen: say how to see where it is.
        if (m_state == State::Suspended)
            say(text(DebugTexts::kRunning));
        go("continue");
    });
    connect(actions.pause, &QAction::triggered, this, [this] { m_run.stepper().send("pause"); });
    connect(actions.stop, &QAction::triggered, this, [this] { m_run.stop(); });
    connect(actions.toggle, &QAction::triggered, this,
            [this, caretLine] { m_marks->toggle(caretLine()); });

    // A stop mark set or cleared during the run reaches the running program at once.
    connect(m_marks, &EditorMarks::stopsChanged, this, [this] {
        // Only the difference from the last known marks is sent: with 3 and 7 known and 7 and 9
        // set now, "break" goes out for 9 and "clear" for 3.
        const QList<int> now = m_marks->stopLines();
        if (m_state != State::Idle && m_state != State::Compiling) {
            for (int line : now)
                if (!m_shownMarks.contains(line))
                    m_run.stepper().send("break", {m_source.toUtf8(), QByteArray::number(line)});
            for (int line : m_shownMarks)
                if (!now.contains(line))
                    m_run.stepper().send("clear", {m_source.toUtf8(), QByteArray::number(line)});
        }
        m_shownMarks = now;
    });
    connect(m_console, &ConsolePanel::lineEntered, this,
            [this](const QByteArray& bytes) { m_run.stepper().send("input", {bytes}); });
    connect(m_console, &ConsolePanel::inputEnded, this, [this] { m_run.stepper().send("eof"); });
    connect(m_watches, &WatchPanel::watchesChanged, this, [this] {
        // The lists are kept per source file for the life of the session, so begin() can put back
        // the watches of a file run earlier.
        m_watchLists[m_watchFile] = m_watches->watches();
        if (m_state == State::Running || m_state == State::Suspended)
            sendWatches();
    });
    connect(m_variables, &VariablesPanel::frameChosen, this, [this](int index) {
        // The past has only the values of its innermost frame: its row stays the one marked.
        if (m_state != State::Suspended || m_past >= 0 || index < 0 || index >= m_frames.size()) {
            m_variables->markFrame(m_past >= 0 ? 0 : m_frameShown);
            return;
        }
        // m_frameShown is what the panel shows, m_stepperFrame is where the stepper evaluates.
        // They part when the past is shown, and showRecorded() brings them together again in the
        // present.
        m_frameShown = m_stepperFrame = index;
        m_frameRequest = m_run.stepper().send("frame", {QByteArray::number(index)});
        const StepperFrame& frame = m_frames[index];
        m_marks->showCurrentLine(frame.source == m_source ? frame.line : 0);
    });
    connect(&m_editor, &QsciScintillaBase::SCN_DWELLSTART, this,
            [this](int position, int x, int y) { showValueTip(position, QPoint(x, y)); });
    // Gives the actions their first enabled states; nobody can be connected to stateChanged yet.
    setState(State::Idle);
}

DebugSession::~DebugSession() {
    // Before the panels go: stopping an active run emits ended() at once, and onEnded() still
    // writes to the panels.
    m_run.stop();
    delete m_panels;
}

// Starts a run from Idle; otherwise does nothing. firstVerb is what to do once the program stands
// at its start: "cursor" runs on to m_cursorLine, an empty one leaves it there.
void DebugSession::begin(const QByteArray& firstVerb) {
    if (m_state != State::Idle)
        return;
    // Asked for before anything changes, so that a job refused (an empty text, a save that did not
    // happen) leaves the session as it was.
    std::optional<DebugJob> job = m_job();
    if (!job)
        return;
    job->marks = m_marks->stopLines();
    m_shownMarks = job->marks;
    m_source = QFileInfo(job->sourceFile).fileName();
    // Set before the panel gets its list, because the watchesChanged handler files lists under
    // this name.
    m_watchFile = job->sourceFile;
    m_watches->setWatches(m_watchLists.value(m_watchFile));
    m_watchesStepper.clear();
    for (const Watch& w : m_watches->watches())
        m_watchesStepper << w.expression;
    m_afterStart = firstVerb;
    // Remembered so that onEnded() does not make a text editable that was read-only before the
    // run.
    m_wasReadOnly = m_editor.isReadOnly();
    m_editor.setReadOnly(true);
    m_console->reset();
    m_variables->clear();
    m_record.clear();
    m_pool.clear();
    m_stops = 0;
    m_past = -1;
    m_panels->show();
    // Read-only while it compiles too, so that the lines stay those compiled; said once the
    // run has started (a program that does not compile gives its text back at once).
    setState(State::Compiling);
    // Last, when the state, the record and the panels are ready for whatever the run signals.
    m_run.start(*job);
}

// Sends a movement to a suspended program. The state turns to Running at once, without waiting for
// an answer, so a second click before the next stop sends nothing.
void DebugSession::go(const QByteArray& verb, const QList<QByteArray>& fields) {
    if (m_state != State::Suspended)
        return;
    m_run.stepper().send(verb, fields);
    setState(State::Running);
}

void DebugSession::onMessage(const StepperMessage& message) {
    switch (message.kind) {
    case StepperMessage::Kind::Output:
    case StepperMessage::Kind::ErrorOutput:
        m_console->append(message.text);
        return;
    case StepperMessage::Kind::Fail:
        // go() has already set Running, so a refused cursor line has to put the state back to
        // Suspended, or the step commands would stay off.
        if (message.reason == "no-code") {
            say(text(DebugTexts::kNoCodeAtLine).arg(m_cursorLine));
            setState(State::Suspended);
        }
        return;
    case StepperMessage::Kind::Done:
        // A new request of the same kind overwrites the id, so a late answer to the earlier one
        // matches nothing and is dropped.
        if (message.id == m_tipRequest) {
            const StepperWatch value = message.watches.value(0);
            // A name the frame shown does not have says so; a word that is no value here (a
            // class, a method's name) says nothing.
            if (message.watches.isEmpty())
                return;
            if (m_tipIsName && value.error == "not-visible")
                showTip(text(DebugTexts::kTipNotVisible).arg(m_tipExpression));
            else if (value.error.isEmpty() || !m_tipIsName)
                showTip(WatchText(m_tipExpression, value));
        } else if (message.id == m_frameRequest) {
            m_shownRows = message.rows;
            m_variables->showRows(message.rows);
            QList<StepperWatch> values = message.watches;
            label(values);
            m_watches->showValues(forRows(values, message.rows, -1));
        } else if (message.id == m_watchRequest) {
            // The new list counts only from this answer on. Until it comes, the values of a stop
            // are numbered by the list the stepper had before, and labelling them with the new one
            // would put them under wrong expressions.
            m_watchesStepper = m_watchesSent;
            QList<StepperWatch> values = message.watches;
            label(values);
            if (m_state != State::Suspended || m_record.isEmpty()) {
                // Running: nothing evaluated, the rows keep the last stop's values.
            } else if (m_frameShown == 0) {
                // Evaluated at the present stop: the record of this stop holds them too.
                for (StepperWatch& w : values) {
                    pool(w.value);
                    pool(w.expression);
                }
                m_record.last().watches = values;
                showRecordedWatches();
            } else if (m_past < 0) {
                m_watches->showValues(forRows(values, m_shownRows, -1));
            }
        } else if (m_state == State::Compiling && message.id == m_run.startId()) {
            // The answer to the start request, taken only while compiling. The watches can be sent
            // only now that the stepper has a program.
            say(text(DebugTexts::kReadOnly));
            setState(State::Running); // the program started
            if (!m_watches->watches().isEmpty())
                sendWatches();
        }
        return;
    // Nothing to do: DebugRun follows the exit of the program with ended(), and onEnded() closes
    // the session's side.
    case StepperMessage::Kind::Exit:
        return;
    case StepperMessage::Kind::Wait:
        // The pupil types next: the line that reads with its frames and variables as they are
        // at the read, and the place to type in. Watches wait for a stop to be evaluated.
        m_marks->showCurrentLine(message.source == m_source ? message.line : 0);
        // This place is not added to the record and the state stays Running, so the step commands
        // stay off until a real stop.
        m_frames = message.frames;
        m_shownRows = message.rows;
        m_variables->showStop(message, true);
        m_watches->clearValues();
        say(text(DebugTexts::kWaitingInput));
        m_console->input()->setFocus(Qt::OtherFocusReason);
        return;
    case StepperMessage::Kind::Runs:
        // Outside Running the mark belongs to the stop on the screen and has to stay.
        if (m_state == State::Running)
            m_marks->showCurrentLine(0);
        return;
    case StepperMessage::Kind::Stop:
        break;
    }
    m_frames = message.frames;
    // A new stop begins in its innermost frame, on the screen and in the stepper.
    m_frameShown = m_stepperFrame = 0;
    m_record << message;
    // Labelled before pooling, so that the expressions written in here share their text too.
    label(m_record.last().watches);
    pool(m_record.last());
    if (m_record.size() > DebugTexts::kRecordedStops)
        m_record.removeFirst();
    ++m_stops;
    // Texts only the stops dropped from the record held go too, so a long run stays small.
    if (m_stops % DebugTexts::kRecordedStops == 0)
        m_pool.removeIf([](const QString& text) { return text.isDetached(); });
    // A new stop brings the screen back to the present.
    m_past = -1;
    showRecorded();
    setState(State::Suspended);
    emit stopShown();
    if (message.reason == "start" && m_afterStart == "cursor") {
        m_afterStart.clear();
        go("cursor", {m_source.toUtf8(), QByteArray::number(m_cursorLine)});
    }
}

QString DebugSession::stopText(const StepperMessage& stop) const {
    QString why;
    if (stop.reason == "exception")
        why =
            text(DebugTexts::kReasonException)
                .arg(
                    ExplainException(stop.exceptionClass, stop.exceptionMessage, stop.line).reason);
    else if (stop.reason == "start")
        why = text(DebugTexts::kReasonStart);
    else if (stop.reason == "break")
        why = text(DebugTexts::kReasonBreak);
    else if (stop.reason == "cursor")
        why = text(DebugTexts::kReasonCursor);
    else if (stop.reason == "pause")
        why = text(DebugTexts::kReasonPause);
    else if (stop.reason == "watch")
        why = text(DebugTexts::kReasonWatch)
                  .arg(m_watches->watches().value(stop.stopDetail).expression);
    else if (stop.reason == "watch-cap")
        why = text(DebugTexts::kReasonWatchCap).arg(stop.stopDetail);
    else
        why = text(DebugTexts::kReasonStep);
    // A pause in the library, before the pupil's first line or after the last, has no line.
    if (stop.line < 1 || stop.source != m_source)
        return text(DebugTexts::kStopOutside).arg(why);
    // The reason goes in last, so that something like "%1" inside an exception's message stays
    // text and is not filled in as a placeholder.
    return text(DebugTexts::kStopAt).arg(stop.line).arg(why);
}

void DebugSession::onEnded(int exitCode) {
    m_editor.setReadOnly(m_wasReadOnly);
    m_marks->showCurrentLine(0);
    m_variables->clear();
    m_watches->clearValues();
    m_record.clear();
    m_pool.clear();
    m_past = -1;
    m_frames.clear();
    m_console->closeInput();
    // Read before setState() overwrites it. A run that ends with -1 while still compiling gets no
    // closing line here: the program never started.
    const bool ran = m_state != State::Compiling;
    setState(State::Idle);
    if (exitCode >= 0)
        say(text(DebugTexts::kFinished).arg(exitCode));
    else if (ran)
        say(text(DebugTexts::kStoppedByPupil));
}

// The one place where the state changes, so that the actions follow it. The signal goes out last,
// when the actions are already set.
void DebugSession::setState(State state) {
    m_state = state;
    const bool idle = state == State::Idle;
    const bool suspended = state == State::Suspended;
    m_actions.start->setEnabled(idle);
    m_actions.into->setEnabled(idle || suspended);
    m_actions.over->setEnabled(idle || suspended);
    m_actions.cursor->setEnabled(idle || suspended);
    m_actions.out->setEnabled(suspended);
    m_actions.resume->setEnabled(suspended);
    m_actions.pause->setEnabled(state == State::Running);
    m_actions.stop->setEnabled(!idle);
    m_actions.toggle->setEnabled(true);
    // Going back needs an older stop: at least two recorded, and not already the oldest, index 0.
    m_actions.back->setEnabled(suspended && m_record.size() > 1 && m_past != 0);
    emit stateChanged(state);
}

// Shows the stop m_past points at, or the last one. The record must not be empty. It opens on the
// innermost frame, the only one whose values are recorded.
void DebugSession::showRecorded() {
    const bool past = m_past >= 0;
    const StepperMessage& stop = past ? m_record[m_past] : m_record.last();
    m_marks->showCurrentLine(stop.source == m_source ? stop.line : 0, past);
    m_variables->showStop(stop);
    m_shownRows = stop.rows;
    m_frameShown = 0;
    // Back in the present from the past, with another frame chosen before: the stepper
    // evaluates in the innermost one again, as shown.
    if (!past && m_stepperFrame != 0) {
        m_stepperFrame = 0;
        m_frameRequest = m_run.stepper().send("frame", {QByteArray::number(0)});
    }
    showRecordedWatches();
    // Stops are numbered from the start of the run, not from the start of the record: after 12
    // stops with 5 still kept, index 3 is step 12 - (5 - 1 - 3) = 11 of 12.
    if (past)
        say(text(DebugTexts::kPast)
                .arg(m_stops - (int(m_record.size()) - 1 - m_past))
                .arg(m_stops));
    else
        say(stopText(stop));
    m_actions.back->setEnabled(m_state == State::Suspended && m_record.size() > 1 && m_past != 0);
}

void DebugSession::showRecordedWatches() {
    const int index = m_past >= 0 ? m_past : int(m_record.size()) - 1;
    const StepperMessage& stop = m_record[index];
    m_watches->showValues(forRows(stop.watches, stop.rows, index));
}

// Puts the expression into each value by its number in the list the stepper holds; a number
// outside that list gets an empty one.
void DebugSession::label(QList<StepperWatch>& values) const {
    for (StepperWatch& w : values)
        w.expression = m_watchesStepper.value(w.index);
}

// Matches values to the watches now in the panel, by expression and not by number, because the
// list may have changed since they were evaluated. recordIndex is the stop they come from, or -1
// for values outside the record, which have no earlier stop to be compared with.
QList<StepperWatch> DebugSession::forRows(const QList<StepperWatch>& values,
                                          const QList<StepperRow>& rows, int recordIndex) const {
    const bool past = recordIndex >= 0 && m_past >= 0;
    const QList<StepperWatch>* before = recordIndex > 0 && recordIndex - 1 < m_record.size()
                                            ? &m_record[recordIndex - 1].watches
                                            : nullptr;
    const auto find = [](const QList<StepperWatch>& in, const QString& expression) {
        for (const StepperWatch& w : in)
            if (w.expression == expression)
                return &w;
        return static_cast<const StepperWatch*>(nullptr);
    };
    QList<StepperWatch> shown;
    const QList<Watch> watches = m_watches->watches();
    for (int i = 0; i < watches.size(); ++i) {
        const QString& expression = watches[i].expression;
        StepperWatch value;
        if (const StepperWatch* found = find(values, expression)) {
            value = *found;
            // For a past stop the highlight is worked out against the stop before it: "3" there
            // and "4" here is a change. If either has an error nothing is marked. The oldest stop
            // has no neighbour and keeps the mark it came with.
            if (past && before) {
                const StepperWatch* then = find(*before, expression);
                value.changed = then && then->error.isEmpty() && value.error.isEmpty() &&
                                then->value != value.value;
            }
        } else if (!past) {
            continue; // its value comes with the answer asked for
        } else {
            // Added later: only what was recorded at that step may answer for it.
            value.error = "not-then";
            QString name = expression;
            // Typed as "a[ 3 ]", the watch still finds the row "a[3]".
            name.remove(' ');
            for (const StepperRow& row : rows)
                if (row.more == 0 && row.name == name) {
                    value.error.clear();
                    value.value = row.value;
                    break;
                }
        }
        // From here on the number is the row in the panel, no longer the stepper's.
        value.index = i;
        value.expression = expression;
        shown << value;
    }
    return shown;
}

// QString copies share one buffer, so a name or value that repeats from stop to stop is held once
// for the whole record.
void DebugSession::pool(QString& text) {
    const auto known = m_pool.constFind(text);
    if (known != m_pool.constEnd())
        text = *known; // shares the one copy
    else
        m_pool.insert(text);
}

void DebugSession::pool(StepperMessage& stop) {
    pool(stop.source);
    for (StepperFrame& f : stop.frames) {
        pool(f.call);
        pool(f.source);
    }
    for (StepperRow& r : stop.rows) {
        pool(r.section);
        pool(r.name);
        pool(r.value);
    }
    for (StepperWatch& w : stop.watches) {
        pool(w.value);
        pool(w.expression);
    }
}

// Moves towards the present and returns true if a past stop was on the screen; false means that
// the caller should act on the program itself. With 5 stops recorded, a single step from index 2
// shows 3, and from 3 it gives -1, the present, rather than 4.
bool DebugSession::walkForward(bool toPresent) {
    if (m_past < 0 || m_state != State::Suspended)
        return false;
    m_past = toPresent || m_past + 1 >= int(m_record.size()) - 1 ? -1 : m_past + 1;
    showRecorded();
    return true;
}

// The place was remembered when the mouse came to rest, because the value may arrive from the
// stepper later.
void DebugSession::showTip(const QString& text) {
    m_valueTip = text;
    QToolTip::showText(m_editor.viewport()->mapToGlobal(m_tipPoint), text, m_editor.viewport());
}

void DebugSession::showValueTip(int position, const QPoint& at) {
    m_valueTip.clear();
    m_tipRequest = 0; // an answer still on its way is for another place
    m_tipPoint = at;
    int margins = 0;
    for (int m = 0; m < m_editor.margins(); ++m)
        margins += m_editor.marginWidth(m);
    // Over the margins the marks have tooltips of their own.
    if (m_state != State::Suspended || position < 0 || at.x() < margins)
        return;
    const long from = m_editor.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
    const long to = m_editor.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND);
    QString expression;
    // A word inside the selection asks for the whole selected expression; the end of the selection
    // no longer belongs to it.
    const bool selected = to > from && position >= from && position < to;
    if (selected) {
        expression = m_editor.text(int(from), int(to)).simplified();
    } else {
        const long start =
            m_editor.SendScintilla(QsciScintillaBase::SCI_WORDSTARTPOSITION, position, 1L);
        const long end =
            m_editor.SendScintilla(QsciScintillaBase::SCI_WORDENDPOSITION, position, 1L);
        expression = m_editor.text(int(start), int(end));
        // A word that begins with a digit is a number, not a name.
        if (expression.isEmpty() || !(expression[0].isLetter() || expression[0] == '_') ||
            !IsVariableName(m_editor, int(start), int(end), expression))
            return;
    }
    if (expression.isEmpty())
        return;
    // A variable already in the rows is answered from them, without asking the stepper. This is
    // also what makes tips work for a past stop.
    for (const StepperRow& row : m_shownRows)
        if (row.more == 0 && row.name == expression) {
            showTip(RowText(row));
            return;
        }
    if (m_past >= 0) {
        // The past is not asked again: it has only its rows, every variable of its frame.
        // A word with a capital is rather a class's name than a variable's.
        if (!selected && !expression[0].isUpper())
            showTip(text(DebugTexts::kTipNotVisible).arg(expression));
        return;
    }
    m_tipExpression = expression;
    // Decides how an error is told: a selected expression shows whatever error comes back, a mere
    // word only that it is not visible here.
    m_tipIsName = !selected;
    m_tipRequest = m_run.stepper().send("eval", {expression.toUtf8()});
}

void DebugSession::sendWatches() {
    QList<QByteArray> fields;
    m_watchesSent.clear();
    for (const Watch& w : m_watches->watches()) {
        // Each field is the flag, a space and the expression, such as "1 i" for a watch that stops
        // the program when i changes. The whole list goes each time, and the order of
        // m_watchesSent is what label() later looks numbers up in.
        fields << (w.stopWhenChanged ? "1 " : "0 ") + w.expression.toUtf8();
        m_watchesSent << w.expression;
    }
    m_watchRequest = m_run.stepper().send("watch", fields);
}

void DebugSession::say(const QString& line) {
    m_messages.appendPlainText(line);
}
