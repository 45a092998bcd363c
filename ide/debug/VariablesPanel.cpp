/*
 * Fills the variables tree and the call-stack list from a stop message. A new stop replaces both,
 * while showRows replaces just the tree, so looking at another frame leaves the stack and its
 * selection in place. A click on a frame only announces its row number; the tree changes when
 * showRows is called with the rows.
 */
#include "debug/VariablesPanel.h"

#include "debug/DebugTexts.h"
#include "debug/PanelTitle.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QTreeWidget>

namespace {
QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}
} // namespace

VariablesPanel::VariablesPanel(QWidget* parent) : QWidget(parent) {
    m_variables = new QTreeWidget(this);
    m_variables->setObjectName("debug.variables");
    m_variables->setAccessibleName(text(DebugTexts::kVariables));
    m_variables->setHeaderHidden(true);
    m_variables->setColumnCount(1);
    m_variables->header()->setStretchLastSection(true);
    m_stack = new QListWidget(this);
    m_stack->setObjectName("debug.stack");
    m_stack->setAccessibleName(text(DebugTexts::kCallStack));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(Titled(DebugTexts::kVariables, m_variables, this), 3);
    layout->addWidget(Titled(DebugTexts::kCallStack, m_stack, this), 2);
    connect(m_stack, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { emit frameChosen(m_stack->row(item)); });
}

void VariablesPanel::showStop(const StepperMessage& stop) {
    m_stack->clear();
    for (const StepperFrame& frame : stop.frames) {
        auto* item = new QListWidgetItem(FrameText(frame), m_stack);
        item->setData(Qt::AccessibleTextRole, item->text());
    }
    // Selecting the first row from code does not emit itemClicked, so no frameChosen follows and
    // the stop's own rows are shown below.
    if (m_stack->count())
        m_stack->setCurrentRow(0);
    showRows(stop.rows);
}

void VariablesPanel::showRows(const QList<StepperRow>& rows) {
    // Repainting is held back until the tree is rebuilt, and must be turned on again at the end.
    m_variables->setUpdatesEnabled(false);
    m_variables->clear();
    QList<QTreeWidgetItem*> parents; // the last item of each depth
    for (const StepperRow& row : rows) {
        // A row can be at most one level deeper than the row before it; a first row of depth 2 is
        // placed at 0, which keeps parents[depth - 1] valid.
        const int depth = qMin(row.depth, int(parents.size()));
        auto* item =
            depth == 0 ? new QTreeWidgetItem(m_variables) : new QTreeWidgetItem(parents[depth - 1]);
        const QString shown = RowText(row);
        item->setText(0, shown);
        item->setData(0, Qt::AccessibleTextRole, shown);
        if (row.changed) {
            QFont bold = item->font(0);
            bold.setBold(true);
            item->setFont(0, bold);
            item->setBackground(0, QColor(255, 240, 150));
        }
        // Forgets the levels at and below this row. After depths 0, 1, 2, a row of depth 1 leaves
        // one parent and adds itself, so a following depth 2 goes under it.
        parents.resize(depth);
        parents << item;
    }
    m_variables->setUpdatesEnabled(true);
}

void VariablesPanel::clear() {
    m_variables->clear();
    m_stack->clear();
}
