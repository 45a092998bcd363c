/*
 * Shows the program's modal questions, messages and file or folder pickers, and turns the user's
 * choice into a plain result for the caller. Each method first calls QtTranslation::Load(), then
 * builds its dialog on the stack with the active window as parent, blocks in exec() and reads the
 * answer before the dialog is destroyed. File and folder pickers share the helpers above the
 * methods and report cancelling as an empty string. Message boxes compare the clicked button with
 * the pointers that addButton returned, so the result depends neither on captions nor on the order
 * in which the platform lays the buttons out.
 */
#include "mainwindow/QtDialogs.h"

#include "app/QtTranslation.h"

#include "mainwindow/MainWindowTexts.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace {
// Qt's file dialog leaves its two combo boxes without the label a screen reader names them by
// on Linux; its own labels beside them ("Look in", "Files of type", translated) are tied to them.
void nameFileDialogControls(QFileDialog& dialog) {
    // These are the object names inside Qt's own widget dialog, so callers set DontUseNativeDialog
    // first; a native dialog may have no such children to find. A pair with either half absent is
    // skipped.
    const struct {
        const char* label;
        const char* combo;
    } pairs[] = {{"lookInLabel", "lookInCombo"}, {"fileTypeLabel", "fileTypeCombo"}};
    for (const auto& pair : pairs) {
        auto* label = dialog.findChild<QLabel*>(pair.label);
        auto* combo = dialog.findChild<QComboBox*>(pair.combo);
        if (!label || !combo)
            continue;
        label->setBuddy(combo);
        // The popup list gets the name as well as the combo box. The mnemonic sign and the colon
        // are stripped, so "Files of &type:" becomes "Files of type". The text is copied once, and
        // later changes to the label do not reach it.
        combo->view()->setAccessibleName(label->text().remove('&').remove(':').trimmed());
    }
}

// A folder dialog that takes a name not yet there: Qt's own refuses it ("Directory not
// found"), so the folder is made just before the dialog checks.
class NewFolderDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

protected:
    // Runs when the user confirms, even though folderFrom sees only a QFileDialog, because accept
    // is virtual.
    void accept() override {
        const QString chosen = selectedFiles().value(0);
        // mkpath also makes missing parent folders. Its result is not needed here: if it fails,
        // the base accept finds no folder and refuses the name as usual. An existing path is left
        // untouched.
        if (!chosen.isEmpty() && !QFileInfo::exists(chosen))
            QDir().mkpath(chosen);
        QFileDialog::accept();
    }
};

// A folder chosen in the dialog as Qt's own folder dialog asks it; '' when cancelled.
QString folderFrom(QFileDialog& dialog) {
    // Must come before nameFileDialogControls, which searches the widgets of Qt's own dialog.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    nameFileDialogControls(dialog);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setFileMode(QFileDialog::Directory);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}
} // namespace

bool QtDialogs::continueAfterError(const QString& text) {
    QtTranslation::Load();
    QMessageBox box(QMessageBox::Critical, QString::fromUtf8(MainWindowTexts::kErrorTitle), text,
                    QMessageBox::NoButton, QApplication::activeWindow());
    QPushButton* goOn =
        box.addButton(QString::fromUtf8(MainWindowTexts::kErrorContinue), QMessageBox::AcceptRole);
    box.addButton(QString::fromUtf8(MainWindowTexts::kErrorQuit), QMessageBox::DestructiveRole);
    box.setDefaultButton(goOn);
    // Escape or closing the box counts as continuing, so only a press of the quit button returns
    // false.
    box.setEscapeButton(goOn);
    box.exec();
    return box.clickedButton() == goOn;
}

