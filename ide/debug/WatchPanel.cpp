/*
 * Keeps a list of watched expressions, each with a tick for stopping when it changes, and shows
 * their values at a stop. The list widget is the only store: watches() reads the expressions and
 * ticks back out of its items. A value finds its row by position, so the order of the rows
 * matters. Changes made by the pupil emit watchesChanged(), while those made through setWatches(),
 * showValues() and clearValues() stay silent under m_filling.
 */
#include "debug/WatchPanel.h"

#include "debug/DebugTexts.h"
#include "debug/PanelTitle.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace {
QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}
// Holds the bare expression, since the item's text is replaced by one that is made for display.
constexpr int kExpressionRole = Qt::UserRole;
} // namespace

WatchPanel::WatchPanel(QWidget* parent) : QWidget(parent) {
    m_list = new QListWidget(this);
    m_list->setObjectName("debug.watches");
    m_list->setAccessibleName(text(DebugTexts::kWatches));
    m_list->installEventFilter(this);
    m_add = new QLineEdit(this);
    m_add->setObjectName("debug.watch_add");
    m_add->setAccessibleName(text(DebugTexts::kAddWatch));
    m_add->setPlaceholderText(text(DebugTexts::kAddWatch));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(Titled(DebugTexts::kWatches, m_list, this), 1);
    layout->addWidget(m_add);
    // A blank entry adds no row. addRow() is silent, so the signal is emitted here, once the row
    // is complete.
    connect(m_add, &QLineEdit::returnPressed, this, [this] {
        const QString expression = m_add->text().trimmed();
        if (expression.isEmpty())
            return;
        m_add->clear();
        addRow({expression, false});
        emit watchesChanged();
    });
    // itemChanged also fires for new text, fonts and colours; without the flag each value shown
    // would be announced as a change of the watches.
    connect(m_list, &QListWidget::itemChanged, this, [this](QListWidgetItem*) {
        if (!m_filling)
            emit watchesChanged();
    });
}

// The item is in the list from its construction, so each setter below would fire itemChanged. The
// flag's earlier value is put back at the end, not false, because setWatches() calls this while it
// is filling.
void WatchPanel::addRow(const Watch& watch) {
    const bool filling = m_filling;
    m_filling = true;
    auto* item = new QListWidgetItem(m_list);
    item->setData(kExpressionRole, watch.expression);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(watch.stopWhenChanged ? Qt::Checked : Qt::Unchecked);
    item->setToolTip(text(DebugTexts::kStopWhenChanged));
    const QString shown = text(DebugTexts::kWatchNotYet).arg(watch.expression);
    item->setText(shown);
    item->setData(Qt::AccessibleTextRole, shown);
    item->setData(Qt::AccessibleDescriptionRole, text(DebugTexts::kStopWhenChanged));
    m_filling = filling;
}

QList<Watch> WatchPanel::watches() const {
    QList<Watch> all;
    for (int i = 0; i < m_list->count(); ++i) {
        const QListWidgetItem* item = m_list->item(i);
        all << Watch{item->data(kExpressionRole).toString(), item->checkState() == Qt::Checked};
    }
    return all;
}

void WatchPanel::setWatches(const QList<Watch>& watches) {
    m_filling = true;
    m_list->clear();
    for (const Watch& w : watches)
        addRow(w);
    m_filling = false;
}

void WatchPanel::showValues(const QList<StepperWatch>& values) {
    m_filling = true;
    // One slot for each row, pointing into values and used only during this call. With 3 rows and
    // values for 0 and 2, slot 1 stays null and its row shows the text for no value yet. An index
    // outside the list is passed over, and of two values for one index the later counts.
    QList<const StepperWatch*> of(m_list->count(), nullptr);
    for (const StepperWatch& v : values)
        if (v.index >= 0 && v.index < of.size())
            of[v.index] = &v;
    for (int i = 0; i < m_list->count(); ++i) {
        QListWidgetItem* item = m_list->item(i);
        const QString expression = item->data(kExpressionRole).toString();
        // A row without a value here (added while the answer was on its way) waits for one.
        const bool changed = of[i] && of[i]->changed;
        const QString shown =
            of[i] ? WatchText(expression, *of[i]) : text(DebugTexts::kWatchNotYet).arg(expression);
        item->setText(shown);
        item->setData(Qt::AccessibleTextRole, shown);
        QFont font = item->font();
        font.setBold(changed);
        item->setFont(font);
        // The empty brush takes away the highlight left by an earlier stop, just as setBold(false)
        // does for the font.
        item->setBackground(changed ? QBrush(QColor(255, 240, 150)) : QBrush());
    }
    m_filling = false;
}

// watches() returns a copy before the list is emptied; the new items keep expression and tick but
// start without value, bold or highlight.
void WatchPanel::clearValues() {
    setWatches(watches());
}

// Only the list is filtered, so Delete in the entry field still edits its text. Deleting the item
// takes it out of the list and moves the later rows up by one; itemChanged doesn't report this,
// hence the signal. Without a current item the key goes on to the list.
bool WatchPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete && m_list->currentItem()) {
        delete m_list->currentItem();
        emit watchesChanged();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
