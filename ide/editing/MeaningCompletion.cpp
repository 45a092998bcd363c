/*
 * Offers names and call signatures in the Java editor, taken from the checker's answers. A typed
 * character or a command picks a mode ("dot", "scope" or "call") and a place in the text; ask()
 * then shows a kept answer or sends a request, and onAnswer() passes the reply to present(), which
 * fills the list or the tip. m_anchor is the byte where the name being completed starts and
 * m_hintBracket the byte of the call's bracket; -1 in either means that popup is closed. While one
 * is open, caret moves filter the list again or update the argument shown.
 */
#include "editing/MeaningCompletion.h"

#include "app/Environment.h"
#include "check/CheckInput.h"
#include "check/CheckerClient.h"
#include "check/ErrorCheck.h"
#include "commands/CommandContext.h"
#include "commands/CommandMap.h"
#include "editing/EditingSettings.h"
#include "editing/MemberCompletionRules.h"
#include "editing/NameBytes.h"
#include "editing/ParameterHint.h"
#include "editor/JavaEditor.h"

#include <QAction>
#include <QKeyEvent>
#include <QListWidget>
#include <QScrollBar>
#include <QTimer>

namespace {

// Each kept answer has the whole text in its key, so the number is small. A full store is emptied
// at once, not trimmed by age.
constexpr int kKeptAnswers = 16;
constexpr int kNameLettersBeforeNames = 3;

using NameBytes::IsNameByte;
using NameBytes::NameStart;

// The whole text is part of the key, so an edit anywhere misses the kept answer, and undoing it
// finds the answer again. Neither the mode nor the number holds a blank, so two different
// questions cannot give one key.
QByteArray AnswerKey(const QString& mode, int at, const QByteArray& text) {
    return mode.toLatin1() + ' ' + QByteArray::number(at) + ' ' + text;
}

} // namespace

MeaningCompletion::MeaningCompletion(CommandMap& commands, CommandContext& context,
                                     ErrorCheck& check, QObject* parent)
    : QObject(parent), m_context(context), m_check(check), m_editor(context.editor) {
    commands.bind("cmd.complete_names", [this] { completeNames(); });
    commands.bind("cmd.parameter_hints", [this] { showParameterHints(); });
    QAction* toggle = commands.action("cmd.toggle_name_hints");
    // The handler below reads the action's check mark, so the mark must match the saved setting
    // before the first toggle.
    m_namesWhileTyping = EditingSettings::NamesWhileTyping();
    toggle->setChecked(m_namesWhileTyping);
    commands.bind("cmd.toggle_name_hints", [this, toggle] {
        m_namesWhileTyping = toggle->isChecked();
        EditingSettings::SetNamesWhileTyping(m_namesWhileTyping);
    });
    // onAnswer() picks out the reply to its own request by id.
    connect(&check.client(), &CheckerClient::answered, this, &MeaningCompletion::onAnswer);
    connect(&m_editor, &QsciScintilla::SCN_CHARADDED, this, &MeaningCompletion::onCharAdded);
    connect(&m_editor, &QsciScintilla::cursorPositionChanged, this,
            &MeaningCompletion::onCaretMoved);
    // Both popups hold byte positions in the old text, which mean nothing in the one about to be
    // loaded.
    connect(&m_editor, &JavaEditor::aboutToLoad, this, [this] {
        closeList();
        closeHint();
    });
    m_editor.installEventFilter(this);
    // The window is looked up once, so the editor must already sit in its final window when this
    // object is made. An editor that is its own window has the filter already.
    if (m_editor.window() != &m_editor)
        m_editor.window()->installEventFilter(this);
    connect(m_editor.verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        closeList();
        closeHint();
    });
}

// Works before or after the list exists: list() hands the kept function to a list built later.
void MeaningCompletion::setDescribe(CompletionList::Describe describe) {
    m_describe = std::move(describe);
    if (m_list)
        m_list->setDescribe(m_describe);
}

// Built at first use. Until then m_list is null, which is why closeList() and refilter() test it
// before hiding it.
CompletionList* MeaningCompletion::list() {
    if (!m_list) {
        m_list = new CompletionList(&m_editor);
        m_list->hide();
        m_list->setDescribe(m_describe);
        connect(m_list, &CompletionList::chosen, this, [this](int row) { accept(row); });
    }
    return m_list;
}

ParameterHint* MeaningCompletion::hint() {
    if (!m_hint) {
        m_hint = new ParameterHint(&m_editor);
        m_hint->hide();
    }
    return m_hint;
}

