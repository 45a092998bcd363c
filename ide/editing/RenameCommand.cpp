#include "editing/RenameCommand.h"

#include "app/Environment.h"
#include "check/CheckInput.h"
#include "check/CheckerClient.h"
#include "check/ErrorCheck.h"
#include "commands/CommandContext.h"
#include "commands/CommandMap.h"
#include "commands/Dialogs.h"
#include "editing/EditingTexts.h"
#include "editor/JavaEditor.h"

#include <QPlainTextEdit>

namespace {

// Letters of any script (each byte of a UTF-8 sequence), digits, "_" and "$".
bool IsNameByte(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' ||
           u == '$' || u >= 0x80;
}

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
    int start = caret, end = caret;
    while (start > 0 && IsNameByte(text[start - 1]))
        --start;
    while (end < text.size() && IsNameByte(text[end]))
        ++end;
    if (start == end || (text[start] >= '0' && text[start] <= '9')) {
        say(QString::fromUtf8(EditingTexts::kRenameNoName));
        return;
    }
    m_oldName = QString::fromUtf8(text.mid(start, end - start));
    const QString typed = m_context.dialogs.askText(
        QString::fromUtf8(EditingTexts::kRenamePrompt).arg(m_oldName), m_oldName);
    if (typed.isNull() || typed.trimmed() == m_oldName)
        return;
    m_newName = typed.trimmed();
    if (const QString missing = m_check.readyChecker(); !missing.isEmpty()) {
        say(QString::fromUtf8(EditingTexts::kRenameUnavailable).arg(missing));
        return;
    }
    CheckRequest request = CheckRequestFor(m_context.session.editing.ActiveFile, text);
    request.renameAt = start;
    request.newName = m_newName;
    m_sentText = text;
    m_requestId = m_check.client().send(request, kCheckerSlot);
}

void RenameCommand::onAnswer(const CheckAnswer& answer) {
    if (m_requestId == 0 || answer.id != m_requestId)
        return;
    m_requestId = 0;
    JavaEditor& editor = m_context.editor;
    const QString symbol = answer.symbol.isEmpty() ? m_oldName : answer.symbol;
    if (!answer.handled) {
        say(QString::fromUtf8(EditingTexts::kRenameUnavailable).arg(answer.failure));
    } else if (!answer.refusal.isEmpty() || answer.sites.isEmpty()) {
        // Each reason names the symbol (%1), the new name (%2) or both.
        say(QString::fromUtf8(RefusalText(answer.refusal))
                .replace(QLatin1String("%1"), symbol)
                .replace(QLatin1String("%2"), m_newName));
    } else if (editor.bytes() != m_sentText || editor.isReadOnly()) {
        say(QString::fromUtf8(EditingTexts::kRenameTextChanged));
    } else {
        const QByteArray name = m_newName.toUtf8();
        long caret = editor.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
        long shift = 0;
        for (const auto& [start, end] : answer.sites)
            if (end <= caret)
                shift += name.size() - (end - start);
            else if (start < caret)
                shift += qMin<long>(name.size(), caret - start) - (caret - start);
        editor.SendScintilla(QsciScintillaBase::SCI_BEGINUNDOACTION);
        for (auto site = answer.sites.crbegin(); site != answer.sites.crend(); ++site) {
            editor.SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, long(site->first),
                                 long(site->second));
            editor.SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, long(name.size()),
                                 name.constData());
        }
        editor.SendScintilla(QsciScintillaBase::SCI_ENDUNDOACTION);
        editor.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, caret + shift);
    }
    emit finished();
}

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
