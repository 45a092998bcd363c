/*
 * Looks up the name at the caret in the reference. The command sends the name's place to the
 * checker, and the answer, matched by its id, either fills the panel with a page from the book or
 * becomes a line in the messages. Only one request is awaited at a time; m_requestId holds it, 0
 * meaning none. finished() follows an answer or a failure, not a start that stops before sending.
 */
#include "editing/ReferenceCommand.h"

#include "app/Environment.h"
#include "check/CheckInput.h"
#include "check/CheckerClient.h"
#include "check/ErrorCheck.h"
#include "commands/CommandContext.h"
#include "commands/CommandMap.h"
#include "editing/EditingTexts.h"
#include "editing/NameBytes.h"
#include "editor/JavaEditor.h"
#include "editor/JavaTokenizer.h"
#include "reference/ReferenceBook.h"
#include "reference/ReferencePanel.h"

#include <QPlainTextEdit>

namespace {

// "new", "int", "true": words of the language, not names that mean something.
bool IsJavaWord(const QString& word) {
    const QByteArray bytes = word.toUtf8();
    std::vector<JavaToken> tokens;
    TokenizeJavaLine(bytes.constData(), int(bytes.size()), JavaLineState::Code, tokens);
    // The whole word must be a single keyword token.
    return tokens.size() == 1 && tokens[0].style == JavaStyle::Keyword;
}

} // namespace

ReferenceCommand::ReferenceCommand(CommandMap& commands, CommandContext& context, ErrorCheck& check,
                                   std::function<void(QWidget*)> place, QObject* parent)
    : QObject(parent), m_context(context), m_check(check), m_place(std::move(place)) {
    commands.bind("cmd.reference", [this] { start(); });
    // The client serves other features too, so both slots must sort out the replies that are not
    // theirs.
    connect(&check.client(), &CheckerClient::answered, this, &ReferenceCommand::onAnswer);
    connect(&check.client(), &CheckerClient::unavailable, this, &ReferenceCommand::onUnavailable);
}

// Defined here, where ReferenceBook is a complete type, as deleting m_book requires.
ReferenceCommand::~ReferenceCommand() = default;

ReferenceBook& ReferenceCommand::book() {
    // The book is made at first use, by a description or by a page, and shared from then on.
    if (!m_book)
        m_book = std::make_unique<ReferenceBook>();
    return *m_book;
}

QString ReferenceCommand::describeHtml(const QString& owner, const QString& member,
                                       const QStringList& parameterTypes) {
    return book().describeHtml(owner, member, parameterTypes);
}

void ReferenceCommand::start() {
    JavaEditor& editor = m_context.editor;
    // Taken as bytes because Scintilla's caret is a byte offset, and the span and symbolAt count
    // the same way.
    const QByteArray text = editor.bytes();
    const int caret = int(editor.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS));
    const NameBytes::Span name = NameBytes::Around(text, caret);
    const int start = name.start, end = name.end;
    if (!name.isName(text)) {
        say(QString::fromUtf8(EditingTexts::kReferenceNoName));
        return;
    }
    // An empty string means the checker is ready; otherwise it is the text put into the message.
    if (const QString missing = m_check.readyChecker(); !missing.isEmpty()) {
        say(QString::fromUtf8(EditingTexts::kReferenceUnavailable).arg(missing));
        return;
    }
    // Kept for onAnswer, which has to name the word even when the checker found no element there.
    m_word = QString::fromUtf8(text.mid(start, end - start));
    CheckRequest request = CheckRequestFor(m_context.session.editing.ActiveFile, text);
    request.symbolAt = start;
    // A new request overwrites the id, so a late answer to the previous one is ignored.
    m_requestId = m_check.client().send(request, kCheckerSlot);
}

void ReferenceCommand::onAnswer(const CheckAnswer& answer) {
    if (m_requestId == 0 || answer.id != m_requestId)
        return;
    m_requestId = 0;
    const CheckSymbol& s = answer.element;
    if (!answer.handled) {
        say(QString::fromUtf8(EditingTexts::kReferenceUnavailable).arg(answer.failure));
    } else if (s.kind.isEmpty()) {
        // The checker gives no element for a keyword either, so the word itself decides between
        // "no name here" and "unknown name".
        say(IsJavaWord(m_word) ? QString::fromUtf8(EditingTexts::kReferenceNoName)
                               : QString::fromUtf8(EditingTexts::kReferenceUnknown).arg(m_word));
    } else {
        // The panel is made and placed once, for the first page; later pages reuse it.
        if (!m_panel) {
            m_panel = new ReferencePanel;
            m_place(m_panel);
        }
        m_panel->showPage(book().pageHtml({s.kind, s.owner, s.name, s.params, s.signature}));
        m_panel->reveal();
    }
    emit finished();
}

void ReferenceCommand::onUnavailable(const QString& reason, int id) {
    // An id of 0 names no particular request and so ends the one awaited, whichever it is.
    if (m_requestId == 0 || (id != 0 && id != m_requestId))
        return;
    m_requestId = 0;
    say(QString::fromUtf8(EditingTexts::kReferenceUnavailable).arg(reason));
    emit finished();
}

void ReferenceCommand::say(const QString& text) {
    m_context.messages.appendPlainText(text);
}