int MeaningCompletion::caret() const {
    return int(m_editor.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS));
}

// Scintilla positions count bytes, so they index this text directly, also after Cyrillic letters.
QByteArray MeaningCompletion::textBefore(int position) const {
    return m_editor.bytes().left(position);
}

void MeaningCompletion::completeMembers() {
    const QByteArray text = m_editor.bytes();
    const int at = caret();
    const int anchor = NameStart(text, at);
    ask(QStringLiteral("dot"), anchor, anchor);
}

// Asks about the start of the name at the caret, not the caret itself. In "s.le" with the s at
// byte 10 and the caret at 14, the place asked about is 12; "le" serves only to filter the answer
// in refilter().
void MeaningCompletion::completeNames() {
    const QByteArray text = m_editor.bytes();
    const int at = caret();
    const int anchor = NameStart(text, at);
    if (anchor > 0 && text[anchor - 1] == '.') {
        ask(QStringLiteral("dot"), anchor, anchor);
        return;
    }
    ask(QStringLiteral("scope"), anchor, anchor);
}

void MeaningCompletion::showParameterHints() {
    const int bracket = MemberCompletionRules::OpenCall(textBefore(caret()));
    if (bracket < 0) {
        closeHint();
        return;
    }
    ask(QStringLiteral("call"), bracket, bracket);
}

// `at` is the place the checker is asked about, `anchor` the place the popup belongs to. A kept
// answer is shown at once and needs no checker.
void MeaningCompletion::ask(const QString& mode, int at, int anchor) {
    if (m_editor.isReadOnly())
        return;
    const QByteArray text = m_editor.bytes();
    const QByteArray key = AnswerKey(mode, at, text);
    if (const auto kept = m_answers.constFind(key); kept != m_answers.constEnd()) {
        present(mode, anchor, *kept);
        return;
    }
    if (!m_check.readyChecker().isEmpty())
        return; // no checker: the word list of Ctrl+Space is still there
    CheckRequest request = CheckRequestFor(m_context.session.editing.ActiveFile, text);
    request.membersMode = mode;
    request.membersAt = at;
    // A newer request overwrites the older one here, so the older reply no longer matches the id
    // and is ignored. The text is kept because the editor may change before the reply comes.
    m_pending = {m_check.client().send(request, kCheckerSlot), mode, at, text};
    m_pendingAnchor = anchor;
}

void MeaningCompletion::onAnswer(const CheckAnswer& answer) {
    // An id of 0 means nothing is awaited.
    if (m_pending.id == 0 || answer.id != m_pending.id)
        return;
    const Pending asked = m_pending;
    // Cleared before anything is shown: a request made while the answer is being presented sets
    // its own m_pending, which a later reset would wipe.
    m_pending = Pending();
    if (m_answers.size() >= kKeptAnswers)
        m_answers.clear();
    // Stored under the text asked about, even when the check below finds the answer out of date
    // for the screen.
    m_answers.insert(AnswerKey(asked.mode, asked.at, asked.text), answer.members);
    // Typed on since: the answer holds while the text up to the place is the one asked about.
    const QByteArray now = m_editor.bytes();
    if (now.left(asked.at) != asked.text.left(asked.at) || caret() < m_pendingAnchor) {
        // The signal goes out here too, though nothing is put on screen: the request is over
        // either way.
        emit shown();
        return;
    }
    present(asked.mode, m_pendingAnchor, answer.members);
}

void MeaningCompletion::present(const QString& mode, int anchor,
                                const QList<MemberEntry>& entries) {
    if (mode == QLatin1String("call")) {
        m_hintBracket = anchor;
        // Worked out from the caret as it is now, since commas may have been typed while the
        // request was under way. A negative result means the caret has left the call.
        const int argument = MemberCompletionRules::ArgumentAt(textBefore(caret()), anchor);
        if (entries.isEmpty() || argument < 0) {
            closeHint();
        } else {
            // hint() has to run first, as it builds the tip that the next lines reach through
            // m_hint.
            hint()->setArgument(argument);
            m_hint->setVariants(entries);
            place(m_hint, anchor);
            m_hint->show();
        }
        emit shown();
        return;
    }
    // The full answer is kept, and refilter() narrows a copy of it at each letter, so no letter
    // needs a new request.
    m_offered = entries;
    m_anchor = anchor;
    refilter();
    emit shown();
}

