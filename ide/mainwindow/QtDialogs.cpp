#include "QtDialogs.h"

#include "MainWindowTexts.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

bool QtDialogs::continueAfterError(const QString& text) {
    QMessageBox box(QMessageBox::Critical, QString::fromUtf8(MainWindowTexts::kErrorTitle), text,
                    QMessageBox::NoButton, QApplication::activeWindow());
    QPushButton* goOn =
        box.addButton(QString::fromUtf8(MainWindowTexts::kErrorContinue), QMessageBox::AcceptRole);
    box.addButton(QString::fromUtf8(MainWindowTexts::kErrorQuit), QMessageBox::DestructiveRole);
    box.setDefaultButton(goOn);
    box.setEscapeButton(goOn);
    box.exec();
    return box.clickedButton() == goOn;
}
