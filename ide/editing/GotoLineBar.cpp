#include "editing/GotoLineBar.h"

#include "editing/EditingTexts.h"
#include "editor/JavaEditor.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

GotoLineBar::GotoLineBar(JavaEditor& editor, QWidget* parent)
    : QFrame(parent), m_editor(editor), m_range(new QLabel(this)), m_field(new QLineEdit(this)) {
    setFrameShape(QFrame::StyledPanel);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);
    m_field->setAccessibleName(QString::fromUtf8(EditingTexts::kLineNumberField));
    m_field->setObjectName(QString::fromUtf8(EditingTexts::kLineNumberField));
    // A line number and nothing else: a key that would make something else is not taken.
    m_field->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[1-9][0-9]{0,8}")), this));
    m_field->setMaximumWidth(
        m_field->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));
    m_range->setBuddy(m_field);
    row->addWidget(m_range);
    row->addWidget(m_field);
    row->addStretch(1);
    m_field->installEventFilter(this);
}

void GotoLineBar::open() {
    const QString range = QString::fromUtf8(EditingTexts::kLineRange).arg(m_editor.lines());
    m_range->setText(range);
    m_field->setAccessibleDescription(range);
    m_field->clear();
    show();
    m_field->setFocus();
}

void GotoLineBar::go() {
    if (m_field->text().isEmpty())
        return;
    const int line = int(qMin<qlonglong>(m_field->text().toLongLong(), m_editor.lines())) - 1;
    m_editor.SendScintilla(
        QsciScintillaBase::SCI_GOTOPOS,
        m_editor.SendScintilla(QsciScintillaBase::SCI_GETLINEINDENTPOSITION, line));
    m_editor.ensureLineVisible(line);
    close();
}

void GotoLineBar::close() {
    hide();
    m_editor.setFocus();
}

bool GotoLineBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            go();
            return true;
        }
        if (key == Qt::Key_Escape) {
            close();
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}