QString QtDialogs::openFile(const QString& filter) {
    QtTranslation::Load();
    QFileDialog dialog(QApplication::activeWindow(), QString(), QString(), filter);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    nameFileDialogControls(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

QString QtDialogs::saveFile(const QString& filter, const QString& defaultSuffix,
                            const QString& proposedName) {
    QtTranslation::Load();
    QFileDialog dialog(QApplication::activeWindow(), QString(), QString(), filter);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    nameFileDialogControls(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The suffix is added only to a name typed without one: with "html", "page" becomes
    // "page.html".
    dialog.setDefaultSuffix(defaultSuffix);
    if (!proposedName.isEmpty())
        dialog.selectFile(proposedName);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

QString QtDialogs::chooseFile(const QString& filter, const QString& folder) {
    QtTranslation::Load();
    QFileDialog dialog(QApplication::activeWindow(), QString(), folder, filter);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    nameFileDialogControls(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

QString QtDialogs::chooseFolder(const QString& folder, const QString& title) {
    QtTranslation::Load();
    QFileDialog dialog(QApplication::activeWindow(), title, folder);
    return folderFrom(dialog);
}

// Differs from chooseFolder only in the dialog class: a typed name that does not exist yet is
// created on confirming, so the folder is already on disk when its path is returned.
QString QtDialogs::chooseNewFolder(const QString& folder, const QString& title) {
    QtTranslation::Load();
    NewFolderDialog dialog(QApplication::activeWindow(), title, folder);
    return folderFrom(dialog);
}

std::optional<QString> QtDialogs::askText(const QString& text, const QString& value) {
    QtTranslation::Load();
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setLabelText(text);
    dialog.setTextValue(value);
    dialog.setInputMode(QInputDialog::TextInput);
    // Cancelling gives nullopt, while confirming a blank field gives an empty string, so callers
    // can tell the two apart.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

void QtDialogs::message(const QString& text) {
    QtTranslation::Load();
    QMessageBox box(QMessageBox::NoIcon, QString(), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

bool QtDialogs::ask(const QString& text, const QString& yes, const QString& no) {
    QtTranslation::Load();
    QMessageBox box(QMessageBox::Question, QString(), text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    QPushButton* yesButton = box.addButton(yes, QMessageBox::AcceptRole);
    QPushButton* noButton = box.addButton(no, QMessageBox::RejectRole);
    // Enter and Escape both land on the "no" button, so a true result needs a deliberate choice of
    // the other one.
    box.setDefaultButton(noButton);
    box.setEscapeButton(noButton);
    box.exec();
    return box.clickedButton() == yesButton;
}

// Returns the index of the chosen answer in the caller's list. The list must hold at least one
// answer, and its last entry should be the harmless one, because it serves as both default and
// escape button.
int QtDialogs::ask(const QString& text, const QStringList& answers) {
    QtTranslation::Load();
    QMessageBox box(QMessageBox::Question, QString::fromUtf8(MainWindowTexts::kApplicationTitle),
                    text, QMessageBox::NoButton, QApplication::activeWindow());
    QList<QPushButton*> buttons;
    // The size is read before the new button is appended. With three answers it is 0, 1 and 2 in
    // turn, so only the third satisfies size + 1 == 3 and gets the reject role.
    for (const QString& answer : answers)
        buttons << box.addButton(answer, buttons.size() + 1 == answers.size()
                                             ? QMessageBox::RejectRole
                                             : QMessageBox::AcceptRole);
    box.setDefaultButton(buttons.last());
    box.setEscapeButton(buttons.last());
    box.exec();
    const int chosen = buttons.indexOf(qobject_cast<QPushButton*>(box.clickedButton()));
    // If no listed button was clicked, indexOf gives -1 and the last answer is reported, for
    // example 2 out of three, the same as for Escape.
    return chosen < 0 ? answers.size() - 1 : chosen;
}

UnsavedAnswer QtDialogs::askToSaveChanges(const QString& question) {
    QtTranslation::Load();
    QMessageBox box(QMessageBox::Question, QString::fromUtf8(MainWindowTexts::kApplicationTitle),
                    question, QMessageBox::NoButton, QApplication::activeWindow());
    QPushButton* save =
        box.addButton(QString::fromUtf8(MainWindowTexts::kSave), QMessageBox::AcceptRole);
    QPushButton* discard =
        box.addButton(QString::fromUtf8(MainWindowTexts::kDontSave), QMessageBox::DestructiveRole);
    QPushButton* cancel =
        box.addButton(QString::fromUtf8(MainWindowTexts::kCancel), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    // Closing the box means Cancel, never Discard, so unsaved text is given up only by pressing
    // its own button.
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == save)
        return UnsavedAnswer::Save;
    if (box.clickedButton() == discard)
        return UnsavedAnswer::Discard;
    return UnsavedAnswer::Cancel;
}

bool QtDialogs::askToRestore(const QString& question) {
    QtTranslation::Load();
    QMessageBox box(QMessageBox::Question, QString::fromUtf8(MainWindowTexts::kApplicationTitle),
                    question, QMessageBox::NoButton, QApplication::activeWindow());
    QPushButton* restore =
        box.addButton(QString::fromUtf8(MainWindowTexts::kRestore), QMessageBox::AcceptRole);
    box.addButton(QString::fromUtf8(MainWindowTexts::kDelete), QMessageBox::DestructiveRole);
    // Restoring loses nothing, so it is what Enter does; without an escape button the box
    // cannot be closed unanswered.
    box.setDefaultButton(restore);
    box.exec();
    // False stands for the delete button, since the box offers no other way to decline.
    return box.clickedButton() == restore;
}
