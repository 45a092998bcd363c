/*
 * Shows the similar pairs in a table and opens two works side by side with their matching
 * stretches coloured. begin() stores the source of the pairs and the names, and refresh() rebuilds
 * the table from them, also when the threshold changes. Row n stands for pair n, because the rows
 * are the leading part of a list sorted by share; showPair() depends on this, so the table must
 * not be sorted. The tab does not own the SimilarWorks, which must outlive its use here.
 */
#include "classroom/SimilarWorksTab.h"

#include "classroom/ClassroomTexts.h"
#include "classroom/SimilarTable.h"
#include "classroom/SimilarWorks.h"
#include "editor/JavaEditor.h"

#include <QBoxLayout>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QSpinBox>
#include <QSplitter>
#include <QTableWidget>

namespace {
QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Above the editor's own indicators (its selection frame, squiggles and closers).
constexpr int kFirstIndicator = QsciScintillaBase::INDIC_CONTAINER + 10;
// MarkStretches() reads kStretchColours entries, so a higher count needs more colours here: a
// shorter list would leave null pointers at its end.
const char* const kColours[kStretchColours] = {"#ffd54f", "#81d4fa", "#a5d6a7",
                                               "#f48fb1", "#ce93d8", "#ffab91"};

// The value is stored as an int, not as text, so items compare as numbers, with 9 below 70.
// setItem() hands the item over to the table.
QTableWidgetItem* number(int value) {
    auto* item = new QTableWidgetItem;
    item->setData(Qt::DisplayRole, value);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}
} // namespace

// A range is a start and an end in bytes, the end not included: (120, 150) fills 30 bytes from
// 120. Scintilla counts positions in bytes too, so Cyrillic text before a stretch does not shift
// it.
void MarkStretches(JavaEditor& editor, const QList<QPair<int, int>>& ranges) {
    for (int i = 0; i < kStretchColours; ++i) {
        editor.SendScintilla(QsciScintillaBase::SCI_INDICSETSTYLE, kFirstIndicator + i,
                             QsciScintillaBase::INDIC_STRAIGHTBOX);
        editor.SendScintilla(QsciScintillaBase::SCI_INDICSETFORE, kFirstIndicator + i,
                             QColor(kColours[i]));
        editor.SendScintilla(QsciScintillaBase::SCI_INDICSETALPHA, kFirstIndicator + i, 120);
        editor.SendScintilla(QsciScintillaBase::SCI_INDICSETOUTLINEALPHA, kFirstIndicator + i, 200);
        // Drawn under the text, which together with the partial alpha keeps the code readable.
        editor.SendScintilla(QsciScintillaBase::SCI_INDICSETUNDER, kFirstIndicator + i, 1);
    }
    for (int n = 0; n < ranges.size(); ++n) {
        // The fill that follows uses whichever indicator is current, so this must come first. The
        // colours wrap round: with six of them, the seventh stretch (n = 6) takes the first again.
        editor.SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT,
                             kFirstIndicator + n % kStretchColours);
        editor.SendScintilla(QsciScintillaBase::SCI_INDICATORFILLRANGE, ranges[n].first,
                             ranges[n].second - ranges[n].first);
    }
}

SimilarWorksTab::SimilarWorksTab(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("similarWorks"));
    auto* note = new QLabel(text(ClassroomTexts::kSimilarNote));
    note->setWordWrap(true);
    m_status = new QLabel;
    m_threshold = new QSpinBox;
    m_threshold->setObjectName(QStringLiteral("similarThreshold"));
    // Starting at 1 means that a pair whose share rounds down to 0 % is not listed.
    m_threshold->setRange(1, 100);
    m_threshold->setValue(Similarity::kDefaultThresholdPercent);
    m_threshold->setSuffix(text(ClassroomTexts::kThresholdSuffix));
    auto* thresholdLabel = new QLabel(text(ClassroomTexts::kThreshold));
    thresholdLabel->setBuddy(m_threshold);
    m_table = new QTableWidget;
    m_table->setObjectName(QStringLiteral("similarPairs"));
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->verticalHeader()->hide();
    m_table->setColumnCount(4);
    m_table->setHorizontalHeaderLabels(
        {text(ClassroomTexts::kPupil1), text(ClassroomTexts::kPupil2),
         text(ClassroomTexts::kCommon), text(ClassroomTexts::kCommonOfBoth)});
    auto* bar = new QHBoxLayout;
    bar->addWidget(thresholdLabel);
    bar->addWidget(m_threshold);
    bar->addWidget(m_status, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addLayout(bar);
    layout->addWidget(m_table, 1);
    // Connected after setValue() and after the table and status exist: a change signalled earlier
    // would run refresh() on widgets not yet made.
    connect(m_threshold, &QSpinBox::valueChanged, this, &SimilarWorksTab::refresh);
    connect(m_table, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        // show() does not block, so several pairs can be open at once.
        if (QDialog* dialog = showPair(row))
            dialog->show();
    });
}

