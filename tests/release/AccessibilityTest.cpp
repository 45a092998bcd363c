#include "WindowFixture.h"
#include "debug/DebugCommands.h"
#include "debug/DebugSession.h"
#include "judge/TestsWindow.h"
#include "mainwindow/QtDialogs.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Roles a pupil acts on, whether or not they take the keyboard focus.
bool isActionable(QAccessible::Role role) {
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::List:
    case QAccessible::Table:
    case QAccessible::Tree:
    case QAccessible::PageTab:
    case QAccessible::PageTabList:
    case QAccessible::MenuItem:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::SpinBox:
    case QAccessible::Link:
        return true;
    default:
        return false;
    }
}

// The entries of lists, grids and combo boxes are spoken by their content, which may
// rightly be empty (a grid cell before a JDK folder is chosen); their container is named.
bool isEntry(QAccessible::Role role) {
    switch (role) {
    case QAccessible::Cell:
    case QAccessible::ListItem:
    case QAccessible::TreeItem:
    case QAccessible::Row:
    case QAccessible::Column:
    case QAccessible::RowHeader:
    case QAccessible::ColumnHeader:
    case QAccessible::Separator:
        return true;
    default:
        return false;
    }
}

// What a screen reader says for a control. On Linux Qt reports a combo box's shown entry as
// its name, which may be the empty entry; the box is named by the label that labels it.
QString spokenName(QAccessibleInterface* node) {
    if (node->role() != QAccessible::ComboBox)
        return node->text(QAccessible::Name).trimmed();
    QString name;
    for (const auto& [label, relation] : node->relations(QAccessible::Label))
        if (label && name.isEmpty())
            name = label->text(QAccessible::Name).trimmed();
    return name;
}

QString describe(QAccessibleInterface* node) {
    QString what = QString::number(int(node->role()), 16);
    if (QObject* object = node->object())
        what = QString::fromLatin1(object->metaObject()->className()) +
               (object->objectName().isEmpty() ? QString() : " " + object->objectName());
    return what;
}

// Every control under node that a screen reader would announce without a name, as a path of
// class names and the names of the controls above it.
void collectNameless(QAccessibleInterface* node, const QString& path, QStringList& nameless,
                     int depth = 0) {
    if (!node || depth > 40)
        return;
    const QString name = spokenName(node);
    const QString here = path + " > " + describe(node) + (name.isEmpty() ? "" : " «" + name + "»");
    const QAccessible::Role role = node->role();
    if (!isEntry(role) && (isActionable(role) || node->state().focusable) && name.isEmpty())
        nameless << here;

    if (isEntry(role))
        return;
    for (int i = 0; i < node->childCount(); ++i)
        collectNameless(node->child(i), here, nameless, depth + 1);
}

QStringList namelessIn(QObject* root) {
    QStringList nameless;
    collectNameless(QAccessible::queryAccessibleInterface(root), QString(), nameless);
    return nameless;
}

