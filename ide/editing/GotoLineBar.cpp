/*
 * Moves the caret of the Java editor to the line whose number is typed in. open() writes the
 * current number of lines into the label, the description and the placeholder, then gives the
 * field the keyboard. The event filter turns Enter into go() and Escape into close(). go() either
 * jumps and closes the bar, or calls refuse() and leaves it open for another number.
 */
#include "editing/GotoLineBar.h"

#include "editing/EditingTexts.h"
#include "editor/JavaEditor.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

GotoLineBar::GotoLineBar(JavaEditor& editor, QWidget* parent)
    : QFrame(parent), m_editor(editor), m_range(new QLabel(this)), m_field(new QLineEdit(this)),
      m_refusal(new QLabel(this)) {
    setFrameShape(QFrame::StyledPanel);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);
    m_field->setAccessibleName(QString::fromUtf8(EditingTexts::kLineNumberField));
    m_field->setObjectName(QString::fromUtf8(EditingTexts::kLineNumberField));
    // Digits and nothing else: a key that would make something else is not taken, and the bar
    // says so rather than leave the pupil wondering where the "-" went. A 0 is taken, so that
    // Enter can say why it goes nowhere.
    m_field->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), this));
    connect(m_field, &QLineEdit::inputRejected, this, &GotoLineBar::refuse);
    m_field->setMaximumWidth(
        m_field->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));
    m_range->setBuddy(m_field);
    row->addWidget(m_range);
    row->addWidget(m_field);
    row->addWidget(m_refusal);
    row->addStretch(1);
    m_refusal->hide();
    // The filter gets Enter and Escape before the line edit does; returning true there keeps them
    // from it.
    m_field->installEventFilter(this);
}

void GotoLineBar::open() {
    // Counted at each opening, since the text may have grown or shrunk since the last one.
    const QString range = QString::fromUtf8(EditingTexts::kLineRange).arg(m_editor.lines());
    m_range->setText(range);
    m_field->setAccessibleDescription(range);
    m_field->setPlaceholderText(
        QString::fromUtf8(EditingTexts::kLineRangeHint).arg(m_editor.lines()));
    m_field->clear();
    m_refusal->hide();
    show();
    m_field->setFocus();
}

void GotoLineBar::refuse() {
    const QString why = QString::fromUtf8(EditingTexts::kLineRefused).arg(m_editor.lines());
    m_refusal->setText(why);
    m_refusal->show();
    m_field->setAccessibleDescription(why);
}

void GotoLineBar::go() {
    const qlonglong number = m_field->text().toLongLong();
    if (number < 1) { // empty, or zeros only
        refuse();
        m_field->selectAll();
        return;
    }
    // In a text of 40 lines, 900 is cut to 40 and becomes 39, as Scintilla counts lines from 0.
    const int line = int(qMin<qlonglong>(number, m_editor.lines())) - 1;
    // The caret lands after the line's indentation, not in column 0.
    m_editor.SendScintilla(
        QsciScintillaBase::SCI_GOTOPOS,
        m_editor.SendScintilla(QsciScintillaBase::SCI_GETLINEINDENTPOSITION, line));
    // Unfolds the line if it lies in a folded block.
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
