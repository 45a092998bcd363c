/*
 * Shows a stop as a tree of variables beside a list of calls. showStop() fills the calls first,
 * then showRows() rebuilds the whole tree from a flat list of rows whose depths give the nesting.
 * Tree items don't survive a stop; what carries over is m_open, the set of paths of opened rows,
 * by which the new items are expanded again. Expanding an item, by hand or from here, also draws
 * its array picture, from the rows that drawArrays() kept. m_filling holds back frameChosen()
 * while the list is changed by code.
 */
#include "debug/VariablesPanel.h"

#include "debug/ArrayPicture.h"
#include "debug/DebugTexts.h"
#include "debug/PanelTitle.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QRegularExpression>
#include <QTreeWidget>

namespace {
QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}
// On the child that holds an array's picture: the array's index among the rows shown.
constexpr int kPictureRole = Qt::UserRole + 1;
} // namespace

// Both tree signals keep m_open in step with the view. A row that is expanded gets its picture
// before its path is stored, and storing a path already in the set changes nothing, so showRows()
// can expand items through the same signal.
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
    connect(m_variables, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        drawPicture(item);
        m_open.insert(item->data(0, Qt::UserRole).toString());
    });
    connect(m_variables, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
        m_open.remove(item->data(0, Qt::UserRole).toString());
    });
    // The row is -1 when the list has no current row, which is no choice of a frame.
    connect(m_stack, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_filling && row >= 0)
            emit frameChosen(row);
    });
}

// m_frames has to be set before showRows(), which takes the method's name for each path from it.
// Without frames the call list stays empty and no row is made current.
void VariablesPanel::showStop(const StepperMessage& stop, bool waiting) {
    m_filling = true;
    m_frames = stop.frames;
    m_stack->clear();
    for (const StepperFrame& frame : stop.frames) {
        // The count is still 0 only for the first frame, the innermost, so that one alone is
        // marked as waiting.
        const QString shown = waiting && m_stack->count() == 0
                                  ? text(DebugTexts::kFrameWaiting).arg(frame.call).arg(frame.line)
                                  : FrameText(frame);
        auto* item = new QListWidgetItem(shown, m_stack);
        item->setData(Qt::AccessibleTextRole, shown);
    }
    if (m_stack->count())
        m_stack->setCurrentRow(0);
    m_filling = false;
    showRows(stop.rows);
}

void VariablesPanel::markFrame(int index) {
    m_filling = true;
    m_stack->setCurrentRow(index);
    m_filling = false;
}

void VariablesPanel::showRows(const QList<StepperRow>& rows) {
    m_variables->setUpdatesEnabled(false);
    m_variables->clear();
    QList<QTreeWidgetItem*> parents; // the last item of each depth
    QList<QTreeWidgetItem*> toOpen;
    QList<QTreeWidgetItem*> items; // of each row
    for (const StepperRow& row : rows) {
        // parents holds the chain from the top row down to the previous row, so a depth can be at
        // most its size. After a single row of depth 0, a row of depth 3 is placed as its child,
        // at depth 1.
        const int depth = qMin(row.depth, int(parents.size()));
        QTreeWidgetItem* parent = depth == 0 ? nullptr : parents[depth - 1];
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_variables);
        const QString shown = RowText(row);
        item->setText(0, shown);
        item->setData(0, Qt::AccessibleTextRole, shown);
        // The elements of a set have no name of their own: their place among their siblings.
        const QString name = row.name.isEmpty()
                                 ? QString("#%1").arg(parent ? parent->childCount() - 1 : 0)
                                 : row.name;
        // The path is the key in m_open: a[2] of a local array in main becomes "main", "local",
        // "a", "a[2]", joined by line breaks. The section keeps a local and a field of the same
        // name apart.
        const QString path = parent ? parent->data(0, Qt::UserRole).toString() + '\n' + name
                                    : frameMethod(row.frame) + '\n' + row.section + '\n' + name;
        item->setData(0, Qt::UserRole, path);
        if (m_open.contains(path))
            toOpen << item;
        if (row.changed) {
            QFont bold = item->font(0);
            bold.setBold(true);
            item->setFont(0, bold);
            item->setBackground(0, QColor(255, 240, 150));
        }
        // Cuts the chain back to this row's ancestors, then adds the row. With depths 0, 1, 1, 0
        // the chain's size goes 1, 2, 2, 1.
        parents.resize(depth);
        parents << item;
        items << item;
    }
    // Comes after the loop, since a holder put in as first child would shift the numbers given to
    // nameless elements, and before the expanding, since drawPicture() looks for the holder.
    drawArrays(rows, items);
    for (QTreeWidgetItem* item : toOpen)
        item->setExpanded(true);
    m_variables->setUpdatesEnabled(true);
}

