#include "editor/JavaEditor.h"

#include "editor/CompletionRules.h"

#include <QGuiApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOption>

// The completion popup is Scintilla's own list, set up so that it keeps the entries in their
// order, never filters them and matches with letter case significant. What Scintilla does
// differently from the editor's rules is corrected here: the first match is chosen by our
// rule, the selection stays put when nothing matches (Scintilla would clear it), a single
// entry is inserted by us (Scintilla's own choice of a single entry garbles a word that is
// not its prefix), and the accepted entry replaces only the name part of the word.

namespace {

constexpr int kPopupRows = 18;
constexpr int kPopupWidth = 262;
constexpr int kGripSize = 14;
// Entries are lines, so a line feed never occurs inside one; Scintilla's default separator
// would be a blank, which cuts entries such as "public static".
constexpr char kEntrySeparator = '\n';
constexpr char kTypeSeparator = '\r';
// Typing one of these ends the word, so the popup for it closes and the character is typed.
const char kWordEnds[] = " \t{}()[]";

// The grip in the popup's corner: dragging it resizes the popup.
class PopupGrip : public QWidget {
public:
    explicit PopupGrip(QWidget* parent) : QWidget(parent) {
        setObjectName("completionGrip");
        setFixedSize(kGripSize, kGripSize);
        setCursor(Qt::SizeFDiagCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QStyleOptionSizeGrip option;
        option.initFrom(this);
        option.corner = Qt::BottomRightCorner;
        style()->drawControl(QStyle::CE_SizeGrip, &option, &painter, this);
    }
    void mousePressEvent(QMouseEvent* event) override {
        m_pressedAt = event->globalPosition().toPoint();
        m_startSize = window()->size();
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (!(event->buttons() & Qt::LeftButton))
            return;
        const QPoint moved = event->globalPosition().toPoint() - m_pressedAt;
        window()->resize(qMax(4 * kGripSize, m_startSize.width() + moved.x()),
                         qMax(4 * kGripSize, m_startSize.height() + moved.y()));
    }

private:
    QPoint m_pressedAt;
    QSize m_startSize;
};

} // namespace

QListWidget* JavaEditor::completionPopup() const {
    if (!isListActive())
        return nullptr;
    for (QListWidget* list : findChildren<QListWidget*>())
        if (list->isVisible())
            return list;
    return nullptr;
}

QByteArray JavaEditor::lineUpToCaret(long* lineStart) const {
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    *lineStart = SendScintilla(SCI_POSITIONFROMLINE, SendScintilla(SCI_LINEFROMPOSITION, caret));
    QByteArray left(int(caret - *lineStart) + 1, '\0');
    SendScintilla(SCI_GETTEXTRANGE, *lineStart, caret, left.data());
    left.chop(1);
    // A caret beyond the line's end stands after blanks: the word there is empty.
    if (SendScintilla(SCI_GETSELECTIONNCARETVIRTUALSPACE, 0L) > 0)
        left += ' ';
    return left;
}

void JavaEditor::showCompletion() {
    if (m_completionWords.isEmpty())
        return;
    if (m_completionWords.size() == 1) {
        insertCompletion(m_completionWords.first().toUtf8(), false);
        return;
    }
    long lineStart = 0;
    const QByteArray left = lineUpToCaret(&lineStart);
    const int wordStart = CompletionRules::wordStart(left);
    const QByteArray word = left.mid(wordStart);

    SendScintilla(SCI_AUTOCSETSEPARATOR, long(kEntrySeparator));
    SendScintilla(SCI_AUTOCSETTYPESEPARATOR, long(kTypeSeparator));
    SendScintilla(SCI_AUTOCSETORDER, SC_ORDER_CUSTOM);
    SendScintilla(SCI_AUTOCSETIGNORECASE, 0L);
    SendScintilla(SCI_AUTOCSETAUTOHIDE, 0L);
    SendScintilla(SCI_AUTOCSETCHOOSESINGLE, 0L);
    SendScintilla(SCI_AUTOCSETDROPRESTOFWORD, 0L);
    SendScintilla(SCI_AUTOCSETCANCELATSTART, 0L);
    SendScintilla(SCI_AUTOCSETMAXHEIGHT, kPopupRows);
    SendScintilla(SCI_AUTOCSTOPS, 0UL, kWordEnds);
    const QByteArray entries = m_completionWords.join(QChar(kEntrySeparator)).toUtf8();
    SendScintilla(SCI_AUTOCSHOW, word.size(), entries.constData());

    QListWidget* popup = completionPopup();
    if (!popup)
        return;
    // Long entries are cut at the popup's edge, as the list is sized for its rows without a
    // horizontal scroll bar.
    popup->resize(kPopupWidth, popup->height());
    popup->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    popup->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    popup->addScrollBarWidget(new PopupGrip(popup), Qt::AlignBottom);
    popup->setCurrentRow(
        CompletionRules::selectionFor(m_completionWords, QString::fromUtf8(word), 0));
}

void JavaEditor::followWordInCompletion(int previousRow) {
    QListWidget* popup = completionPopup();
    if (!popup)
        return;
    long lineStart = 0;
    const QByteArray left = lineUpToCaret(&lineStart);
    const QString word = QString::fromUtf8(left.mid(CompletionRules::wordStart(left)));
    popup->setCurrentRow(CompletionRules::selectionFor(m_completionWords, word, previousRow));
}

void JavaEditor::onCompletionChosen(const char* entry, int method) {
    const QByteArray chosen(entry);
    // Scintilla would now put the entry over the whole word, dots included; we replace only
    // the name part, and with Shift also the name's rest right of the caret.
    SendScintilla(SCI_AUTOCCANCEL);
    const Qt::KeyboardModifiers modifiers =
        method == SC_AC_DOUBLECLICK ? QGuiApplication::keyboardModifiers() : m_lastKeyModifiers;
    insertCompletion(chosen, modifiers & Qt::ShiftModifier);
}

void JavaEditor::insertCompletion(const QByteArray& entry, bool replaceRightPart) {
    long caret = SendScintilla(SCI_GETCURRENTPOS);
    const long line = SendScintilla(SCI_LINEFROMPOSITION, caret);
    const long lineStart = SendScintilla(SCI_POSITIONFROMLINE, line);
    const long lineEnd = SendScintilla(SCI_GETLINEENDPOSITION, line);
    QByteArray text(int(lineEnd - lineStart) + 1, '\0');
    SendScintilla(SCI_GETTEXTRANGE, lineStart, lineEnd, text.data());
    text.chop(1);

    SendScintilla(SCI_BEGINUNDOACTION);
    const long virtualSpace = SendScintilla(SCI_GETSELECTIONNCARETVIRTUALSPACE, 0L);
    if (virtualSpace > 0) {
        // The entry goes where the caret is, beyond the line's end.
        SendScintilla(SCI_INSERTTEXT, caret, QByteArray(int(virtualSpace), ' ').constData());
        text += QByteArray(int(virtualSpace), ' ');
        caret += virtualSpace;
    }
    const int at = int(caret - lineStart);
    const long start = lineStart + CompletionRules::nameStart(text, at);
    const long end = replaceRightPart ? lineStart + CompletionRules::nameEnd(text, at) : caret;
    SendScintilla(SCI_SETTARGETRANGE, start, end);
    SendScintilla(SCI_REPLACETARGET, entry.size(), entry.constData());
    SendScintilla(SCI_GOTOPOS, start + long(entry.size()));
    SendScintilla(SCI_ENDUNDOACTION);
}
