/*
 * Renames the symbol under the caret by putting two questions to the compile checker, both about
 * the same copy of the text, m_sentText. start() sends the first without a new name; a refusal of
 * "invalid" then means that the symbol itself can be renamed, so askAndSend() asks the pupil for a
 * name and sends the second. onAnswer() takes both answers, and m_probing tells them apart. The
 * places found are byte offsets into that copy, so rename() edits nothing once the editor's text
 * differs from it.
 */
#include "editing/RenameCommand.h"

#include "app/Environment.h"
#include "check/CheckInput.h"
#include "check/CheckerClient.h"
#include "check/ErrorCheck.h"
#include "commands/CommandContext.h"
#include "commands/CommandMap.h"
#include "commands/Dialogs.h"
#include "editing/EditingTexts.h"
#include "editing/NameBytes.h"
#include "editor/JavaEditor.h"

#include <QPlainTextEdit>
#include <QTimer>

namespace {

// An unknown reason ends in the last text, and so does an empty one, which comes from an answer
// with neither a refusal nor any sites.
const char* RefusalText(const QString& reason) {
    if (reason == QLatin1String("keyword"))
        return EditingTexts::kRenameKeyword;
    if (reason == QLatin1String("invalid"))
        return EditingTexts::kRenameInvalid;
    if (reason == QLatin1String("taken"))
        return EditingTexts::kRenameTaken;
    if (reason == QLatin1String("library"))
        return EditingTexts::kRenameLibrary;
    if (reason == QLatin1String("file.class"))
        return EditingTexts::kRenameFileClass;
    if (reason == QLatin1String("not.attributed"))
        return EditingTexts::kRenameNotAttributed;
    return EditingTexts::kRenameNoName;
}

} // namespace

RenameCommand::RenameCommand(CommandMap& commands, CommandContext& context, ErrorCheck& check,
                             QObject* parent)
    : QObject(parent), m_context(context), m_check(check) {
    commands.bind("cmd.rename", [this] { start(); });
    connect(&check.client(), &CheckerClient::answered, this, &RenameCommand::onAnswer);
    connect(&check.client(), &CheckerClient::unavailable, this, &RenameCommand::onUnavailable);
}

void RenameCommand::start() {
    JavaEditor& editor = m_context.editor;
    if (editor.isReadOnly())
        return;
    const QByteArray text = editor.bytes();
    const int caret = int(editor.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS));
    const NameBytes::Span name = NameBytes::Around(text, caret);
    const int start = name.start, end = name.end;
    if (!name.isName(text)) {
        say(QString::fromUtf8(EditingTexts::kRenameNoName));
        return;
    }
    if (const QString missing = m_check.readyChecker(); !missing.isEmpty()) {
        say(QString::fromUtf8(EditingTexts::kRenameUnavailable).arg(missing));
        return;
    }
    m_oldName = QString::fromUtf8(text.mid(start, end - start));
    m_newName.clear();
    m_nameAt = start;
    m_sentText = text;
    m_probing = true;
    send(QString()); // no name is one: the answer says whether the symbol can be renamed
}

void RenameCommand::send(const QString& newName) {
    CheckRequest request = CheckRequestFor(m_context.session.editing.ActiveFile, m_sentText);
    request.renameAt = m_nameAt;
    request.newName = newName;
    m_requestId = m_check.client().send(request, kCheckerSlot);
}

// The client's signal also brings the answers to its other users, so the id decides; 0 means that
// no question is open. A probe that succeeds returns without finished(), since the rename goes on
// in askAndSend().
void RenameCommand::onAnswer(const CheckAnswer& answer) {
    if (m_requestId == 0 || answer.id != m_requestId)
        return;
    m_requestId = 0;
    if (!answer.handled) {
        say(QString::fromUtf8(EditingTexts::kRenameUnavailable).arg(answer.failure));
    } else if (m_probing && answer.refusal == QLatin1String("invalid")) {
        if (!answer.symbol.isEmpty())
            m_oldName = answer.symbol;
        // Asked once the checker's signal is over, so the dialog's own event loop does not
        // run inside it.
        QTimer::singleShot(0, this, &RenameCommand::askAndSend);
        return;
    } else if (!answer.refusal.isEmpty() || answer.sites.isEmpty()) {
        refuse(answer.refusal, answer.symbol.isEmpty() ? m_oldName : answer.symbol);
    } else {
        rename(answer);
    }
    emit finished();
}

void RenameCommand::askAndSend() {
    if (m_context.editor.bytes() != m_sentText) {
        say(QString::fromUtf8(EditingTexts::kRenameTextChanged));
        emit finished();
        return;
    }
    const std::optional<QString> typed = m_context.dialogs.askText(
        QString::fromUtf8(EditingTexts::kRenamePrompt).arg(m_oldName), m_oldName);
    // The dialog runs an event loop in which the text can change, hence the second comparison. An
    // empty name is still sent: with m_probing off, a refusal of "invalid" goes to refuse().
    if (!typed || typed->trimmed() == m_oldName || m_context.editor.bytes() != m_sentText) {
        emit finished();
        return;
    }
    m_newName = typed->trimmed();
    m_probing = false;
    send(m_newName);
}

// Not done with arg(), which fills the lowest number present: in a text that holds %2 alone it
// would put the symbol there.
void RenameCommand::refuse(const QString& reason, const QString& symbol) {
    // Each reason names the symbol (%1), the new name (%2) or both.
    say(QString::fromUtf8(RefusalText(reason))
            .replace(QLatin1String("%1"), symbol)
            .replace(QLatin1String("%2"), m_newName));
}

void RenameCommand::rename(const CheckAnswer& answer) {
    JavaEditor& editor = m_context.editor;
    if (editor.bytes() != m_sentText || editor.isReadOnly()) {
        say(QString::fromUtf8(EditingTexts::kRenameTextChanged));
        return;
    }
    const QByteArray name = m_newName.toUtf8();
    const long caret = editor.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    // Sites before the caret move it by the difference in length; inside a site it goes no further
    // than the new name's end. With a site from 10 to 15, the caret at 14 and a new name of 1
    // byte, the shift is 1 - 4 = -3 and the caret lands at 11.
    long shift = 0;
    for (const auto& [start, end] : answer.sites)
        if (end <= caret)
            shift += name.size() - (end - start);
        else if (start < caret)
            shift += qMin<long>(name.size(), caret - start) - (caret - start);
    editor.SendScintilla(QsciScintillaBase::SCI_BEGINUNDOACTION);
    // From the last site to the first, so that a replacement does not move the offsets still to be
    // used; this counts on the sites being in ascending order.
    for (auto site = answer.sites.crbegin(); site != answer.sites.crend(); ++site) {
        editor.SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, long(site->first),
                             long(site->second));
        editor.SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, long(name.size()),
                             name.constData());
    }
    editor.SendScintilla(QsciScintillaBase::SCI_ENDUNDOACTION);
    editor.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, caret + shift);
}

// An id of 0 ends whichever question is open; another id must match it.
void RenameCommand::onUnavailable(const QString& reason, int id) {
    if (m_requestId == 0 || (id != 0 && id != m_requestId))
        return;
    m_requestId = 0;
    say(QString::fromUtf8(EditingTexts::kRenameUnavailable).arg(reason));
    emit finished();
}

void RenameCommand::say(const QString& text) {
    m_context.messages.appendPlainText(text);
}
