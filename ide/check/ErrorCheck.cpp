#include "check/ErrorCheck.h"

#include "app/JdkTool.h"
#include "app/StartLog.h"
#include "app/UserFiles.h"
#include "check/CheckInput.h"
#include "check/CheckerClient.h"
#include "check/DiagnosticTexts.h"
#include "check/DiagnosticsPanel.h"
#include "editor/JavaEditor.h"

#include <QFileInfo>

ErrorCheck::ErrorCheck(Session& session, JavaEditor& editor,
                       std::function<DiagnosticsPanel&()> makePanel, QObject* parent)
    : QObject(parent), m_session(session), m_editor(editor), m_makePanel(std::move(makePanel)),
      m_client(new CheckerClient(this)) {
    // Made by the pupil's Java on first use, a cache like any other: safe to lose. Only a
    // folder of this user's own: another's archive could make the checker run their classes.
    const QString cache = UserFiles::CacheFolder();
    m_client->setShareFolder(UserFiles::MakeOwnFolder(cache) ? cache : QString());
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(kQuietMs);
    connect(&m_quiet, &QTimer::timeout, this, &ErrorCheck::checkNow);
    m_soon.setSingleShot(true);
    m_soon.setInterval(0);
    connect(&m_soon, &QTimer::timeout, this, &ErrorCheck::checkNow);
    connect(&m_editor, &QsciScintilla::textChanged, this, [this] {
        if (m_shownWindow)
            m_quiet.start();
    });
    connect(&m_editor, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char*, int length) {
                onModified(position, type, length);
            });
    connect(&m_editor, &JavaEditor::bytesLoaded, this, [this] {
        // A new text: an answer still on its way was made for the old one.
        m_awaiting = false;
        // Once the command that loaded the text is through: it may name the file afterwards.
        if (m_shownWindow)
            m_soon.start();
    });
    connect(m_client, &CheckerClient::answered, this, &ErrorCheck::onAnswer);
    connect(m_client, &CheckerClient::unavailable, this, &ErrorCheck::onUnavailable);
}

ErrorCheck::~ErrorCheck() = default;

DiagnosticsPanel& ErrorCheck::panel() {
    if (!m_panel) {
        m_panel = &m_makePanel();
        connect(m_panel, &DiagnosticsPanel::rowChosen, this, &ErrorCheck::goTo);
    }
    return *m_panel;
}

void ErrorCheck::showRows(const QStringList& rows) {
    if (m_panel || !rows.isEmpty())
        panel().showRows(rows);
}

void ErrorCheck::windowShown() {
    if (m_shownWindow)
        return;
    m_shownWindow = true;
    checkNow();
}

void ErrorCheck::warmUp() {
    if (readyChecker().isEmpty())
        m_client->warmUp(CheckerSelfCheck());
}

QString ErrorCheck::readyChecker() {
    const Environment& env = m_session.env;
    const QString jar = CheckerJar(env);
    if (!QFileInfo(jar).isFile())
        return NoCheckerText(jar);
    // A system install's package makes the archive for Debian's default JDK, for every user.
    m_client->setSharedFolder(UserFiles::SharedCacheFolder(env));
    // The settings window may have changed the JDK since the checker started: a new Java
    // takes over at the next start.
    m_client->setCommand(JdkToolPath(env, env.JavaTool), CheckerArguments(jar));
    return QString();
}

void ErrorCheck::checkNow() {
    m_quiet.stop();
    m_soon.stop();
    const QByteArray text = m_editor.bytes();
    if (text.trimmed().isEmpty()) {
        // Nothing to check: no JVM is started for an empty editor.
        m_awaiting = false;
        dropShown();
        return;
    }
    if (const QString missing = readyChecker(); !missing.isEmpty()) {
        onUnavailable(missing);
        return;
    }
    const CheckRequest request = CheckRequestFor(m_session.editing.ActiveFile, text);
    m_checkedFile = m_session.editing.ActiveFile;
    m_checkedText = text;
    m_edits.clear();
    m_awaiting = true;
    m_requestId = m_client->send(request);
}

