#pragma once

#include <QTextBrowser>

// Shows a task's statement, Markdown or HTML, from a folder that came from outside. Nothing in
// it runs and nothing is fetched: the only resources it loads are files inside the task
// folder (its pictures, a style sheet); a remote address, a file outside the folder or any
// other scheme is refused, and links are not followed.
class StatementView : public QTextBrowser {
    Q_OBJECT
public:
    explicit StatementView(QWidget* parent = nullptr);

    // Shows the statement file of a task in folder; html false reads it as Markdown.
    void showStatement(const QString& folder, const QString& path, bool html);
    void showNothing(const QString& message);

    QVariant loadResource(int type, const QUrl& name) override;

    // The HTML as the view gets it: scripts and other active parts taken out, so their text
    // never shows either.
    static QString Defused(const QString& html);

private:
    QString m_folder;
};