void VariablesPanel::drawArrays(const QList<StepperRow>& rows,
                                const QList<QTreeWidgetItem*>& items) {
    // The int variables that may index an array: i, j, left, right.
    static const QRegularExpression integer(QStringLiteral("^-?\\d+$"));
    // A holder stores only an index into these rows, so they must be replaced together with the
    // tree's items.
    m_rows = rows;
    m_indices.clear();
    for (const StepperRow& row : rows)
        if (row.depth == 0 && row.section == "local" && integer.match(row.value).hasMatch())
            m_indices << row;
    int inTable = -1; // the last row of a table drawn: its inner arrays are in it already
    for (int i = 0; i < rows.size(); ++i) {
        if (i <= inTable || !ArrayPicture::draws(rows[i]))
            continue;
        QList<StepperRow> elements;
        // An array's elements, with all that is nested in them, are the unbroken run of deeper
        // rows after it.
        for (int j = i + 1; j < rows.size() && rows[j].depth > rows[i].depth; ++j)
            elements << rows[j];
        if (elements.isEmpty())
            continue;
        // For a table at row 5 with 3 inner arrays of 4 elements, 15 rows follow, so inTable is 20
        // and rows 6 to 20 get no pictures of their own.
        if (rows[i].value.contains(QLatin1String("][")))
            inTable = i + int(elements.size());
        // The picture is the array's first child, drawn when the pupil opens the array.
        auto* holder = new QTreeWidgetItem;
        holder->setData(0, kPictureRole, i);
        items[i]->insertChild(0, holder);
    }
}

// Does nothing for an item whose first child is an ordinary row, or whose picture was already made
// at an earlier opening. The tree owns the picture and deletes it with its item.
void VariablesPanel::drawPicture(QTreeWidgetItem* array) {
    QTreeWidgetItem* holder = array->childCount() ? array->child(0) : nullptr;
    if (!holder || !holder->data(0, kPictureRole).isValid() || m_variables->itemWidget(holder, 0))
        return;
    const int i = holder->data(0, kPictureRole).toInt();
    QList<StepperRow> elements;
    for (int j = i + 1; j < m_rows.size() && m_rows[j].depth > m_rows[i].depth; ++j)
        elements << m_rows[j];
    auto* picture = new ArrayPicture(m_rows[i], elements, m_indices);
    holder->setSizeHint(0, picture->sizeHint());
    m_variables->setItemWidget(holder, 0, picture);
}

QString VariablesPanel::frameMethod(int index) const {
    // "fact(n = 3)" and "fact(n = 2)" are one method: its rows open alike.
    const QString call = index >= 0 && index < m_frames.size() ? m_frames[index].call : QString();
    // A call without a bracket gives -1 here, and left(-1) returns the whole text, so "main" stays
    // "main". An index outside the frames gives an empty name.
    return call.left(call.indexOf('('));
}

// m_open is left alone, so rows opened before are opened again when the same paths come back.
void VariablesPanel::clear() {
    m_filling = true;
    m_frames.clear();
    m_variables->clear();
    m_stack->clear();
    m_filling = false;
}