void ErrorCheck::fileMayBeRenamed() {
    // Opening a file names it and loads its text in one command: one check after it does.
    if (m_shownWindow && m_session.editing.ActiveFile != m_checkedFile)
        m_soon.start();
}

void ErrorCheck::onModified(int position, int type, int length) {
    if (!m_awaiting)
        return;
    if (type & QsciScintillaBase::SC_MOD_INSERTTEXT) {
        m_edits.inserted(position, length);
    } else if (type & QsciScintillaBase::SC_MOD_DELETETEXT) {
        m_edits.removed(position, length);
        // Emptied, or replaced as a whole: nothing of the checked text is left, and the rows
        // shown belong to a text that is gone. Scintilla keeps the marks of removed lines on
        // the first line; they go once Scintilla is through with this change.
        if (m_editor.SendScintilla(QsciScintillaBase::SCI_GETLENGTH) == 0) {
            m_awaiting = false;
            QMetaObject::invokeMethod(this, &ErrorCheck::dropShown, Qt::QueuedConnection);
        }
    }
}

void ErrorCheck::dropShown() {
    m_shown.clear();
    m_editor.setProblemMarks({});
    showRows({});
}

void ErrorCheck::onAnswer(const CheckAnswer& answer) {
    if (answer.id != m_requestId)
        return; // the test runner's compile, on the same checker
    // Findings belong to the text they were made for: none when that text is gone, and
    // where it was edited meanwhile they are carried along with it. A later edit is checked
    // anew anyway; until then the marks move with the text.
    if (!m_awaiting)
        return;
    m_awaiting = false;
    m_shown.clear();
    QStringList rows;
    QList<ProblemMark> marks;
    // Where each checked line starts; a line's bytes are taken only for a finding on it, never
    // a copy of every line of a long text.
    QList<long> lineStarts{0};
    for (qsizetype at = m_checkedText.indexOf('\n'); at >= 0;
         at = m_checkedText.indexOf('\n', at + 1))
        lineStarts << long(at + 1);
    const auto checkedLineText = [&](int line) {
        const long start = lineStarts[line];
        const long end =
            line + 1 < lineStarts.size() ? lineStarts[line + 1] - 1 : long(m_checkedText.size());
        return m_checkedText.mid(start, end - start);
    };
    for (Diagnostic d : answer.diagnostics) {
        if (!d.file.isEmpty())
            continue; // another file's finding has no place in this text
        const int checkedLine = qBound(0, d.line - 1, int(lineStarts.size()) - 1);
        const ByteRange range = MarkRange(checkedLineText(checkedLine), d.column);
        bool removed = false;
        const long start = m_edits.map(lineStarts[checkedLine] + range.start, &removed);
        if (removed)
            continue; // the text it was about is gone
        const long end = qMax(start, m_edits.map(lineStarts[checkedLine] + range.end));
        const int line =
            int(m_editor.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, start));
        const long lineStart =
            m_editor.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
        const long lineEnd =
            m_editor.SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, line);
        d.line = line + 1; // the row names the line where the finding now is
        m_shown << d;
        rows << diagnosticRowText(d);
        ProblemMark mark;
        mark.line = line;
        mark.start = int(start - lineStart);
        mark.end = int(qMin(end, lineEnd) - lineStart);
        mark.warning = !d.isError();
        mark.tip = rows.last();
        marks << mark;
    }
    // Another file's errors alone still keep the program from compiling: say so once.
    if (rows.isEmpty() && !answer.compiled)
        for (const Diagnostic& d : answer.diagnostics)
            if (d.isError() && !d.file.isEmpty()) {
                m_shown << d;
                rows << diagnosticRowText(d);
                break;
            }
    // The places are on the text now; a long file's copy is not kept until the next check.
    m_checkedText.clear();
    m_editor.setProblemMarks(marks);
    showRows(rows);
    emit checked();
}

void ErrorCheck::onUnavailable(const QString& reason, int id) {
    if (id != 0 && id != m_requestId)
        return;
    StartLog::Add(reason);
    m_awaiting = false;
    m_checkedText.clear();
    m_shown.clear();
    m_editor.setProblemMarks({});
    panel().showUnavailable(reason);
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
