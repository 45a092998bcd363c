#include "mainwindow/RecoveryKeeper.h"

#include "app/Environment.h"
#include "commands/Dialogs.h"
#include "editor/JavaEditor.h"

#include <QDateTime>
#include <QFile>
#include <atomic>

namespace {
// Tells apart the copies of several editor windows in one process.
std::atomic<int> editorsMade{0};
} // namespace

RecoveryKeeper::RecoveryKeeper(const Session& session, JavaEditor& editor)
    : m_session(session), m_editor(editor), m_folder(Recovery::Folder()), m_number(++editorsMade) {
    m_timer.setSingleShot(true);
    m_timer.setInterval(kDelayMs);
    connect(&m_timer, &QTimer::timeout, this, &RecoveryKeeper::writeNow);
    // Started by the first change and not pushed back by the next ones, so that steady typing
    // is still on disk every kDelayMs.
    connect(&m_editor, &QsciScintilla::textChanged, this, [this] {
        m_dropped = false;
        if (!m_timer.isActive())
            m_timer.start();
    });
    connect(&m_editor, &JavaEditor::textModifiedChanged, this, [this](bool modified) {
        if (!modified)
            removeCopy();
    });
}

RecoveryKeeper::~RecoveryKeeper() {
    writePending();
}

std::optional<Recovery::LeftCopy> RecoveryKeeper::offerLeftCopies(Dialogs& dialogs) const {
    for (Recovery::LeftCopy& left : Recovery::LeftByStoppedEditors(m_folder)) {
        if (Recovery::SameAsFile(left.copy)) {
            QFile::remove(left.path);
            continue;
        }
        if (dialogs.askToRestore(Recovery::RestoreQuestion(left.copy)))
            return std::move(left);
        QFile::remove(left.path);
    }
    return std::nullopt;
}

void RecoveryKeeper::takeOver(const Recovery::LeftCopy& left) {
    writeNow();
    if (m_written)
        QFile::remove(left.path);
}

void RecoveryKeeper::dropCopy() {
    m_dropped = true;
    removeCopy();
}

void RecoveryKeeper::writePending() {
    if (m_timer.isActive() && !m_dropped)
        writeNow();
}

void RecoveryKeeper::writeNow() {
    m_timer.stop();
    // Without a home there is no folder for copies; start-up has said so once.
    if (!m_editor.isTextModified() || m_dropped || m_folder.isEmpty())
        return;
    if (m_path.isEmpty())
        m_path = m_folder + "/" + Recovery::FileName(Recovery::ThisProcess(), m_number);
    const Recovery::Copy copy{m_session.editing.ActiveFile, QDateTime::currentDateTimeUtc(),
                              m_editor.bytes()};
    // A copy that cannot be written is tried again at the next change; the pupil is told once,
    // not every few seconds while typing, and again only after a copy has been written.
    if (Recovery::Write(m_path, copy)) {
        m_written = true;
        m_failureTold = false;
    } else if (!m_failureTold) {
        m_failureTold = true;
        emit copyNotWritten(m_folder);
    }
}

void RecoveryKeeper::removeCopy() {
    m_timer.stop();
    if (m_written)
        QFile::remove(m_path);
    m_written = false;
}
