/*
 * Finds and replaces text in the editor from a bar of fields and buttons. refresh fills m_matches
 * with the byte ranges that fit the search field and the check boxes; search, step and replaceOne
 * then pick one by m_origin or the selection, and show selects it. An edit of the text sets
 * m_stale, which makes step and replaceOne refresh before they use the positions. open starts a
 * search from the selection, and close drops the matches and their marks.
 */
#include "editing/FindBar.h"

#include "editing/EditingTexts.h"
#include "editor/JavaEditor.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

namespace {
QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

QLineEdit* field(const char* name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setAccessibleName(text(name));
    edit->setObjectName(QString::fromUtf8(name));
    return edit;
}
} // namespace

FindBar::FindBar(JavaEditor& editor, QWidget* parent) : QFrame(parent), m_editor(editor) {
    setFrameShape(QFrame::StyledPanel);
    setAccessibleName(text(EditingTexts::kFindBarName));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setVerticalSpacing(2);

    m_find = field(EditingTexts::kFindField, this);
    auto* findLabel = new QLabel(text(EditingTexts::kFindField), this);
    findLabel->setBuddy(m_find);
    m_matchCase = new QCheckBox(text(EditingTexts::kMatchCase), this);
    m_wholeWord = new QCheckBox(text(EditingTexts::kWholeWord), this);
    m_result = new QLabel(this);
    m_result->setMinimumWidth(m_result->fontMetrics().horizontalAdvance(
        text(EditingTexts::kMatchOfFromStart).arg(99999).arg(99999)));
    grid->addWidget(findLabel, 0, 0);
    grid->addWidget(m_find, 0, 1);
    grid->addWidget(m_matchCase, 0, 2);
    grid->addWidget(m_wholeWord, 0, 3);
    grid->addWidget(m_result, 0, 4);

    m_replaceRow = new QWidget(this);
    auto* row = new QHBoxLayout(m_replaceRow);
    row->setContentsMargins(0, 0, 0, 0);
    m_replace = field(EditingTexts::kReplaceField, m_replaceRow);
    m_replaceButton = new QPushButton(text(EditingTexts::kReplace), m_replaceRow);
    m_replaceAllButton = new QPushButton(text(EditingTexts::kReplaceAll), m_replaceRow);
    row->addWidget(m_replace, 1);
    row->addWidget(m_replaceButton);
    row->addWidget(m_replaceAllButton);
    m_replaceLabel = new QLabel(text(EditingTexts::kReplaceField), this);
    m_replaceLabel->setBuddy(m_replace);
    grid->addWidget(m_replaceLabel, 1, 0);
    grid->addWidget(m_replaceRow, 1, 1, 1, 4);
    grid->setColumnStretch(1, 1);

    m_find->installEventFilter(this);
    m_replace->installEventFilter(this);
    // Escape in the text closes the bar too, once no list or tip of the editor's is open for it
    // to close first.
    m_editor.installEventFilter(this);
    // textEdited comes from typing in the field, not from setText, so open() runs the search
    // itself.
    connect(m_find, &QLineEdit::textEdited, this, &FindBar::search);
    for (QCheckBox* box : {m_matchCase, m_wholeWord})
        connect(box, &QCheckBox::toggled, this, [this] {
            // Starts from the selection, so that the match now shown stays if it still fits the
            // new options.
            m_origin = m_editor.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
            search();
        });
    connect(m_replaceButton, &QPushButton::clicked, this, &FindBar::replaceOne);
    connect(m_replaceAllButton, &QPushButton::clicked, this, &FindBar::replaceAll);
    connect(&m_editor, &QsciScintilla::textChanged, this, [this] { m_stale = true; });
    connect(&m_editor, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int updated) {
        if ((updated & QsciScintillaBase::SC_UPDATE_V_SCROLL) && isVisible() && !m_matches.empty())
            markShown();
    });
}

SearchOptions FindBar::options() const {
    return {m_matchCase->isChecked(), m_wholeWord->isChecked()};
}

void FindBar::open(bool replace) {
    const bool mayReplace = replace && !m_editor.isReadOnly();
    m_replaceRow->setVisible(mayReplace);
    m_replaceLabel->setVisible(mayReplace);
    const QString selected = m_editor.selectedText();
    // A selection over several lines cannot stand in the one-line field, so the earlier search
    // text stays.
    if (!selected.isEmpty() && !selected.contains('\n') && !selected.contains('\r'))
        m_find->setText(selected);
    // Stays put while the pupil types, so each letter searches from the same place: after "i"
    // shows a match, "in" starts from here again and not from that match.
    m_origin = m_editor.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
    // Named with its class because FindBar::show(int, const char*) hides the inherited show().
    QFrame::show();
    m_find->setFocus();
    m_find->selectAll();
    search();
}

void FindBar::close() {
    hide();
    TextSearch::ClearMarks(m_editor);
    m_matches.clear();
    m_editor.setFocus();
}

void FindBar::refresh() {
    m_matches = TextSearch::FindAll(m_editor, m_find->text().toUtf8(), options());
    m_stale = false;
    markShown();
    followReadOnly();
}

void FindBar::followReadOnly() {
    // A step-by-step run may have taken the text read-only since the bar opened.
    for (QWidget* replacing :
         std::initializer_list<QWidget*>{m_replace, m_replaceButton, m_replaceAllButton})
        replacing->setEnabled(!m_editor.isReadOnly());
}

