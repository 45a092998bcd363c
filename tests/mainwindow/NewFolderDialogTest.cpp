// The real folder dialog for something new: a name typed that is not there yet is made and
// chosen, where the dialog for an existing folder refuses it.

#include "TempIdeFolder.h"
#include "mainwindow/QtDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Types name into the dialog that is about to open and accepts it as Enter does; a dialog
// still open after that is closed, so that the call returns.
void typeAndAccept(const QString& name, bool* stayedOpen) {
    QTimer::singleShot(0, [name, stayedOpen] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) // not shown yet
            return typeAndAccept(name, stayedOpen);
        auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(edit, nullptr);
        edit->setText(name);
        QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
        QTimer::singleShot(0, [dialog, stayedOpen] {
            // Qt's refusal is a message box of its own over the dialog.
            if (QWidget* box = QApplication::activeModalWidget(); box && box != dialog)
                box->close();
            *stayedOpen = dialog->isVisible();
            dialog->reject();
        });
    });
}

TEST(NewFolderDialogTest, ANewNameIsMadeOnlyWhereSomethingNewIsAskedFor) {
    TempIdeFolder place;
    QtDialogs dialogs;
    bool stayedOpen = false;
    typeAndAccept("Новая задача", &stayedOpen);
    EXPECT_EQ(dialogs.chooseNewFolder(place.path(), "Папка для новой задачи"),
              place.file("Новая задача"));
    EXPECT_TRUE(QFileInfo(place.file("Новая задача")).isDir());

    typeAndAccept("Нет такой", &stayedOpen);
    EXPECT_EQ(dialogs.chooseFolder(place.path(), "Папка задачи"), "");
    EXPECT_TRUE(stayedOpen) << "an existing folder is asked for";
    EXPECT_FALSE(QFileInfo::exists(place.file("Нет такой")));
}

} // namespace
