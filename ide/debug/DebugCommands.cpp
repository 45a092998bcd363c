#include "debug/DebugCommands.h"

#include "app/ClassNames.h"
#include "app/Environment.h"
#include "app/JdkTool.h"
#include "check/CheckInput.h"
#include "check/ErrorCheck.h"
#include "commands/CommandContext.h"
#include "commands/CommandMap.h"
#include "commands/SourceSaving.h"
#include "debug/DebugRun.h"
#include "debug/DebugSession.h"
#include "debug/DebugTexts.h"
#include "debug/EditorMarks.h"
#include "editor/JavaEditor.h"
#include "judge/TestsWindow.h"

#include <QAction>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>

namespace {

// In the order of DebugSession::Actions.
constexpr const char* kCommands[] = {
    "cmd.debug_start",       "cmd.step_into",      "cmd.step_over",   "cmd.step_out",
    "cmd.run_to_cursor",     "cmd.debug_continue", "cmd.debug_pause", "cmd.debug_stop",
    "cmd.toggle_breakpoint", "cmd.step_back",
};

// Those that can act before any run: each starts one, or sets a stop mark.
constexpr const char* kFirstCommands[] = {"cmd.debug_start", "cmd.step_into", "cmd.step_over",
                                          "cmd.run_to_cursor", "cmd.toggle_breakpoint"};

// The commands that change the text in place. While a run holds the text read-only they could
// only do nothing, so they are off until it ends.
constexpr const char* kTextEdits[] = {
    "cmd.undo",           "cmd.redo",          "cmd.cut",    "cmd.paste",  "cmd.delete",
    "cmd.new_sum",        "cmd.insert_stop",   "cmd.format", "cmd.rename", "cmd.replace",
    "cmd.convert_cp1251", "cmd.toggle_comment"};

// Long enough that a spare is not launched between two keys of the pupil's typing.
constexpr int kSpareDelayMs = 1000;
constexpr int kSpareKeptMs = 10 * 60 * 1000;

} // namespace

DebugCommands::DebugCommands(CommandMap& commands, CommandContext& context,
                             std::function<void(QWidget*)> placePanels)
    : QObject(&context.window), m_commands(commands), m_context(context),
      m_placePanels(std::move(placePanels)), m_marks(new EditorMarks(context.editor)) {
    // The first command makes the session, which binds every command of the menu itself and
    // is then handed the command that made it.
    for (const char* id : kFirstCommands) {
        QAction* command = action(id);
        commands.bind(id, [this, command] {
            makeSession();
            command->trigger();
        });
    }
    // Another text ends the run that holds this one read-only, and the spare made for it; only
    // when it really comes, so that a cancelled "Открыть" leaves the run as it was.
    connect(&context.editor, &JavaEditor::aboutToLoad, this, &DebugCommands::stop);
    m_spareDelay.setSingleShot(true);
    m_spareKept.setSingleShot(true);
    setSpareTimes(kSpareDelayMs, kSpareKeptMs);
    connect(&m_spareDelay, &QTimer::timeout, this, &DebugCommands::prepareSpare);
    // Two waiting JVMs are some 80 MB: a pupil who stopped working with the program gets them
    // back, and the next edit gets a spare ready again.
    connect(&m_spareKept, &QTimer::timeout, this, [this] {
        if (m_session && m_session->state() == DebugSession::State::Idle)
            m_session->run().dropSpare();
    });
    connect(m_marks, &EditorMarks::stopsChanged, this, &DebugCommands::expectRun);
    // The menu opened, or one of its commands that start a run pointed at, is a pupil about to
    // run step by step: the click follows within a second, and the spare is got ready at once.
    for (QObject* place : action("cmd.debug_start")->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(place))
            connect(menu, &QMenu::aboutToShow, this, &DebugCommands::runLikely);
    for (const char* id : kFirstCommands)
        if (QByteArray(id) != "cmd.toggle_breakpoint")
            connect(action(id), &QAction::hovered, this, &DebugCommands::runLikely);
    // The tests window is made by the command's own handler, which runs after this one.
    connect(action("cmd.run_tests"), &QAction::triggered, this,
            [this] { QTimer::singleShot(0, this, &DebugCommands::watchTests); });
}

void DebugCommands::watchTests() {
    // Under the editor the window is a panel inside the main window, not its direct child.
    auto* tests = m_context.window.findChild<TestsWindow*>();
    if (!tests || tests == m_watchedTests)
        return;
    m_watchedTests = tests;
    TestRunner& runner = tests->runner();
    connect(&runner, &TestRunner::compileStarted, this, [this] { m_testFailed = false; });
    connect(&runner, &TestRunner::testFinished, this, [this](int, const TestResult& result) {
        switch (result.verdict) {
        case Verdict::WrongAnswer:
        case Verdict::RuntimeError:
        case Verdict::TimeLimit:
        case Verdict::MemoryLimit:
        case Verdict::OutputLimit:
        case Verdict::PresentationError:
            m_testFailed = true;
            break;
        default:
            break;
        }
    });
    // Got ready after the tests, so that it takes no time from theirs.
    connect(&runner, &TestRunner::finished, this, [this] {
        if (m_testFailed)
            expectRun();
    });
}

