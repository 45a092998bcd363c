/*
 * Sets up the Scintilla component for Java text and keeps extra state beside it: change bars,
 * problem marks, a frame round the selection, and rules for keys and trailing blanks. Text changes
 * arrive in onModified(), which marks the lines and remembers in m_editedLine where the pupil
 * typed; when the caret leaves that line, onCaretMoved() has it trimmed. load() silences this with
 * m_loading and announces the end state once. Saving turns the yellow bars green and sets the save
 * point, and updateModified() reports a change of the modified state. Positions given to Scintilla
 * are byte offsets into its UTF-8 buffer.
 */
#include "editor/JavaEditor.h"

#include "app/TextFiles.h"
#include "editor/JavaLexer.h"
#include "editor/Keymap.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QListWidget>
#include <QMenu>
#include <QToolTip>
#include <Qsci/qscicommandset.h>

namespace {

// The values are the margin numbers from left to right, so MarginCount is both the number of
// margins to create and the bound when their widths are summed.
enum Margin { BookmarkMargin, LineNumberMargin, ChangeMargin, SeparatorMargin, MarginCount };
// Marker numbers, used as bits (1 << number) in the margin masks and in what markersAtLine()
// returns, so no two may be equal.
enum Marker { BookmarkMarker, ModifiedMarker, SavedMarker, ErrorMarker, WarningMarker };
constexpr int kSelectionFrame = QsciScintillaBase::INDIC_CONTAINER;
constexpr int kErrorSquiggle = QsciScintillaBase::INDIC_CONTAINER + 1;
constexpr int kWarningSquiggle = QsciScintillaBase::INDIC_CONTAINER + 2;
constexpr int kDwellMs = 400;
const QColor kErrorColour(220, 0, 0);
const QColor kWarningColour(240, 140, 0);

constexpr int kDesignFontPixels = 16;
const QColor kModifiedColour(252, 233, 0);
const QColor kSavedColour(0, 160, 0);
const QColor kSelectionColour(192, 192, 192);

} // namespace

JavaEditor::JavaEditor(QWidget* parent) : QsciScintilla(parent), m_lexer(new JavaLexer(this)) {
    setUtf8(true);
    setLexer(m_lexer);

    m_font = QFont(QStringLiteral("Courier New"));
    m_font.setStyleHint(QFont::TypeWriter);
    m_font.setFixedPitch(true);
    m_font.setBold(true);
    m_font.setStyleStrategy(QFont::NoAntialias);
    // QScintilla sizes fonts in points: the design's 16 pixels are 12 points at 96 dpi.
    m_font.setPointSize(qMax(1, qRound(kDesignFontPixels * 72.0 / logicalDpiY())));
    SendScintilla(SCI_SETFONTQUALITY, SC_EFF_QUALITY_NON_ANTIALIASED);
    applyFont();

    setTabWidth(4);
    setIndentationsUseTabs(false);
    setAutoIndent(true);
    setBraceMatching(SloppyBraceMatch);
    setMatchedBraceForegroundColor(Qt::black);
    setMatchedBraceBackgroundColor(Qt::white);
    setEdgeMode(EdgeNone);
    setCaretLineVisible(false);
    setFolding(NoFoldStyle);
    // The caret may stand to the right of a line's end; smartTabWidth() adds those columns to the
    // ones the text fills.
    SendScintilla(SCI_SETVIRTUALSPACEOPTIONS, SCVS_USERACCESSIBLE | SCVS_RECTANGULARSELECTION);

    // Only the keys of our own table: the component's defaults would change text unseen, and
    // Ctrl + keypad "+"/"-" belong to the font commands, not to its zoom.
    Keymap::apply(*this);

    setUpMargins();
    setUpSelection();
    setUpProblemMarks();
    setUpTypingRules();

    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char* text, int length, int linesAdded, int, int,
                   int, int, int) { onModified(position, type, text, length, linesAdded); });
    connect(this, &QsciScintilla::modificationChanged, this, &JavaEditor::updateModified);
    connect(this, &QsciScintilla::cursorPositionChanged, this,
            [this](int line, int) { onCaretMoved(line); });
    connect(this, &QsciScintilla::selectionChanged, this, &JavaEditor::frameSelection);
    connect(this, &QsciScintilla::linesChanged, this, &JavaEditor::updateLineNumberWidth);
    connect(this, qOverload<const char*, int, int, int>(&QsciScintillaBase::SCN_AUTOCSELECTION),
            this,
            [this](const char* entry, int, int, int method) { onCompletionChosen(entry, method); });
    // A click toggles the bookmark. The error and warning circles share this margin, so the test
    // looks at the bookmark's bit alone.
    connect(this, &QsciScintilla::marginClicked, this, [this](int margin, int line) {
        if (margin != BookmarkMargin)
            return;
        if (markersAtLine(line) & (1 << BookmarkMarker))
            markerDelete(line, BookmarkMarker);
        else
            markerAdd(line, BookmarkMarker);
    });
}