void MeaningCompletion::refilter() {
    if (m_anchor < 0)
        return;
    const int at = caret();
    const QByteArray text = textBefore(at);
    // The list lives as long as the caret stays in the name it was opened for. With the anchor at
    // 12, a blank typed at 14 puts the caret at 15, where a name would start at 15, and the list
    // closes.
    if (at < m_anchor || NameStart(text, at) != m_anchor) {
        closeList();
        return;
    }
    const QString typed = QString::fromUtf8(text.mid(m_anchor));
    QStringList names;
    for (const MemberEntry& e : m_offered)
        names << e.name;
    // Holds indexes into m_offered, in the order shown.
    m_shownOrder = MemberCompletionRules::Order(names, typed);
    QList<MemberEntry> shown;
    for (int i : m_shownOrder)
        shown << m_offered[i];
    if (shown.isEmpty()) {
        if (m_list)
            m_list->hide(); // kept: a Backspace may bring the names back
        return;
    }
    list()->setEntries(shown);
    place(m_list, m_anchor);
    m_list->show();
    m_list->raise();
}

// Puts the popup's left edge at the given byte and its top one line lower, so the line being typed
// stays in view. The popups are windows, hence the screen coordinates.
void MeaningCompletion::place(QWidget* popup, int position) {
    const int x =
        int(m_editor.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, long(position)));
    const int y =
        int(m_editor.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, long(position)));
    const int lineHeight = int(m_editor.SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0UL));
    popup->move(m_editor.viewport()->mapToGlobal(QPoint(x, y + lineHeight)));
}

// `row` counts the filtered entries of the list, not those of m_offered. What was typed from the
// anchor to the caret is replaced whole.
void MeaningCompletion::accept(int row) {
    if (m_anchor < 0 || !m_list || row < 0 || row >= m_list->entries().size())
        return;
    const MemberEntry entry = m_list->entries()[row];
    const MemberCompletionRules::Insertion insertion = MemberCompletionRules::InsertionFor(entry);
    const QByteArray inserted = insertion.text.toUtf8();
    const int at = caret();
    const int anchor = m_anchor;
    // The method's overloads are in the list's answer already: its tip needs no request.
    QList<MemberEntry> variants;
    for (const MemberEntry& e : m_offered)
        if (e.kind == entry.kind && e.name == entry.name)
            variants << e;
    // Entry, anchor and overloads are copied by now, since this empties m_offered and resets
    // m_anchor. It comes before the edit so that the caret moves below do not filter the list
    // again.
    closeList();
    // The name and its import line are undone in one step.
    m_editor.SendScintilla(QsciScintillaBase::SCI_BEGINUNDOACTION);
    m_editor.SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, long(anchor), long(at));
    m_editor.SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, long(inserted.size()),
                           inserted.constData());
    // insertion.caret counts QString characters, Scintilla counts bytes. With the anchor at 12, a
    // caret of 5 in Latin letters gives 17; one Cyrillic letter among those five, two bytes in
    // UTF-8, would give 18.
    int caretAfter = anchor + int(insertion.text.left(insertion.caret).toUtf8().size());
    if (!entry.import.isEmpty()) {
        const int offset = MemberCompletionRules::ImportOffset(m_editor.bytes(), entry.import);
        if (offset >= 0) {
            const QByteArray line = "import " + entry.import.toUtf8() + ";\n";
            m_editor.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, long(offset),
                                   line.constData());
            // A line put in at or before the name pushes it down: "import java.util.List;" with
            // its line break is 23 bytes, so 17 becomes 40.
            if (offset <= anchor)
                caretAfter += int(line.size());
        }
    }
    m_editor.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, long(caretAfter));
    m_editor.SendScintilla(QsciScintillaBase::SCI_ENDUNDOACTION);
    // Relies on the insertion leaving the caret right after the opening bracket, so that
    // caretAfter - 1 is the bracket. Replacing a target sends no SCN_CHARADDED, so the '(' branch
    // of onCharAdded() does not open this tip.
    if (entry.kind == QLatin1String("method") && !entry.parameters.isEmpty())
        present(QStringLiteral("call"), caretAfter - 1, variants);
}

void MeaningCompletion::closeList() {
    m_anchor = -1;
    m_offered.clear();
    if (m_list)
        m_list->hide();
}

void MeaningCompletion::closeHint() {
    m_hintBracket = -1;
    if (m_hint)
        m_hint->hide();
}

