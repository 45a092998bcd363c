#pragma once

#include <QListWidget>

// The error list below the editor: one row per finding, "Строка N: ..." in Russian. A click
// or Enter on a row asks to go to its place. Shown only while it has rows.
class DiagnosticsPanel : public QListWidget {
    Q_OBJECT
public:
    explicit DiagnosticsPanel(QWidget* parent = nullptr);

    // Rows and the marks they belong to, by index; no rows hides the panel.
    void showRows(const QStringList& rows);
    // One row saying why there is no check; it leads nowhere.
    void showUnavailable(const QString& reason);

signals:
    void rowChosen(int index);
};