QByteArray JavaEditor::bytes() const {
    // One copy of the document's own contiguous buffer: SCI_GETTEXT fetches a large text
    // byte by byte, which took most of compile-and-run's time on a long file.
    const int length = int(SendScintilla(SCI_GETLENGTH));
    // The pointer holds good only until the text changes, so the caller gets a copy of its own.
    const auto* text = reinterpret_cast<const char*>(SendScintilla(SCI_GETCHARACTERPOINTER));
    return QByteArray(text, length);
}

void JavaEditor::setBytes(const QByteArray& bytes) {
    load(bytes, false);
}

// For text that is not in its file yet: load() sets a save point here too, so it is m_unsavedCopy
// that makes isTextModified() true until markSaved().
void JavaEditor::setUnsavedBytes(const QByteArray& bytes) {
    load(bytes, true);
}

// While m_loading is set, onModified() and updateModified() return at once: the loaded lines get
// no change bars and the states in between are not announced. That is why updateModified() is
// called after the flag is down. aboutToLoad() goes out while the old text is still there,
// bytesLoaded() when the new state is complete.
void JavaEditor::load(const QByteArray& bytes, bool unsavedCopy) {
    emit aboutToLoad();
    m_loading = true;
    SendScintilla(SCI_CLEARALL);
    // While the text is one empty line: on the loaded text, each goes through every line.
    markerDeleteAll(ModifiedMarker);
    markerDeleteAll(SavedMarker);
    // Appended with its length, so that even a NUL byte does not cut the text short.
    SendScintilla(SCI_APPENDTEXT, bytes.size(), bytes.constData());
    // Without this, undo could go back beyond the load into the former text.
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SendScintilla(SCI_SETSAVEPOINT);
    SendScintilla(SCI_GOTOPOS, 0);
    m_editedLine = -1;
    m_unsavedCopy = unsavedCopy;
    m_loading = false;
    updateModified();
    emit bytesLoaded();
}

// Unlike load(), this is an edit: the undo history stays, and onModified() marks the new lines as
// changed.
void JavaEditor::replaceAllBytes(const QByteArray& bytes) {
    SendScintilla(SCI_TARGETWHOLEDOCUMENT);
    SendScintilla(SCI_REPLACETARGET, bytes.size(), bytes.constData());
}

QStringList JavaEditor::textLines() const {
    return TextFiles::splitLines(QString::fromUtf8(bytes()));
}

void JavaEditor::stepFontSize(int delta) {
    // A font of 0 points cannot be drawn; below 1 point the text would vanish for good.
    m_font.setPointSize(qMax(1, m_font.pointSize() + delta));
    applyFont();
}

void JavaEditor::applyFont() {
    m_lexer->setDefaultFont(m_font);
    m_lexer->setFont(m_font, -1);
    // The bracket pair is drawn bold in the text's own colours; a lexer font change resets it.
    const QByteArray family = m_font.family().toUtf8();
    for (int style : {STYLE_BRACELIGHT, STYLE_BRACEBAD}) {
        SendScintilla(SCI_STYLESETFONT, style, family.constData());
        SendScintilla(SCI_STYLESETSIZE, style, m_font.pointSize());
        SendScintilla(SCI_STYLESETBOLD, style, 1);
    }
    updateLineNumberWidth();
}