void FindBar::markShown() {
    // Only the matches on the screen and a screen above and below it are marked, again after
    // each scroll: marking 50,000 of them took longer than a keystroke may.
    const long shown = m_editor.SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN);
    // The first visible line counts lines as displayed; folding or wrapping makes that differ from
    // the document's line numbers used below.
    const long top =
        m_editor.SendScintilla(QsciScintillaBase::SCI_DOCLINEFROMVISIBLE,
                               m_editor.SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE));
    const long lastLine = m_editor.lines() - 1;
    const long from =
        m_editor.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, qMax(0L, top - shown));
    const long to = m_editor.SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION,
                                           qMin(lastLine, top + 2 * shown));
    // The binary searches need m_matches in text order. They leave the half-open run from the
    // first match ending after `from` up to the first one starting at or after `to`.
    const auto first = std::lower_bound(
        m_matches.begin(), m_matches.end(), from,
        [](const TextMatch& match, long position) { return match.end <= position; });
    const auto last =
        std::lower_bound(first, m_matches.end(), to, [](const TextMatch& match, long position) {
            return match.start < position;
        });
    TextSearch::Mark(m_editor, m_matches.data() + (first - m_matches.begin()),
                     m_matches.data() + (last - m_matches.begin()));
}

void FindBar::search() {
    refresh();
    if (m_find->text().isEmpty()) {
        m_result->clear();
        return;
    }
    if (m_matches.empty()) {
        m_result->setText(text(EditingTexts::kNotFound));
        return;
    }
    // With matches at 10 and 50, an origin of 30 shows the second; an origin of 60 finds none and
    // falls to the first, announced as wrapped.
    for (size_t i = 0; i < m_matches.size(); ++i)
        if (m_matches[i].start >= m_origin) {
            show(int(i), nullptr);
            return;
        }
    show(0, EditingTexts::kMatchOfFromStart);
}

void FindBar::findNext() {
    step(true);
}

void FindBar::findPrevious() {
    step(false);
}

void FindBar::step(bool forward) {
    followReadOnly();
    if (m_stale || m_matches.empty())
        refresh();
    if (m_matches.empty()) {
        m_result->setText(m_find->text().isEmpty() ? QString() : text(EditingTexts::kNotFound));
        return;
    }
    const long start = m_editor.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
    const long end = m_editor.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND);
    const int count = int(m_matches.size());
    // Forward counts from the selection's end, so the selected match is passed but one touching it
    // is not: with 0–2 selected, a match at 2–4 is next. Backward takes the last match starting
    // before the selection.
    if (forward) {
        for (int i = 0; i < count; ++i)
            if (m_matches[i].start >= end) {
                show(i, nullptr);
                return;
            }
        show(0, EditingTexts::kMatchOfFromStart);
    } else {
        for (int i = count - 1; i >= 0; --i)
            if (m_matches[i].start < start) {
                show(i, nullptr);
                return;
            }
        show(count - 1, EditingTexts::kMatchOfFromEnd);
    }
}

void FindBar::show(int index, const char* wrapped) {
    const TextMatch& match = m_matches[index];
    m_editor.SendScintilla(QsciScintillaBase::SCI_SETSEL, match.start, match.end);
    // The second position has priority, so the match's start stays in view if the whole match does
    // not fit.
    m_editor.SendScintilla(QsciScintillaBase::SCI_SCROLLRANGE, match.end, match.start);
    m_result->setText(
        text(wrapped ? wrapped : EditingTexts::kMatchOf).arg(index + 1).arg(m_matches.size()));
}

int FindBar::matchAt(long start, long end) const {
    for (size_t i = 0; i < m_matches.size(); ++i)
        if (m_matches[i].start == start && m_matches[i].end == end)
            return int(i);
    return -1;
}

// Replaces the selection only if it is exactly a match; otherwise the press just moves to the next
// match, which a second press then replaces.
void FindBar::replaceOne() {
    if (m_editor.isReadOnly())
        return;
    if (m_stale || m_matches.empty())
        refresh();
    const long start = m_editor.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
    const long end = m_editor.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND);
    if (matchAt(start, end) >= 0) {
        const QByteArray replacement = m_replace->text().toUtf8();
        m_editor.SendScintilla(QsciScintillaBase::SCI_TARGETFROMSELECTION);
        m_editor.SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, replacement.size(),
                               replacement.constData());
        // Positions are UTF-8 bytes, so the byte length is added. Moving past the new text keeps
        // step from matching inside it: "a" at 5 replaced by "aa" goes on from 7.
        const long after = start + replacement.size();
        m_editor.SendScintilla(QsciScintillaBase::SCI_SETSEL, after, after);
        refresh();
    }
    step(true);
}

void FindBar::replaceAll() {
    if (m_editor.isReadOnly())
        return;
    refresh();
    // The count must be taken before the second refresh, which fills m_matches with what the new
    // text holds, such as the matches left by replacing "a" with "aa".
    const int count = int(m_matches.size());
    if (count > 0)
        TextSearch::ReplaceAll(m_editor, m_matches, m_replace->text().toUtf8());
    refresh();
    m_result->setText(text(EditingTexts::kReplaced).arg(count));
}

bool FindBar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == &m_editor) {
            // Escape is taken from the editor only when it closes the bar; in other cases false
            // lets the key reach the editor.
            const bool closes = key->key() == Qt::Key_Escape &&
                                key->modifiers() == Qt::NoModifier && isVisible() &&
                                !m_editor.isListActive() &&
                                !m_editor.SendScintilla(QsciScintillaBase::SCI_CALLTIPACTIVE);
            if (closes)
                close();
            return closes;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (watched == m_replace)
                replaceOne();
            else if (key->modifiers() & Qt::ShiftModifier)
                findPrevious();
            else
                findNext();
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

// A key that the focused field or button ignores passes to its parent, which brings Escape here.
void FindBar::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QFrame::keyPressEvent(event);
}
