#include "editor/JavaEditor.h"
#include "editor/TypingRules.h"

#include <QKeyEvent>
#include <climits>

// The typing rules put into the editor: each rule's edit is one step to undo, like the key
// that caused it.

namespace {
// Marks a closer the editor put in itself, so typing that closer steps over it and Backspace
// after its opener removes both; text typed next to it is never marked.
constexpr int kAutoCloser = QsciScintillaBase::INDIC_CONTAINER + 3;
} // namespace

void JavaEditor::setUpTypingRules() {
    SendScintilla(SCI_INDICSETSTYLE, kAutoCloser, INDIC_HIDDEN);
}

void JavaEditor::setAutoClose(bool on) {
    m_autoClose = on;
    if (!on) {
        SendScintilla(SCI_SETINDICATORCURRENT, kAutoCloser);
        SendScintilla(SCI_INDICATORCLEARRANGE, 0, SendScintilla(SCI_GETLENGTH));
    }
}

void JavaEditor::forgetAutoClosers(long position, long length) {
    SendScintilla(SCI_SETINDICATORCURRENT, kAutoCloser);
    SendScintilla(SCI_INDICATORCLEARRANGE, position, length);
}

QByteArray JavaEditor::lineBytes(int line) const {
    const long start = SendScintilla(SCI_POSITIONFROMLINE, line);
    const long end = SendScintilla(SCI_GETLINEENDPOSITION, line);
    const auto* text =
        reinterpret_cast<const char*>(SendScintilla(SCI_GETRANGEPOINTER, start, end - start));
    return QByteArray(text, int(end - start));
}

JavaLineState JavaEditor::lineStartState(int line) {
    if (line == 0)
        return JavaLineState::Code;
    // The lexer keeps each line's end state once it has styled it; the lines above the caret
    // are styled before they are asked.
    SendScintilla(SCI_COLOURISE, 0, SendScintilla(SCI_POSITIONFROMLINE, line));
    return static_cast<JavaLineState>(SendScintilla(SCI_GETLINESTATE, line - 1));
}

bool JavaEditor::typeWithRules(QKeyEvent* event) {
    if (isReadOnly() || SendScintilla(SCI_GETSELECTIONS) != 1 || SendScintilla(SCI_GETOVERTYPE) ||
        hasSelectedText())
        return false;
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && modifiers == Qt::NoModifier)
        return breakLine();
    if (m_autoClose && event->key() == Qt::Key_Backspace && modifiers == Qt::NoModifier)
        return removePair();
    const QString text = event->text();
    if (text.size() != 1 || text[0].unicode() > 0x7f)
        return false;
    const char typed = char(text[0].unicode());
    if (m_autoClose && stepOverCloser(typed))
        return true;
    if (m_autoClose && typed == '}' && stepOverClosingLine())
        return true;
    if (typed == '}' && reindentClosingBrace())
        return true;
    return m_autoClose && insertPair(typed);
}

bool JavaEditor::breakLine() {
    if (SendScintilla(SCI_GETSELECTIONNCARETVIRTUALSPACE, 0) > 0)
        return false; // past the line's end: Scintilla's own line break fills the blanks
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    const int line = int(SendScintilla(SCI_LINEFROMPOSITION, caret));
    const int column = int(caret - SendScintilla(SCI_POSITIONFROMLINE, line));
    const TypingRules::LineBreak edit =
        TypingRules::BreakLine(lineBytes(line), column, lineStartState(line));
    const QByteArray lineEnd = SendScintilla(SCI_GETEOLMODE) == SC_EOL_CRLF ? "\r\n"
                               : SendScintilla(SCI_GETEOLMODE) == SC_EOL_CR ? "\r"
                                                                            : "\n";
    QByteArray before = edit.before, after = edit.after;
    before.replace("\n", lineEnd);
    after.replace("\n", lineEnd);
    SendScintilla(SCI_BEGINUNDOACTION);
    if (edit.blanksReplaced > 0)
        SendScintilla(SCI_DELETERANGE, caret, long(edit.blanksReplaced));
    const QByteArray inserted = before + after;
    SendScintilla(SCI_INSERTTEXT, caret, inserted.constData());
    SendScintilla(SCI_GOTOPOS, caret + long(before.size()));
    SendScintilla(SCI_ENDUNDOACTION);
    return true;
}