void JavaEditor::setUpMargins() {
    setMargins(MarginCount);
    const QColor buttonFace = QApplication::palette().color(QPalette::Button);

    setMarginType(BookmarkMargin, SymbolMargin);
    setMarginWidth(BookmarkMargin, 24);
    // The mask picks the markers this margin draws. A marker that is in no margin's mask colours
    // the background of its whole line instead, so a new marker needs a place in one of the masks.
    setMarginMarkerMask(BookmarkMargin,
                        (1 << BookmarkMarker) | (1 << ErrorMarker) | (1 << WarningMarker));
    setMarginSensitivity(BookmarkMargin, true);
    markerDefine(Bookmark, BookmarkMarker);
    setMarkerBackgroundColor(QColor(0, 90, 200), BookmarkMarker);

    setMarginType(LineNumberMargin, NumberMargin);
    setMarginMarkerMask(LineNumberMargin, 0);
    setMarginsFont(m_font);
    setMarginsBackgroundColor(buttonFace);
    setMarginsForegroundColor(Qt::black);

    // Change bars: a full-height strip per line, yellow while modified, green once saved.
    setMarginType(ChangeMargin, SymbolMargin);
    setMarginWidth(ChangeMargin, 4);
    setMarginMarkerMask(ChangeMargin, (1 << ModifiedMarker) | (1 << SavedMarker));
    SendScintilla(SCI_SETMARGINBACKN, ChangeMargin, QColor(Qt::white));
    markerDefine(FullRectangle, ModifiedMarker);
    markerDefine(FullRectangle, SavedMarker);
    setMarkerBackgroundColor(kModifiedColour, ModifiedMarker);
    setMarkerBackgroundColor(kSavedColour, SavedMarker);

    SendScintilla(SCI_SETMARGINTYPEN, SeparatorMargin, SC_MARGIN_COLOUR);
    SendScintilla(SCI_SETMARGINBACKN, SeparatorMargin, QColor(Qt::gray));
    setMarginWidth(SeparatorMargin, 2);
    setMarginMarkerMask(SeparatorMargin, 0);
    updateLineNumberWidth();
}

// The margin is as wide as the largest line number needs, measured in nines, plus 4 pixels, with
// room for at least two digits. 120 lines give "999"; going from 99 lines to 100 widens it, which
// is why linesChanged leads here.
void JavaEditor::updateLineNumberWidth() {
    const int digits = qMax(2, int(QString::number(qMax(1, lines())).size()));
    const int textWidth =
        int(SendScintilla(SCI_TEXTWIDTH, STYLE_LINENUMBER, QByteArray(digits, '9').constData()));
    setMarginWidth(LineNumberMargin, textWidth + 4);
}

void JavaEditor::setUpSelection() {
    // Scintilla has no selection border; a box indicator under the text draws the red frame.
    setSelectionBackgroundColor(kSelectionColour);
    resetSelectionForegroundColor();
    SendScintilla(SCI_INDICSETSTYLE, kSelectionFrame, INDIC_STRAIGHTBOX);
    SendScintilla(SCI_INDICSETFORE, kSelectionFrame, QColor(Qt::red));
    // No fill, while the outline below is opaque: only the frame shows. The cast picks the
    // overload, as a bare 0 could also be taken for a null pointer.
    SendScintilla(SCI_INDICSETALPHA, kSelectionFrame, long(0));
    SendScintilla(SCI_INDICSETOUTLINEALPHA, kSelectionFrame, 255);
    SendScintilla(SCI_INDICSETUNDER, kSelectionFrame, 1);
}

void JavaEditor::setUpProblemMarks() {
    for (const auto& [indicator, colour] :
         {std::pair{kErrorSquiggle, kErrorColour}, std::pair{kWarningSquiggle, kWarningColour}}) {
        SendScintilla(SCI_INDICSETSTYLE, indicator, INDIC_SQUIGGLE);
        SendScintilla(SCI_INDICSETFORE, indicator, colour);
        SendScintilla(SCI_INDICSETUNDER, indicator, 1);
    }
    markerDefine(Circle, ErrorMarker);
    setMarkerBackgroundColor(kErrorColour, ErrorMarker);
    setMarkerForegroundColor(kErrorColour, ErrorMarker);
    markerDefine(Circle, WarningMarker);
    setMarkerBackgroundColor(kWarningColour, WarningMarker);
    setMarkerForegroundColor(kWarningColour, WarningMarker);
    SendScintilla(SCI_SETMOUSEDWELLTIME, kDwellMs);
    connect(this, &QsciScintillaBase::SCN_DWELLSTART, this, &JavaEditor::onDwellStart);
    connect(this, &QsciScintillaBase::SCN_DWELLEND, this, [] { QToolTip::hideText(); });
}

