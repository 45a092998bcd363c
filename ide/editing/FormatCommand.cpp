#include "editing/FormatCommand.h"

#include "commands/CommandContext.h"
#include "commands/CommandMap.h"
#include "editing/EditingTexts.h"
#include "editing/JavaFormat.h"
#include "editor/JavaEditor.h"
#include "editor/JavaTokenizer.h"

#include <QPlainTextEdit>

namespace FormatCommand {

namespace {

// The lines the command lays out: those of the selection (a selection that ends at the start
// of a line leaves that line out, one that begins inside a text block or a comment takes in
// its first line), or the whole text.
void formatEditor(JavaEditor& editor, QPlainTextEdit& messages) {
    if (editor.isReadOnly())
        return; // a step-by-step run holds the text; the command is off meanwhile
    const QByteArray text = editor.bytes();
    int first = 0;
    int last = editor.lines() - 1;
    if (editor.hasSelectedText()) {
        int fromIndex = 0, toIndex = 0;
        editor.getSelection(&first, &fromIndex, &last, &toIndex);
        if (toIndex == 0 && last > first)
            --last;
        // Lines that begin inside a text block or a comment are laid out from where it opens:
        // taken alone, its lines would look like code.
        editor.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0L,
                             editor.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, first));
        while (first > 0 && editor.SendScintilla(QsciScintillaBase::SCI_GETLINESTATE, first - 1) !=
                                long(JavaLineState::Code))
            --first;
    }
    const bool whole = first == 0 && last == editor.lines() - 1;
    const int start = int(editor.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, first));
    const int end =
        whole ? int(text.size())
              : int(editor.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, last + 1));
    const QByteArray piece = text.mid(start, end - start);
    const JavaFormat::Result result =
        whole ? JavaFormat::FormatText(piece) : JavaFormat::FormatLines(piece);
    if (!result.ok) {
        messages.appendPlainText(QString::fromUtf8(EditingTexts::kFormatRefused));
        return;
    }
    if (result.text == piece)
        return;
    const int caret = int(editor.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS));
    const int anchor = int(editor.SendScintilla(QsciScintillaBase::SCI_GETANCHOR));
    const auto moved = [&](int position) {
        if (position < start)
            return position;
        if (position > end || (position == end && !whole))
            return position + int(result.text.size() - piece.size());
        return start + JavaFormat::MatchingPosition(piece, position - start, result.text);
    };
    // Only the part that changes is replaced, so the change bars and marks of the lines
    // around it stay where they are.
    int head = 0;
    const int shorter = int(qMin(piece.size(), result.text.size()));
    while (head < shorter && piece[head] == result.text[head])
        ++head;
    int tail = 0;
    while (tail < shorter - head &&
           piece[piece.size() - 1 - tail] == result.text[result.text.size() - 1 - tail])
        ++tail;
    const QByteArray middle = result.text.mid(head, result.text.size() - head - tail);
    const int newCaret = moved(caret), newAnchor = moved(anchor);
    editor.SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, long(start + head),
                         long(end - tail));
    editor.SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, long(middle.size()),
                         middle.constData());
    editor.SendScintilla(QsciScintillaBase::SCI_SETSEL, long(newAnchor), long(newCaret));
}

} // namespace

void bind(CommandMap& commands, CommandContext& context) {
    CommandContext* c = &context;
    commands.bind("cmd.format", [c] { formatEditor(c->editor, c->messages); });
}

} // namespace FormatCommand