// The character is already in the text, so the byte before the caret belongs to it. The order of
// the tests matters: a dot or an opening bracket starts something new, and other characters first
// serve the popups already open.
void MeaningCompletion::onCharAdded(int character) {
    const int at = caret();
    const QByteArray text = textBefore(at);
    if (character == '.') {
        closeList();
        // After a name, a bracket or a string: not in a number ("3.5").
        const int nameStart = NameStart(text, at - 1);
        // The first byte of the run decides: "3." is a number, while "x3." is a name and gets its
        // members.
        const bool number = nameStart < at - 1 && text[nameStart] >= '0' && text[nameStart] <= '9';
        const char before = at >= 2 ? text[at - 2] : ' ';
        if ((IsNameByte(before) && !number) || before == ')' || before == ']' || before == '"')
            completeMembers();
        return;
    }
    if (character == '(') {
        closeList();
        showParameterHints();
        return;
    }
    // An open tip just moves to the next argument. With none open, for instance after Escape, a
    // comma asks for it again.
    if (m_hintBracket >= 0) {
        followCall();
    } else if (character == ',') {
        showParameterHints();
        return;
    }
    if (m_anchor >= 0) {
        refilter();
        return;
    }
    if (!m_namesWhileTyping || !IsNameByte(char(character)))
        return;
    const int start = NameStart(text, at);
    // Equal, not at least: "pri" sends the request and "prin" does not send another. Runs that
    // start with a digit are left out, and so are names after a dot, where the dot has asked
    // already.
    if (at - start == kNameLettersBeforeNames && !(text[start] >= '0' && text[start] <= '9') &&
        (start == 0 || text[start - 1] != '.'))
        completeNames();
}

// Arrow keys and mouse clicks come this way as well as typing, so leaving the name or the call
// closes its popup without a key being typed.
void MeaningCompletion::onCaretMoved() {
    if (m_anchor >= 0)
        refilter();
    if (m_hintBracket >= 0)
        followCall();
}

void MeaningCompletion::followCall() {
    const int at = caret();
    // A caret at the bracket's own position stands before it, outside the call; the first argument
    // begins one byte further on.
    const int argument =
        at <= m_hintBracket ? -1 : MemberCompletionRules::ArgumentAt(textBefore(at), m_hintBracket);
    if (argument >= 0) {
        hint()->setArgument(argument);
        return;
    }
    closeHint();
    // Out of an inner call, back in the one around it.
    if (at > 0 && textBefore(at).endsWith(')'))
        showParameterHints();
}

// Returning true keeps a key from the editor, false lets it through. The list is asked before the
// tip, so with both open the first Escape closes the list and the second the tip.
bool MeaningCompletion::eventFilter(QObject* watched, QEvent* event) {
    // The list and the tip are windows of their own: they must not stay over another window
    // or a dialog, nor where the text was before the window moved or the text scrolled.
    const bool focusGone = watched == &m_editor && event->type() == QEvent::FocusOut &&
                           static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason;
    const bool windowChanged =
        watched == m_editor.window() && watched != &m_editor &&
        (event->type() == QEvent::Move || event->type() == QEvent::Resize ||
         event->type() == QEvent::Hide || event->type() == QEvent::WindowDeactivate);
    if (focusGone || windowChanged) {
        closeList();
        closeHint();
    }
    if (watched != &m_editor || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const bool plain = key->modifiers() == Qt::NoModifier;
    if (key->key() == Qt::Key_Space && key->modifiers() == Qt::ControlModifier) {
        closeList(); // the word list of Ctrl+Space takes its place
        return false;
    }
    // With no name matching, the list is hidden but m_anchor stays set; the keys then belong to
    // the text, hence the test for visibility.
    if (m_anchor >= 0 && m_list && m_list->isVisible()) {
        switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown: {
            // 0 stands for the page keys, which move by ten rows.
            const int step = key->key() == Qt::Key_Up ? -1 : key->key() == Qt::Key_Down ? 1 : 0;
            m_list->moveSelection(step ? step : key->key() == Qt::Key_PageUp ? -10 : 10);
            return true;
        }
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Tab:
            // With a modifier, as in Shift+Enter, the key goes on to the editor.
            if (!plain)
                break;
            accept(m_list->currentIndex());
            return true;
        case Qt::Key_Escape:
            closeList();
            return true;
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
            // Filtered again once the letter is gone.
            QTimer::singleShot(0, this, &MeaningCompletion::refilter);
            break;
        default:
            break;
        }
        return false;
    }
    if (m_hintBracket >= 0 && m_hint && m_hint->isVisible()) {
        // With a single signature, Up and Down keep moving the caret.
        if (plain && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) &&
            m_hint->variants().size() > 1) {
            m_hint->switchVariant(key->key() == Qt::Key_Up ? -1 : 1);
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            closeHint();
            return true;
        }
    }
    return false;
}
