/*
 * Shows a program's output and takes what the pupil types for it. Output and typed lines both go
 * through append(), which counts characters in m_shown and adds nothing more once m_cut is set.
 * Typed lines leave as UTF-8 bytes by signal; reset() reopens the panel for another run.
 */
#include "debug/ConsolePanel.h"

#include "debug/DebugTexts.h"
#include "debug/PanelTitle.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

ConsolePanel::ConsolePanel(QWidget* parent) : QWidget(parent) {
    setAccessibleName(QString::fromUtf8(DebugTexts::kConsole));
    m_output = new QPlainTextEdit(this);
    m_output->setObjectName("debug.console");
    m_output->setReadOnly(true);
    m_output->setAccessibleName(QString::fromUtf8(DebugTexts::kConsole));
    m_input = new QLineEdit(this);
    m_input->setObjectName("debug.input");
    m_input->setAccessibleName(QString::fromUtf8(DebugTexts::kInputName));
    m_input->setPlaceholderText(QString::fromUtf8(DebugTexts::kInputHint));
    m_end = new QPushButton(QString::fromUtf8(DebugTexts::kEndOfInput), this);
    m_end->setObjectName("debug.end_of_input");
    auto* row = new QHBoxLayout;
    row->addWidget(m_input, 1);
    row->addWidget(m_end);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(Titled(DebugTexts::kConsole, m_output, this), 1);
    layout->addLayout(row);
    connect(m_input, &QLineEdit::returnPressed, this, [this] {
        const QString line = m_input->text();
        m_input->clear();
        // What is typed shows in the console too, as in a terminal.
        append(line + '\n');
        // The line end goes along, so an empty line still sends one byte. A cut console shows
        // nothing new, but the line is still sent.
        emit lineEntered((line + '\n').toUtf8());
    });
    connect(m_end, &QPushButton::clicked, this, [this] {
        closeInput();
        emit inputEnded();
    });
}

void ConsolePanel::append(const QString& text) {
    if (m_cut)
        return;
    QString piece = text;
    // With a limit of 10 and 8 shown, a piece of 5 keeps 2 characters. A piece that exactly fills
    // the limit is not cut; the next non-empty one is.
    if (m_shown + piece.size() > m_limit) {
        piece.truncate(m_limit - m_shown);
        m_cut = true;
    }
    m_shown += piece.size();
    QScrollBar* bar = m_output->verticalScrollBar();
    // insertPlainText() writes at the cursor and replaces a selection, so the pupil's click must
    // not decide where output lands.
    m_output->moveCursor(QTextCursor::End);
    m_output->insertPlainText(piece);
    if (m_cut)
        m_output->appendPlainText(QString::fromUtf8(DebugTexts::kOutputCut));
    bar->setValue(bar->maximum());
}

void ConsolePanel::reset() {
    m_output->clear();
    m_shown = 0;
    m_cut = false;
    m_input->setEnabled(true);
    m_end->setEnabled(true);
}

void ConsolePanel::closeInput() {
    m_input->setEnabled(false);
    m_end->setEnabled(false);
}