bool JavaEditor::reindentClosingBrace() {
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    const int line = int(SendScintilla(SCI_LINEFROMPOSITION, caret));
    const long lineStart = SendScintilla(SCI_POSITIONFROMLINE, line);
    if (!TypingRules::ClosingBraceReindents(lineBytes(line), int(caret - lineStart)))
        return false;
    SendScintilla(SCI_BEGINUNDOACTION);
    SendScintilla(SCI_SETEMPTYSELECTION, caret); // drops virtual space: the brace goes here
    SendScintilla(SCI_INSERTTEXT, caret, "}");
    // Scintilla pairs braces of one style only, so a brace in a string or comment is passed over.
    SendScintilla(SCI_COLOURISE, 0, caret + 1);
    const long opener = SendScintilla(SCI_BRACEMATCH, caret, 0L);
    long after = caret + 1;
    if (opener >= 0) {
        const QByteArray indent =
            TypingRules::LeadingBlanks(lineBytes(int(SendScintilla(SCI_LINEFROMPOSITION, opener))));
        SendScintilla(SCI_SETTARGETRANGE, lineStart, caret);
        SendScintilla(SCI_REPLACETARGET, long(indent.size()), indent.constData());
        after = lineStart + long(indent.size()) + 1;
    }
    SendScintilla(SCI_GOTOPOS, after);
    SendScintilla(SCI_ENDUNDOACTION);
    return true;
}

bool JavaEditor::insertPair(char typed) {
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    const int line = int(SendScintilla(SCI_LINEFROMPOSITION, caret));
    const int column = int(caret - SendScintilla(SCI_POSITIONFROMLINE, line));
    if (SendScintilla(SCI_GETSELECTIONNCARETVIRTUALSPACE, 0) > 0)
        return false;
    const char closer =
        TypingRules::CloserFor(typed, lineBytes(line), column, lineStartState(line));
    if (!closer)
        return false;
    const char pair[] = {typed, closer, 0};
    SendScintilla(SCI_BEGINUNDOACTION);
    SendScintilla(SCI_INSERTTEXT, caret, pair);
    SendScintilla(SCI_SETINDICATORCURRENT, kAutoCloser);
    SendScintilla(SCI_INDICATORFILLRANGE, caret + 1, 1L);
    SendScintilla(SCI_GOTOPOS, caret + 1);
    SendScintilla(SCI_ENDUNDOACTION);
    return true;
}

bool JavaEditor::isAutoCloserAt(long position) const {
    return position < SendScintilla(SCI_GETLENGTH) &&
           (SendScintilla(SCI_INDICATORALLONFOR, position) & (1 << kAutoCloser));
}

bool JavaEditor::stepOverCloser(char typed) {
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    if (!TypingRules::OpenerOf(typed) || SendScintilla(SCI_GETCHARAT, caret) != typed ||
        !isAutoCloserAt(caret))
        return false;
    forgetAutoClosers(caret, 1);
    SendScintilla(SCI_GOTOPOS, caret + 1);
    return true;
}

// "{" and Enter left the block's "}" on the line below the caret; the pupil who types the
// block's "}" on a line of its own later means that one, not a second. So a "}" typed on a
// blank line of code, with the next line holding something starting with a "}" the editor put
// in, at its "{" line's indent, moves up over it: the blank lines up to it go, and the caret
// stands after it.
bool JavaEditor::stepOverClosingLine() {
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    const int line = int(SendScintilla(SCI_LINEFROMPOSITION, caret));
    const QByteArray blanks = lineBytes(line);
    if (!TypingRules::ClosingBraceReindents(blanks, int(blanks.size())) ||
        !TypingRules::InCode(blanks, int(blanks.size()), lineStartState(line)))
        return false;
    int next = line + 1;
    while (next < lines() && TypingRules::ClosingBraceReindents(lineBytes(next), INT_MAX))
        ++next;
    if (next >= lines())
        return false;
    const QByteArray indent = TypingRules::LeadingBlanks(lineBytes(next));
    const long lineStart = SendScintilla(SCI_POSITIONFROMLINE, line);
    const long nextStart = SendScintilla(SCI_POSITIONFROMLINE, next);
    const long brace = nextStart + long(indent.size());
    if (SendScintilla(SCI_GETCHARAT, brace) != '}' || !isAutoCloserAt(brace))
        return false;
    SendScintilla(SCI_COLOURISE, 0, brace + 1);
    const long opener = SendScintilla(SCI_BRACEMATCH, brace, 0L);
    if (opener < 0 || TypingRules::LeadingBlanks(
                          lineBytes(int(SendScintilla(SCI_LINEFROMPOSITION, opener)))) != indent)
        return false;
    SendScintilla(SCI_BEGINUNDOACTION);
    SendScintilla(SCI_SETEMPTYSELECTION, caret); // drops virtual space
    SendScintilla(SCI_DELETERANGE, lineStart, nextStart - lineStart);
    const long moved = brace - (nextStart - lineStart);
    forgetAutoClosers(moved, 1);
    SendScintilla(SCI_GOTOPOS, moved + 1);
    SendScintilla(SCI_ENDUNDOACTION);
    return true;
}

bool JavaEditor::removePair() {
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    if (caret == 0 || !isAutoCloserAt(caret))
        return false;
    const char closer = char(SendScintilla(SCI_GETCHARAT, caret));
    if (SendScintilla(SCI_GETCHARAT, caret - 1) != TypingRules::OpenerOf(closer))
        return false;
    SendScintilla(SCI_DELETERANGE, caret - 1, 2L);
    return true;
}
