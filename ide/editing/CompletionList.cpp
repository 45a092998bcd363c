/*
 * Shows completion entries in one list and a description of the selected one beside it. setEntries
 * fills the list, and each change of the current row, by code or mouse, leads to describeCurrent,
 * which asks m_describe for HTML. Clicking or activating a row emits chosen with its index, which
 * is also the index into m_entries.
 */
#include "editing/CompletionList.h"

#include "editing/MemberCompletionRules.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QTextBrowser>

namespace {
constexpr int kRows = 12;
constexpr int kListWidth = 340;
constexpr int kSideWidth = 300;
} // namespace

CompletionList::CompletionList(QWidget* parent)
    : QFrame(parent, Qt::ToolTip | Qt::FramelessWindowHint), m_list(new QListWidget(this)),
      m_side(new QTextBrowser(this)) {
    setObjectName("meaningCompletion");
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::Box);
    m_list->setObjectName("meaningCompletionList");
    m_side->setObjectName("meaningCompletionSide");
    for (QWidget* w : {static_cast<QWidget*>(m_list), static_cast<QWidget*>(m_side)})
        w->setFocusPolicy(Qt::NoFocus);
    m_side->setOpenLinks(false); // text from a reference is shown, never followed
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(1);
    layout->addWidget(m_list);
    layout->addWidget(m_side);
    m_list->setFixedWidth(kListWidth);
    m_side->setFixedWidth(kSideWidth);
    setFixedHeight(m_list->fontMetrics().height() * kRows + 8);
    connect(m_list, &QListWidget::currentRowChanged, this, &CompletionList::describeCurrent);
    connect(m_list, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { emit chosen(m_list->row(item)); });
    connect(m_list, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { emit chosen(m_list->row(item)); });
}

void CompletionList::setEntries(const QList<MemberEntry>& entries) {
    // Replaced before the rows, since changing the current row runs describeCurrent, which looks
    // the row up in m_entries.
    m_entries = entries;
    m_list->clear();
    for (const MemberEntry& e : entries)
        m_list->addItem(MemberCompletionRules::Label(e));
    m_list->setCurrentRow(entries.isEmpty() ? -1 : 0);
    // setCurrentRow signals nothing when the row stays the same, as from -1 to -1, so the side is
    // refreshed here too.
    describeCurrent();
}

int CompletionList::currentIndex() const {
    return m_list->currentRow();
}

void CompletionList::moveSelection(int rows) {
    // Without entries the upper bound below would be -1, under the lower bound 0.
    if (m_entries.isEmpty())
        return;
    // With 5 entries, row 3 moved by 12 stops at 4.
    m_list->setCurrentRow(qBound(0, m_list->currentRow() + rows, int(m_entries.size()) - 1));
}

void CompletionList::describeCurrent() {
    const int row = m_list->currentRow();
    if (row < 0 || row >= m_entries.size()) {
        m_side->clear();
        return;
    }
    const MemberEntry& e = m_entries[row];
    const QString member = e.kind == QLatin1String("class")         ? QString()
                           : e.kind == QLatin1String("constructor") ? QStringLiteral("<init>")
                                                                    : e.name;
    QString html = m_describe ? m_describe(e.owner, member, e.parameterTypes) : QString();
    // No callback and an empty answer both end here. The label is escaped so that a "<" in it
    // shows as text.
    if (html.isEmpty()) {
        // Until a description is there, what the entry is.
        html = "<p><b>" + MemberCompletionRules::Label(e).toHtmlEscaped() + "</b></p>";
        if (!e.owner.isEmpty())
            html += "<p>" + e.owner.toHtmlEscaped() + "</p>";
    }
    m_side->setHtml(html);
}
