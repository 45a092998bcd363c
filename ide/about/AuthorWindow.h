#pragma once

#include <QDialog>

class QPlainTextEdit;

// "Автор": the participants of the project, read-only.
class AuthorWindow : public QDialog {
    Q_OBJECT
public:
    explicit AuthorWindow(QWidget* parent = nullptr);
    QPlainTextEdit* participants() const { return m_text; }

private:
    QPlainTextEdit* m_text;
};
