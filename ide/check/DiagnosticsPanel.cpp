/*
 * Fills a list widget with rows and turns a click or activation into a signal carrying the row's
 * index. Each item keeps its index under Qt::UserRole, which the handlers read back, so both fill
 * methods must set it.
 */
#include "check/DiagnosticsPanel.h"

#include "check/DiagnosticTexts.h"

namespace {
// Row indices start at 0, so -1 can't be mistaken for one.
constexpr int kUnavailableRow = -1;
}

DiagnosticsPanel::DiagnosticsPanel(QWidget* parent) : QListWidget(parent) {
    setObjectName(QStringLiteral("diagnosticsPanel"));
    setAccessibleName(QString::fromUtf8(DiagnosticTexts::kPanelName));
    setWordWrap(true);
    setUniformItemSizes(false);
    // Clicks and Enter both arrive as activation of the current row.
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (const int index = item->data(Qt::UserRole).toInt(); index != kUnavailableRow)
            emit rowChosen(index);
    });
    connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        if (const int index = item->data(Qt::UserRole).toInt(); index != kUnavailableRow)
            emit rowChosen(index);
    });
    hide();
}

void DiagnosticsPanel::showRows(const QStringList& rows) {
    clear();
    for (int i = 0; i < rows.size(); ++i) {
        auto* item = new QListWidgetItem(rows[i], this);
        // ErrorCheck appends a finding's row and mark together, so row 2 leads to mark 2.
        item->setData(Qt::UserRole, i);
    }
    setVisible(!rows.isEmpty());
}

void DiagnosticsPanel::showUnavailable(const QString& reason) {
    clear();
    auto* item =
        new QListWidgetItem(QString::fromUtf8(DiagnosticTexts::kUnavailable) + reason, this);
    item->setData(Qt::UserRole, kUnavailableRow);
    show();
}
