#pragma once

#include <QDialog>

// "О проекте Ombrel": the version, a short description and the participants, on three tabs.
class AboutWindow : public QDialog {
    Q_OBJECT
public:
    AboutWindow(const QString& versionText, QWidget* parent = nullptr);
};