// Replaces all earlier marks. m_problemTips, m_problemColumns and m_problemHandles grow together,
// one entry for each mark, so an index into marks is good for all three; a mark without a squiggle
// must still add its entries.
void JavaEditor::setProblemMarks(const QList<ProblemMark>& marks) {
    const long length = SendScintilla(SCI_GETLENGTH);
    for (int indicator : {kErrorSquiggle, kWarningSquiggle}) {
        SendScintilla(SCI_SETINDICATORCURRENT, indicator);
        SendScintilla(SCI_INDICATORCLEARRANGE, 0, length);
    }
    markerDeleteAll(ErrorMarker);
    markerDeleteAll(WarningMarker);
    m_problemTips.clear();
    m_problemHandles.clear();
    m_problemColumns.clear();
    for (const ProblemMark& mark : marks) {
        // The text may have become shorter since the marks were worked out, so line and columns
        // are held inside it. In a line of 10 bytes a mark from 12 to 15 becomes 10 to 10: it gets
        // its circle in the margin but no squiggle.
        const int line = qBound(0, mark.line, qMax(0, lines() - 1));
        const long lineStart = SendScintilla(SCI_POSITIONFROMLINE, line);
        const long lineEnd = SendScintilla(SCI_GETLINEENDPOSITION, line);
        const long start = qMin(lineEnd, lineStart + mark.start);
        const long end = qMin(lineEnd, lineStart + qMax(mark.start, mark.end));
        m_problemTips << mark.tip;
        m_problemColumns << int(start - lineStart);
        m_problemHandles << markerAdd(line, mark.warning ? WarningMarker : ErrorMarker);
        if (end > start) {
            // The value tells the tooltip which mark lies under the mouse.
            SendScintilla(SCI_SETINDICATORCURRENT,
                          mark.warning ? kWarningSquiggle : kErrorSquiggle);
            // The size after the append is the mark's index plus 1, because an indicator value of
            // 0 means that nothing is there.
            SendScintilla(SCI_SETINDICATORVALUE, long(m_problemTips.size()));
            SendScintilla(SCI_INDICATORFILLRANGE, start, end - start);
        }
    }
}

// Where the mark is now: the marker's handle follows its line through edits, while the column is
// the one first stored, cut to the line's present length. On false, for an index out of range or a
// marker that is gone, the two outputs are left untouched.
bool JavaEditor::problemMarkPlace(int index, int* line, int* index0) const {
    if (index < 0 || index >= m_problemHandles.size())
        return false;
    const int now = int(SendScintilla(SCI_MARKERLINEFROMHANDLE, m_problemHandles[index]));
    if (now < 0)
        return false;
    const long lineStart = SendScintilla(SCI_POSITIONFROMLINE, now);
    const long lineEnd = SendScintilla(SCI_GETLINEENDPOSITION, now);
    *line = now;
    *index0 = int(qMin(lineEnd, lineStart + m_problemColumns[index]) - lineStart);
    return true;
}

void JavaEditor::showLine(int line) {
    if (line < 0 || line >= lines())
        return;
    const long start = SendScintilla(SCI_GETLINEINDENTPOSITION, line);
    const long end = SendScintilla(SCI_GETLINEENDPOSITION, line);
    SendScintilla(SCI_SETSEL, end, start); // the caret at the line's first token
    ensureLineVisible(line);
    setFocus();
}

bool JavaEditor::lineHasProblemMark(int line, bool warning) const {
    return markersAtLine(line) & (1 << (warning ? WarningMarker : ErrorMarker));
}

// Errors are asked first, so where an error and a warning overlap the error's tip wins. The value
// is the mark's index plus 1, as setProblemMarks() stored it.
QString JavaEditor::problemTipAt(long position) const {
    for (int indicator : {kErrorSquiggle, kWarningSquiggle}) {
        const long value = SendScintilla(SCI_INDICATORVALUEAT, indicator, position);
        if (value > 0 && value <= m_problemTips.size() &&
            SendScintilla(SCI_INDICATORALLONFOR, position) & (1 << indicator))
            return m_problemTips[value - 1];
    }
    return QString();
}

// Compares the lines where the markers are now, not where they were set, so the tips stay with
// their lines after an edit above.
QString JavaEditor::problemTipsOfLine(int line) const {
    QStringList tips;
    for (int i = 0; i < m_problemHandles.size(); ++i)
        if (SendScintilla(SCI_MARKERLINEFROMHANDLE, m_problemHandles[i]) == line)
            tips << m_problemTips[i];
    return tips.join('\n');
}

