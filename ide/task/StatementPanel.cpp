/*
 * Shows a task's title above its statement and makes room for both in a splitter. showTask fills
 * the two parts from a TaskFolder that has already been read, and touches neither visibility nor
 * width; reveal does that separately.
 */
#include "task/StatementPanel.h"

#include "task/StatementView.h"
#include "task/TaskFolder.h"
#include "task/TaskTexts.h"

#include <QLabel>
#include <QSplitter>
#include <QVBoxLayout>

StatementPanel::StatementPanel(QWidget* parent)
    : QWidget(parent), m_title(new QLabel), m_view(new StatementView) {
    setAccessibleName(QString::fromUtf8(TaskTexts::kPanelName));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 0, 0);
    layout->setSpacing(4);
    QFont bold = m_title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    m_title->setFont(bold);
    m_title->setWordWrap(true);
    // The title can come from the task's settings file, so markup in it is shown as typed.
    m_title->setTextFormat(Qt::PlainText);
    m_view->setAccessibleName(QString::fromUtf8(TaskTexts::kPanelName));
    layout->addWidget(m_title);
    layout->addWidget(m_view, 1);
}

void StatementPanel::showTask(const TaskFolder& task) {
    m_title->setText(task.title());
    if (task.statementKind == StatementKind::None)
        m_view->showNothing(QString::fromUtf8(TaskTexts::kNoStatement));
    else
        m_view->showStatement(task.folder, task.statementPath,
                              task.statementKind == StatementKind::Html);
}

void StatementPanel::reveal() {
    show();
    auto* splitter = qobject_cast<QSplitter*>(parentWidget());
    if (!splitter)
        return;
    const int index = splitter->indexOf(this);
    QList<int> sizes = splitter->sizes();
    // A panel that already has some width keeps it, so a size set by the user survives.
    if (index < 0 || sizes.value(index) > 0)
        return;
    int total = 0;
    for (int size : sizes)
        total += size;
    // The statement takes two fifths, taken from the widget before it (the editor).
    const int width = total * 2 / 5;
    sizes[index] = width;
    if (index > 0)
        sizes[index - 1] = qMax(0, sizes[index - 1] - width);
    // With sizes 1000 and 0 the panel gets 400 and the editor keeps 600; the total stays the same.
    splitter->setSizes(sizes);
}