int SimilarWorksTab::threshold() const {
    return m_threshold->value();
}

// May be called while the comparing is still going on: refresh() then shows the waiting text.
// Nothing here listens to SimilarWorks::finished(), so refresh() has to be called again once the
// pairs are known.
void SimilarWorksTab::begin(const SimilarWorks* similar, const QStringList& names) {
    m_similar = similar;
    m_names = names;
    refresh();
}

void SimilarWorksTab::refresh() {
    // Cleared before the early return, so the rows of an earlier class do not stay under the
    // waiting text.
    m_table->setRowCount(0);
    if (!m_similar || !m_similar->isDone()) {
        m_status->setText(text(ClassroomTexts::kSimilarWaiting));
        return;
    }
    const auto& pairs = m_similar->pairs();
    int shown = 0; // the most similar come first
    // Stops at the first pair below the threshold, which is enough as the shares only fall from
    // there: 91, 74 and 69 at a threshold of 70 give two rows.
    while (shown < int(pairs.size()) &&
           SimilarTable::Percent(pairs[size_t(shown)].ofSmaller) >= threshold())
        ++shown;
    m_table->setRowCount(shown);
    for (int row = 0; row < shown; ++row) {
        const Similarity::Pair& pair = pairs[size_t(row)];
        m_table->setItem(row, 0, new QTableWidgetItem(m_names.value(pair.a)));
        m_table->setItem(row, 1, new QTableWidgetItem(m_names.value(pair.b)));
        m_table->setItem(row, 2, number(SimilarTable::Percent(pair.ofSmaller)));
        m_table->setItem(row, 3, number(SimilarTable::Percent(pair.ofBoth)));
    }
    // The number of pairs the class can form, 300 for 25 pupils, whether or not they all handed in
    // a work.
    const int all = int(m_names.size() * (m_names.size() - 1) / 2);
    // Tested before the empty table: when no work could be read there are no pairs either, and the
    // message would say that nobody is alike.
    if (m_similar->failedAll())
        m_status->setText(text(ClassroomTexts::kSimilarFailed).arg(m_similar->failure()));
    else if (shown == 0)
        m_status->setText(text(ClassroomTexts::kSimilarNone).arg(threshold()));
    else
        m_status->setText(text(ClassroomTexts::kSimilarCount).arg(threshold()).arg(shown).arg(all));
    m_table->resizeColumnsToContents();
}

// Returns null when there is no such row. Otherwise the dialog is not yet shown; it belongs to the
// tab and deletes itself on closing, so the caller must not delete it or keep the pointer past
// that.
QDialog* SimilarWorksTab::showPair(int row) {
    if (!m_similar || row < 0 || row >= m_table->rowCount())
        return nullptr;
    const Similarity::Pair& pair = m_similar->pairs()[size_t(row)]; // row n is the n-th pair
    // Worked out on opening, for this one pair; the comparing of the class yields just the counts
    // and shares.
    const QList<Similarity::Stretch> stretches = Similarity::Stretches(
        m_similar->works()[size_t(pair.a)], m_similar->works()[size_t(pair.b)]);
    auto* dialog = new QDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setObjectName(QStringLiteral("similarPair"));
    dialog->setWindowTitle(
        text(ClassroomTexts::kPairTitle).arg(m_names.value(pair.a), m_names.value(pair.b)));
    dialog->resize(1100, 650);
    auto* summary = new QLabel(text(ClassroomTexts::kPairSummary)
                                   .arg(SimilarTable::Percent(pair.ofSmaller))
                                   .arg(SimilarTable::Percent(pair.ofBoth))
                                   .arg(stretches.size()));
    summary->setWordWrap(true);
    auto* split = new QSplitter(Qt::Horizontal);
    for (const int side : {0, 1}) {
        const int work = side == 0 ? pair.a : pair.b;
        auto* editor = new JavaEditor;
        editor->setObjectName(side == 0 ? QStringLiteral("similarLeft")
                                        : QStringLiteral("similarRight"));
        // The bytes kept from the comparing, not the file read again: the stretches' offsets would
        // not fit a file changed since.
        editor->setBytes(m_similar->text(work));
        editor->setReadOnly(true);
        QList<QPair<int, int>> ranges;
        // Both sides go through the stretches in the same order and skip none, so the n-th range
        // is the same stretch, and gets the same colour, left and right.
        for (const Similarity::Stretch& s : stretches)
            ranges << (side == 0 ? qMakePair(s.startA, s.endA) : qMakePair(s.startB, s.endB));
        MarkStretches(*editor, ranges);
        auto* box = new QWidget;
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(new QLabel(m_names.value(work)));
        column->addWidget(editor);
        split->addWidget(box);
    }
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(summary);
    layout->addWidget(split, 1);
    return dialog;
}