void JavaEditor::onDwellStart(int position, int x, int y) {
    QString tip;
    int marginsWidth = 0;
    for (int margin = 0; margin < MarginCount; ++margin)
        marginsWidth += marginWidth(margin);
    // Over the margins there is no text position to go by, so the line is found from the text's
    // left edge at the same height, and the tips of all its marks are shown together.
    if (x < marginsWidth) {
        const long nearest = SendScintilla(SCI_POSITIONFROMPOINT, marginsWidth, y);
        tip = problemTipsOfLine(int(SendScintilla(SCI_LINEFROMPOSITION, nearest)));
    } else if (position >= 0) {
        tip = problemTipAt(position);
    }
    if (!tip.isEmpty())
        QToolTip::showText(viewport()->mapToGlobal(QPoint(x, y)), tip, viewport());
}

// The old frame is cleared over the whole text, since nothing remembers where it was; an empty
// selection then leaves no frame.
void JavaEditor::frameSelection() {
    SendScintilla(SCI_SETINDICATORCURRENT, kSelectionFrame);
    SendScintilla(SCI_INDICATORCLEARRANGE, 0, SendScintilla(SCI_GETLENGTH));
    const long start = SendScintilla(SCI_GETSELECTIONSTART);
    const long end = SendScintilla(SCI_GETSELECTIONEND);
    if (end > start)
        SendScintilla(SCI_INDICATORFILLRANGE, start, end - start);
}

void JavaEditor::saveTo(const QString& path) {
    // The buffer keeps its own line ends: rewriting it would add a step to undo and a new
    // empty last line on the screen for a change the pupil cannot see.
    TextFiles::writeBytes(path, TextFiles::withLineFeeds(bytes()));
    markSaved();
}

// Each yellow bar becomes a green one; lines already green from an earlier save stay so.
// m_unsavedCopy has to be down before updateModified(), which would otherwise still count the text
// as modified.
void JavaEditor::markSaved() {
    for (int line = markerFindNext(0, 1 << ModifiedMarker); line >= 0;
         line = markerFindNext(line + 1, 1 << ModifiedMarker)) {
        markerDelete(line, ModifiedMarker);
        markerAdd(line, SavedMarker);
    }
    m_unsavedCopy = false;
    SendScintilla(SCI_SETSAVEPOINT);
    updateModified();
}

bool JavaEditor::isTextModified() const {
    return m_unsavedCopy || SendScintilla(SCI_GETMODIFY) != 0;
}

// Reached from the component's signal, from load() and from markSaved(); comparing with m_modified
// keeps listeners from hearing the same state twice.
void JavaEditor::updateModified() {
    if (m_loading)
        return; // a load announces its end state only
    const bool modified = isTextModified();
    if (modified == m_modified)
        return;
    m_modified = modified;
    emit textModifiedChanged(modified);
}

bool JavaEditor::lineMarkedModified(int line) const {
    return markersAtLine(line) & (1 << ModifiedMarker);
}

bool JavaEditor::lineMarkedSaved(int line) const {
    return markersAtLine(line) & (1 << SavedMarker);
}

void JavaEditor::onModified(int position, int type, const char*, int length, int linesAdded) {
    // Setting markers and indicators raises SCN_MODIFIED as well. Without the test of the type,
    // the markers set below would lead back into this method.
    if (m_loading || !(type & (SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT)))
        return;
    if (type & SC_MOD_INSERTTEXT)
        forgetAutoClosers(position, length);
    const int first = int(SendScintilla(SCI_LINEFROMPOSITION, position));
    for (int line = first; line <= first + qMax(0, linesAdded); ++line) {
        markerDelete(line, SavedMarker);
        // Scintilla lets one line hold the same marker several times, and markerDelete() takes
        // away one of them, so a second is not added.
        if (!lineMarkedModified(line))
            markerAdd(line, ModifiedMarker);
    }
    // Lines inserted or removed above the edited line (a snippet put in below the first line)
    // carry it along, so that the trim later hits the pupil's line and not an inserted one.
    if (m_editedLine >= 0 && linesAdded != 0) {
        const bool above =
            first < m_editedLine || (first == m_editedLine && linesAdded > 0 &&
                                     position == SendScintilla(SCI_POSITIONFROMLINE, first));
        if (above)
            m_editedLine = qMax(first, m_editedLine + linesAdded);
    }
    // Undo and redo do not carry SC_PERFORMED_USER, so they leave m_editedLine as it is. The
    // trim's own deletion does carry it, and without m_trimming the line just trimmed would count
    // as edited again.
    if (!m_trimming && (type & SC_PERFORMED_USER) && linesAdded == 0)
        m_editedLine = first;
}

