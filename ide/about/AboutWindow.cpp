/*
 * Builds a dialog with three tabs, each page a wrapped label; the caller supplies the version
 * text, while the other two pages come from AboutTexts.
 */
#include "about/AboutWindow.h"

#include "about/AboutTexts.h"

#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// The label starts without a parent; addTab gives it to the tab widget, which then owns and
// deletes it.
QLabel* page(const QString& text) {
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setMargin(12);
    return label;
}
} // namespace

AboutWindow::AboutWindow(const QString& versionText, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QString::fromUtf8(AboutTexts::kAboutTitle));
    auto* tabs = new QTabWidget;
    tabs->setAccessibleName(QString::fromUtf8(AboutTexts::kTabsName));
    tabs->addTab(page(versionText), QString::fromUtf8(AboutTexts::kVersionTab));
    tabs->addTab(page(QString::fromUtf8(AboutTexts::kProject)),
                 QString::fromUtf8(AboutTexts::kProjectTab));
    tabs->addTab(page(QString::fromUtf8(AboutTexts::kParticipants)),
                 QString::fromUtf8(AboutTexts::kParticipantsTab));
    // Constructed on the dialog, the layout makes it the parent of the tabs.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    resize(460, 300);
}
