#include "QtDialogs.h"

#include "MainWindowTexts.h"

#include <QApplication>
#include <QFileDialog>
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

QString QtDialogs::openFile(const QString& filter) {
    QFileDialog dialog(QApplication::activeWindow(), QString(), QString(), filter);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

QString QtDialogs::saveFile(const QString& filter, const QString& defaultSuffix,
                            const QString& proposedName) {
    QFileDialog dialog(QApplication::activeWindow(), QString(), QString(), filter);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultSuffix);
    if (!proposedName.isEmpty())
        dialog.selectFile(proposedName);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

void QtDialogs::message(const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QString(), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

QString QtDialogs::chooseFolder(const QString& startFolder) {
    QFileDialog dialog(QApplication::activeWindow(), QString(), startFolder);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}