void JavaEditor::onCaretMoved(int line) {
    if (m_editedLine >= 0 && line != m_editedLine) {
        const int edited = m_editedLine;
        // Forgotten before the trim, so that a caret signal raised during the deletion finds
        // nothing left to trim.
        m_editedLine = -1;
        trimTrailingBlanks(edited);
    }
}

void JavaEditor::trimTrailingBlanks(int line) {
    // The remembered line may be gone after a deletion.
    if (line >= lines())
        return;
    const long start = SendScintilla(SCI_POSITIONFROMLINE, line);
    const long end = SendScintilla(SCI_GETLINEENDPOSITION, line);
    long cut = end;
    // Spaces alone are cut, not tabs, and the line end stays. A line that holds nothing but
    // spaces, such as an automatic indent left unused, becomes empty.
    while (cut > start && SendScintilla(SCI_GETCHARAT, cut - 1) == ' ')
        --cut;
    if (cut == end)
        return;
    m_trimming = true;
    SendScintilla(SCI_DELETERANGE, cut, end - cut);
    m_trimming = false;
}

// The number of spaces that Tab inserts to line up with the next word of the nearest line above
// that is not blank. Under "int  count" with the caret at column 2, the word at 5 gives 5 - 2 = 3.
// When that line has no further word the result is 0, no higher line is tried, and keyPressEvent()
// leaves Tab to the component.
int JavaEditor::smartTabWidth() const {
    int line = 0, index = 0;
    getCursorPosition(&line, &index);
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    const int column = int(SendScintilla(SCI_GETCOLUMN, caret)) +
                       int(SendScintilla(SCI_GETSELECTIONNCARETVIRTUALSPACE, 0));
    for (int above = line - 1; above >= 0; --above) {
        const QString previous = text(above).remove('\n').remove('\r');
        if (previous.trimmed().isEmpty())
            continue;
        // The caret jumps to where the next word of the line above begins.
        for (int i = column + 1; i < previous.size(); ++i)
            if (previous[i] != ' ' && previous[i - 1] == ' ')
                return i - column;
        return 0;
    }
    return 0;
}

// The order of the tests matters: Ctrl+Space comes before the test that drops unknown Ctrl keys,
// and an open popup comes before the typing rules and Tab, so that the popup gets its keys first.
void JavaEditor::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::ControlModifier) {
        showCompletion();
        return;
    }
    // A Ctrl key that no key of ours names does nothing: the component would type its character
    // (Ctrl+1 put "1" in place of the selection).
    if ((event->modifiers() & Qt::ControlModifier) && !event->text().isEmpty() &&
        !standardCommands()->boundTo(event->key() |
                                     int(event->modifiers() & ~Qt::KeypadModifier))) {
        event->ignore();
        return;
    }
    if (isListActive()) {
        // Typing on while the popup is open selects by the longer word; keys that only move
        // in the list leave the caret, and so the selection, alone.
        m_lastKeyModifiers = event->modifiers();
        const long caret = SendScintilla(SCI_GETCURRENTPOS);
        const QListWidget* popup = completionPopup();
        // Read before the key is handled, because the component may move the selection itself;
        // followWordInCompletion() gets the row from before.
        const int row = popup ? popup->currentRow() : 0;
        QsciScintilla::keyPressEvent(event);
        if (SendScintilla(SCI_GETCURRENTPOS) != caret)
            followWordInCompletion(row);
        return;
    }
    if (typeWithRules(event))
        return;
    // With text selected, Tab goes on to the component: the insertion below would replace the
    // selection with spaces.
    if (event->key() == Qt::Key_Tab && event->modifiers() == Qt::NoModifier && !hasSelectedText()) {
        if (const int width = smartTabWidth(); width > 0) {
            SendScintilla(SCI_REPLACESEL, QByteArray(width, ' ').constData());
            return;
        }
    }
    QsciScintilla::keyPressEvent(event);
}

// The menu comes from the m_contextMenu callback and is not deleted here. With no callback, or a
// null menu from it, nothing opens, the component's own menu included, as the base handler is not
// called.
void JavaEditor::contextMenuEvent(QContextMenuEvent* event) {
    if (QMenu* menu = m_contextMenu ? m_contextMenu() : nullptr)
        menu->exec(event->globalPos());
}
