/*
 * Keeps two status bar labels in step with the editor: its signals for caret moves and loading
 * redraw the position, and its modified signal sets or empties the other label. The object and
 * both labels are children of the bar, which deletes them.
 */
#include "editing/PositionStatus.h"

#include "editing/EditingTexts.h"
#include "editor/JavaEditor.h"

#include <QLabel>
#include <QStatusBar>

PositionStatus::PositionStatus(QStatusBar& bar, JavaEditor& editor)
    : QObject(&bar), m_editor(editor), m_position(new QLabel(&bar)), m_modified(new QLabel(&bar)) {
    m_position->setObjectName(QStringLiteral("positionLabel"));
    m_modified->setObjectName(QStringLiteral("modifiedLabel"));
    bar.addWidget(m_position);
    bar.addWidget(m_modified);
    connect(&editor, &QsciScintilla::cursorPositionChanged, this, &PositionStatus::showPosition);
    connect(&editor, &JavaEditor::bytesLoaded, this, &PositionStatus::showPosition);
    connect(&editor, &JavaEditor::textModifiedChanged, this, [this](bool modified) {
        m_modified->setText(modified ? QString::fromUtf8(EditingTexts::kModified) : QString());
    });
    // The signals tell only of later changes, so the state at construction is shown by hand, here
    // and in the call below.
    m_modified->setText(editor.isTextModified() ? QString::fromUtf8(EditingTexts::kModified)
                                                : QString());
    showPosition();
}

void PositionStatus::showPosition() {
    const long caret = m_editor.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    const long line = m_editor.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, caret);
    // Columns count characters, as the pupil sees them, and the blanks beyond a line's end
    // where the caret may stand.
    const long column =
        m_editor.SendScintilla(QsciScintillaBase::SCI_GETCOLUMN, caret) +
        m_editor.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONNCARETVIRTUALSPACE, 0);
    // Scintilla counts lines and columns from 0, the label from 1: a caret three blanks past the
    // end of a ten-letter line shows column 14.
    m_position->setText(QString::fromUtf8(EditingTexts::kPosition).arg(line + 1).arg(column + 1));
}
