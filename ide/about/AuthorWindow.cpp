/*
 * Shows the participants' text in a read-only editor that fills the dialog.
 */
#include "about/AuthorWindow.h"

#include "about/AboutTexts.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

AuthorWindow::AuthorWindow(QWidget* parent) : QDialog(parent), m_text(new QPlainTextEdit) {
    setWindowTitle(QString::fromUtf8(AboutTexts::kAuthorTitle));
    m_text->setPlainText(QString::fromUtf8(AboutTexts::kParticipants));
    m_text->setReadOnly(true);
    m_text->setAccessibleName(QString::fromUtf8(AboutTexts::kParticipantsName));
    auto* layout = new QVBoxLayout(this);
    // This makes the dialog own m_text, so the pointer from participants() must not outlive the
    // window.
    layout->addWidget(m_text);
    resize(460, 240);
}
