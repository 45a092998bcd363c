#include "check/ErrorCheck.h"

#include "app/JdkTool.h"
#include "check/CheckInput.h"
#include "check/CheckerClient.h"
#include "check/DiagnosticTexts.h"
#include "check/DiagnosticsPanel.h"
#include "editor/JavaEditor.h"

#include <QFileInfo>

ErrorCheck::ErrorCheck(Session& session, JavaEditor& editor, DiagnosticsPanel& panel,
                       QObject* parent)
    : QObject(parent), m_session(session), m_editor(editor), m_panel(panel),
      m_client(new CheckerClient(this)) {
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(kQuietMs);
    connect(&m_quiet, &QTimer::timeout, this, &ErrorCheck::checkNow);
    connect(&m_editor, &QsciScintilla::textChanged, this, [this] {
        if (m_shownWindow)
            m_quiet.start();
    });
    connect(&m_editor, &JavaEditor::bytesLoaded, this, [this] {
        // Once the command that loaded the text is through: it may name the file afterwards.
        if (m_shownWindow)
            QTimer::singleShot(0, this, &ErrorCheck::checkNow);
    });
    connect(m_client, &CheckerClient::answered, this, &ErrorCheck::onAnswer);
    connect(m_client, &CheckerClient::unavailable, this, &ErrorCheck::onUnavailable);
    connect(&m_panel, &DiagnosticsPanel::rowChosen, this, &ErrorCheck::goTo);
}

ErrorCheck::~ErrorCheck() = default;

void ErrorCheck::windowShown() {
    if (m_shownWindow)
        return;
    m_shownWindow = true;
    checkNow();
}

void ErrorCheck::checkNow() {
    m_quiet.stop();
    const QByteArray text = m_editor.bytes();
    if (text.trimmed().isEmpty()) {
        // Nothing to check: no JVM is started for an empty editor.
        m_shown.clear();
        m_editor.setProblemMarks({});
        m_panel.showRows({});
        return;
    }
    const Environment& env = m_session.env;
    const QString jar = CheckerJar(env);
    if (!QFileInfo(jar).isFile()) {
        onUnavailable(
            QString::fromUtf8(DiagnosticTexts::kNoChecker).arg(QLatin1String(kCheckerJarName)));
        return;
    }
    // The settings window may have changed the JDK since the checker started: a new Java
    // takes over at the next start.
    m_client->setCommand(JdkToolPath(env, env.JavaTool), CheckerArguments(jar));

    const CheckRequest request = CheckRequestFor(m_session.editing.ActiveFile, text);
    m_checkedText = text;
    m_requestId = m_client->send(request);
}

void ErrorCheck::onAnswer(const CheckAnswer& answer) {
    if (answer.id != m_requestId)
        return; // the test runner's compile, on the same checker
    // Findings belong to the text they were made for; a later edit is checked anew anyway,
    // and until then the marks, which move with the text, stay right.
    m_shown.clear();
    QStringList rows;
    QList<ProblemMark> marks;
    const QList<QByteArray> lines = m_checkedText.split('\n');
    for (const Diagnostic& d : answer.diagnostics) {
        if (!d.file.isEmpty())
            continue; // another file's finding has no place in this text
        m_shown << d;
        rows << diagnosticRowText(d);
        const ByteRange range = MarkRange(lines.value(d.line - 1), d.column);
        ProblemMark mark;
        mark.line = d.line - 1;
        mark.start = range.start;
        mark.end = range.end;
        mark.warning = !d.isError();
        mark.tip = rows.last();
        marks << mark;
    }
    // Another file's errors alone still keep the program from compiling: say so once.
    if (rows.isEmpty() && !answer.compiled)
        for (const Diagnostic& d : answer.diagnostics)
            if (d.isError()) {
                m_shown << d;
                rows << diagnosticRowText(d);
                break;
            }
    m_editor.setProblemMarks(marks);
    m_panel.showRows(rows);
    emit checked();
}

void ErrorCheck::onUnavailable(const QString& reason, int id) {
    if (id != 0 && id != m_requestId)
        return;
    m_shown.clear();
    m_editor.setProblemMarks({});
    m_panel.showUnavailable(reason);
    emit checked();
}

void ErrorCheck::goTo(int index) {
    int line = 0, column = 0;
    if (!m_editor.problemMarkPlace(index, &line, &column))
        return;
    m_editor.setCursorPosition(line, column);
    m_editor.ensureLineVisible(line);
    m_editor.setFocus();
}