// Runs a command that opens a modal window and closes that window again at once, so that a
// window made on first use exists afterwards.
void openAndClose(WindowFixture& f, const char* id) {
    QTimer::singleShot(0, [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    f.trigger(id);
}

TEST(AccessibilityTest, EveryControlOfEveryWindowHasAName) {
    WindowFixture f;
    MainWindow& window = f.start();
    window.show();
    f.trigger("cmd.toggle_io"); // the input/output panel's controls are walked too
    // With no program the step-by-step run's panels are made and shown, and nothing runs.
    f.trigger("cmd.debug_start");
    window.debug().session()->panels()->show();
    for (const char* id :
         {"cmd.settings", "cmd.keywords", "cmd.templates", "cmd.about", "cmd.author"})
        openAndClose(f, id);

    QStringList walked, nameless;
    nameless << namelessIn(&window);
    // Popup menus are windows of their own; those of the menu bar are reached through it.
    for (QMenu* menu : window.findChildren<QMenu*>())
        if (!qobject_cast<QMenu*>(menu->parentWidget()) &&
            !qobject_cast<QMenuBar*>(menu->parentWidget()))
            nameless << namelessIn(menu);
    for (QDialog* dialog : window.findChildren<QDialog*>()) {
        walked << dialog->windowTitle();
        nameless << namelessIn(dialog);
    }
    walked.sort();
    EXPECT_EQ(walked, (QStringList{"Jar+", "Автор", "О проекте Ombrel", "Параметры",
                                   "Список ключевых слов", "Шаблоны проектов"}));
    EXPECT_EQ(nameless, QStringList());
}

TEST(AccessibilityTest, GeneralErrorDialogAndMessageBoxNameTheirControls) {
    QtDialogs dialogs;
    QStringList nameless;
    const auto walkAndClose = [&nameless] {
        QTimer::singleShot(0, [&nameless] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            nameless << namelessIn(box);
            box->buttons().first()->click();
        });
    };
    walkAndClose();
    dialogs.continueAfterError("Файл не найден");
    walkAndClose();
    dialogs.message("Готово");
    EXPECT_EQ(nameless, QStringList());
}

TEST(AccessibilityTest, FileDialogsNameTheirControls) {
    QtDialogs dialogs;
    QStringList nameless;
    const auto walkAndClose = [&nameless] {
        QTimer::singleShot(0, [&nameless] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            nameless << namelessIn(dialog);
            dialog->close();
        });
    };
    walkAndClose();
    dialogs.openFile("Файлы Java (*.java)");
    walkAndClose();
    dialogs.chooseFolder(QDir::tempPath());
    EXPECT_EQ(nameless, QStringList());
}

TEST(AccessibilityTest, ToolbarButtonsAreToldApartByName) {
    WindowFixture f;
    MainWindow& window = f.start();
    QStringList names;
    for (QToolButton* button : window.findChildren<QToolButton*>())
        if (button->defaultAction())
            names << QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name);
    ASSERT_EQ(names.size(), 10) << names.join(" | ").toStdString();
    names.removeDuplicates();
    EXPECT_EQ(names.size(), 10) << "two toolbar buttons sound alike: "
                                << names.join(" | ").toStdString();
}

// The words of a label as a reader of the screen sees them: rich text as plain text, a
// mnemonic's "&" gone, blanks as single spaces.
QString shownWords(const QLabel& label) {
    QString text = label.text();
    if (label.textFormat() == Qt::RichText ||
        (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(text))) {
        QTextDocument document;
        document.setHtml(text);
        text = document.toPlainText();
    } else {
        text.remove(QRegularExpression("&(?!&)"));
    }
    return text.simplified();
}

// A label whose text changes (a summary, a version) is read out only when what a screen
// reader hears is its text: a fixed accessible name would hide the news.
TEST(AccessibilityTest, EveryLabelIsHeardByWhatItShows) {
    WindowFixture f;
    MainWindow& window = f.start();
    window.show();
    f.trigger("cmd.toggle_io");
    for (const char* id :
         {"cmd.settings", "cmd.keywords", "cmd.templates", "cmd.about", "cmd.author"})
        openAndClose(f, id);
    f.trigger("cmd.debug_start"); // with no program the panels "Переменные"… are made, not run
    f.trigger("cmd.run_tests"); // with no program the window "Тесты" is made, not run
    auto* tests = window.findChild<TestsWindow*>();
    ASSERT_NE(tests, nullptr);
    // A run on a folder without tests changes the summary without starting a JVM.
    JudgeJob job;
    job.sourceFile = f.ide.file("Main.java");
    tests->run(job);
    ASSERT_FALSE(tests->summary()->text().isEmpty());

    QStringList unheard;
    int checked = 0;
    for (QLabel* label : window.findChildren<QLabel*>()) {
        const QString shown = shownWords(*label);
        if (shown.isEmpty())
            continue;
        ++checked;
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(label);
        const QString heard =
            (node->text(QAccessible::Name) + ' ' + node->text(QAccessible::Description))
                .simplified();
        if (!heard.contains(shown))
            unheard << "«" + shown + "» is heard as «" + heard + "»";
    }
    EXPECT_GT(checked, 10);
    EXPECT_EQ(unheard, QStringList());
}

} // namespace
