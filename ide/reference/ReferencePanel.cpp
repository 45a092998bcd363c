#include "reference/ReferencePanel.h"

#include "reference/ReferenceTexts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A view that loads nothing: no picture, style sheet or page, wherever its address points.
class OfflineView : public QTextBrowser {
public:
    QVariant loadResource(int type, const QUrl&) override {
        if (type == QTextDocument::ImageResource) {
            QImage nothing(1, 1, QImage::Format_ARGB32_Premultiplied);
            nothing.fill(Qt::transparent);
            return nothing; // a null value would let the document read the address itself
        }
        return QByteArray();
    }
};

} // namespace

ReferencePanel::ReferencePanel(QWidget* parent)
    : QWidget(parent), m_view(new OfflineView), m_close(new QToolButton) {
    const QString title = QString::fromUtf8(ReferenceTexts::kPanelTitle);
    setObjectName(QStringLiteral("referencePanel"));
    setAccessibleName(title);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 0, 0);
    layout->setSpacing(4);
    auto* head = new QHBoxLayout;
    auto* label = new QLabel(title);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    head->addWidget(label, 1);
    m_close->setText(QString::fromUtf8(ReferenceTexts::kCloseMark));
    m_close->setAutoRaise(true);
    m_close->setToolTip(QString::fromUtf8(ReferenceTexts::kClose));
    m_close->setAccessibleName(QString::fromUtf8(ReferenceTexts::kClose));
    head->addWidget(m_close);
    layout->addLayout(head);
    m_view->setOpenLinks(false);
    m_view->setOpenExternalLinks(false);
    m_view->setAccessibleName(title);
    m_view->setHtml(QStringLiteral("<p>%1</p>").arg(QString::fromUtf8(ReferenceTexts::kWelcome)));
    layout->addWidget(m_view, 1);
    connect(m_close, &QToolButton::clicked, this, &QWidget::hide);
}

void ReferencePanel::showPage(const QString& html) {
    m_view->setHtml(html);
}

void ReferencePanel::reveal() {
    show();
    auto* splitter = qobject_cast<QSplitter*>(parentWidget());
    if (!splitter)
        return;
    const int index = splitter->indexOf(this);
    QList<int> sizes = splitter->sizes();
    int total = 0;
    for (int size : sizes)
        total += size;
    // A panel just added gets no more than its own small hint: too narrow for a page.
    if (index < 0 || sizes.value(index) >= total / 4)
        return;
    // A third of the width, taken from the widget before it (the editor or the statement).
    const int width = total / 3;
    if (index > 0)
        sizes[index - 1] = qMax(0, sizes[index - 1] - (width - sizes[index]));
    sizes[index] = width;
    splitter->setSizes(sizes);
}