DebugCommands::~DebugCommands() {
    stop();
}

QAction* DebugCommands::action(const char* id) const {
    return m_commands.action(id);
}

void DebugCommands::stop() {
    m_spareDelay.stop();
    if (m_session) {
        m_session->run().stop();
        m_session->run().dropSpare();
    }
}

void DebugCommands::setSpareTimes(int delayMs, int keepMs) {
    m_spareDelay.setInterval(delayMs);
    m_spareKept.setInterval(keepMs);
}

void DebugCommands::holdTextEdits(bool hold) {
    if (hold && m_heldEdits.isEmpty()) {
        QList<QAction*> edits = m_commands.snippetActions();
        for (const char* id : kTextEdits)
            edits << action(id);
        // Only those that were on come back on.
        for (QAction* edit : edits)
            if (edit->isEnabled()) {
                edit->setEnabled(false);
                m_heldEdits << edit;
            }
    } else if (!hold) {
        for (QAction* edit : m_heldEdits)
            edit->setEnabled(true);
        m_heldEdits.clear();
    }
}

void DebugCommands::expectRun() {
    if (!m_session || m_session->state() == DebugSession::State::Idle)
        m_spareDelay.start();
}

void DebugCommands::runLikely() {
    if (!m_session || m_session->state() == DebugSession::State::Idle) {
        m_spareDelay.stop();
        prepareSpare();
    }
}

void DebugCommands::prepareSpare() {
    const std::optional<DebugJob> next = jobOfText();
    if (!next)
        return;
    // A stop mark set before any run builds the run's parts only now, not at the click.
    if (!m_session)
        makeSession();
    if (m_session->state() != DebugSession::State::Idle)
        return;
    m_session->run().prepareSpare(*next);
    m_spareKept.start();
}

void DebugCommands::makeSession() {
    for (const char* id : kCommands)
        disconnect(action(id), &QAction::triggered, &m_commands, nullptr);
    const DebugSession::Actions actions{
        action(kCommands[0]), action(kCommands[1]), action(kCommands[2]), action(kCommands[3]),
        action(kCommands[4]), action(kCommands[5]), action(kCommands[6]), action(kCommands[7]),
        action(kCommands[8]), action(kCommands[9]),
    };
    QMainWindow& window = m_context.window;
    auto* errorCheck = window.findChild<ErrorCheck*>();
    m_session = new DebugSession(
        m_context.editor, *m_marks, m_context.messages, actions, [this] { return job(); },
        [errorCheck] {
            // The error list shows why: it checks the very text that was just saved.
            if (errorCheck)
                errorCheck->checkNow();
        },
        this);
    // One checker JVM per editor: the error list's compiles the program for the run too.
    if (errorCheck)
        m_session->run().useChecker(errorCheck->client());
    m_placePanels(m_session->panels());

    QWidget* panels = m_session->panels();
    connect(m_session, &DebugSession::stateChanged, this,
            [this, panels](DebugSession::State state) {
                using State = DebugSession::State;
                if (state == State::Running || state == State::Suspended)
                    m_programRan = true;
                holdTextEdits(state != State::Idle);
                // A program that did not compile never ran: its panels have nothing to show.
                if (state == State::Idle && !m_programRan)
                    panels->hide();
            });
    // After a run its console stays to be read, until the pupil edits the text or opens another.
    connect(&m_context.editor, &QsciScintilla::textChanged, this, [this, panels] {
        if (m_session->state() != DebugSession::State::Idle)
            return;
        m_programRan = false;
        panels->hide();
        expectRun();
    });
    // At a stop the code is in front, even when the program's own window had the focus.
    connect(m_session, &DebugSession::stopShown, this, [&window] {
        if (!window.isActiveWindow()) {
            window.raise();
            window.activateWindow();
        }
    });
}

std::optional<DebugJob> DebugCommands::job() {
    CommandContext& c = m_context;
    if (c.editor.bytes().isEmpty()) {
        c.messages.appendPlainText(QString::fromUtf8(DebugTexts::kNothingToRun));
        return std::nullopt;
    }
    bool saved = false;
    m_commands.run([&] { saved = SourceSaving::Save(c); });
    if (!saved)
        return std::nullopt;
    m_programRan = false;
    return jobOfText();
}

std::optional<DebugJob> DebugCommands::jobOfText() const {
    const CommandContext& c = m_context;
    const QString file = c.session.editing.ActiveFile;
    if (file.isEmpty())
        return std::nullopt;
    const Environment& env = c.session.env;
    DebugJob job;
    job.java = JdkToolPath(env, env.JavaTool);
    job.checkerJar = CheckerJar(env);
    job.stepperJar = StepperJar(env);
    job.sourceFile = QFileInfo(file).absoluteFilePath();
    job.runTarget = DeriveProgramNames(file, QString::fromUtf8(c.editor.bytes())).RunTarget();
    return job;
}
