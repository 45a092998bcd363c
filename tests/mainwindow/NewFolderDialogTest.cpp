// The real folder dialog for something new: a name typed that is not there yet is made and
// chosen, where the dialog for an existing folder refuses it.

#include "TempIdeFolder.h"
#include "mainwindow/QtDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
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
        // Posted before the accept, which may show Qt's refusal as a message box of its own
        // over the dialog, in an event loop of its own; an accepted dialog is gone by the time
        // this runs, its call having returned.
        QTimer::singleShot(0, [dialog = QPointer<QFileDialog>(dialog), stayedOpen] {
            *stayedOpen = false;
            if (!dialog)
                return;
            if (QWidget* box = QApplication::activeModalWidget(); box && box != dialog)
                box->close();
            *stayedOpen = dialog->isVisible();
            dialog->reject();
        });
        QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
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
