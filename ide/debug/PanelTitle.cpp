/*
 * Stacks a label over body in a new box without margins; the layout makes body a child of that
 * box.
 */
#include "debug/PanelTitle.h"

#include <QLabel>
#include <QVBoxLayout>

QWidget* Titled(const char* utf8Title, QWidget* body, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(QString::fromUtf8(utf8Title), box);
    label->setBuddy(body);
    layout->addWidget(label);
    layout->addWidget(body);
    return box;
}
