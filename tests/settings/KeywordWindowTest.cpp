/*
 * Checks the window that edits key_java.ini, the file of completion words, and a keyword list
 * class on its own. Three copies of the words are kept apart: the entries shown, the file, which
 * the save button writes, and the editor's completion words, which the exit button replaces.
 * Opening the window reads the file again. A table of steps drives the real entry box, list and
 * buttons, and further tests remove the file or block its place to see which copy survives.
 */
#include "settings/KeywordWindow.h"
#include "ScriptedDialogs.h"
#include "TempIdeFolder.h"
#include "WindowFixture.h"
#include "app/Environment.h"
#include "commands/CommandMap.h"
#include "editor/JavaEditor.h"
#include "settings/KeywordList.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A keyword window over key_java.ini in a temporary IDE folder, editing a real editor's
// completion words.
struct KeywordFixture {
    // A null array leaves the file out; an empty but non-null one would create an empty file.
    explicit KeywordFixture(const QByteArray& file) {
        if (!file.isNull())
            ide.write("key_java.ini", file);
        env.IdeExePath = ide.exePath();
        env.IdeDir = ide.path() + "/";
        // A word that no test file holds, so a test can tell whether the completion words were
        // replaced.
        editor.setCompletionWords({"old"});
        // The file and the paths in env must be in place before this, because showing the window
        // already reads the list.
        window = std::make_unique<KeywordWindow>(env, editor, commands, messages, &owner);
        window->show();
    }
    void click(const char* caption) const { window->button(caption)->click(); }
    void reopen() const {
        window->hide();
        window->show();
    }

    TempIdeFolder ide;
    Environment env;
    ScriptedDialogs dialogs;
    QWidget owner;
    CommandMap commands{&owner, dialogs};
    JavaEditor editor;
    QPlainTextEdit messages;
    // Last member, so it is destroyed first, while the editor, commands, messages and owner it was
    // given still exist.
    std::unique_ptr<KeywordWindow> window;
};

// One step a pupil takes: type sets the entry box (which searches), select picks a row by
// hand, a caption clicks that button, "reopen" closes and opens the window again.
struct Step {
    // Compared with type, select and reopen first; anything else is taken as a button's caption.
    const char* action;
    const char* text = "";
};

TEST(KeywordWindowTest, ActionsChangeTheListAsExpected) {
    // A selected value of -1 means no selection. In the duplicates case typing int selects row 1,
    // and the two additions go to the end and leave it selected. With an empty entry the saved
    // file ends in two line feeds, since each entry gets its own. After sorting, boolean is placed
    // between abstract and Class, not at the end.
    const struct {
        const char* name;
        QByteArray file;
        std::vector<Step> steps;
        QStringList shown;
        int selected;
        QByteArray fileAfter; // null: unchanged
    } cases[] = {
        {"an empty entry is added and saved as an empty line",
         "class\nint\n",
         {{"type", ""}, {"Добавить"}, {"Сохранить"}},
         {"class", "int", ""},
         -1,
         "class\nint\n\n"},
        {"duplicates are added without complaint",
         "class\nint\n",
         {{"type", "int"}, {"Добавить"}, {"Добавить"}},
         {"class", "int", "int", "int"},
         1,
         {}},
        {"search ignores letter case",
         "class\nint\n",
         {{"type", "CLASS"}},
         {"class", "int"},
         0,
         {}},
        {"search ignores letter case in Cyrillic",
         "Привет\nмир\n",
         {{"type", "МИР"}},
         {"Привет", "мир"},
         1,
         {}},
        {"the beginning of an entry selects nothing",
         "class\nint\n",
         {{"type", "CLASS"}, {"type", "clas"}},
         {"class", "int"},
         -1,
         {}},
        {"delete without a selection changes nothing",
         "class\nint\n",
         {{"type", "zzz"}, {"Удалить"}},
         {"class", "int"},
         -1,
         {}},
        {"delete removes the selected entry",
         "class\nint\nvoid\n",
         {{"select", "1"}, {"Удалить"}, {"Сохранить"}},
         {"class", "void"},
         -1,
         "class\nvoid\n"},
        {"sort ignores letter case, then an addition goes to its place",
         "while\nClass\nabstract\n",
         {{"Сортировка"}, {"type", "boolean"}, {"Добавить"}},
         {"abstract", "boolean", "Class", "while"},
         -1,
         {}},
        {"sorted search halves the list",
         "while\nClass\nabstract\nint\nvoid\n",
         {{"Сортировка"}, {"type", "CLASS"}},
         {"abstract", "Class", "int", "void", "while"},
         1,
         {}},
        {"sorting sorts Cyrillic alphabetically",
         "яблоко\nАрбуз\nбанан\n",
         {{"Сортировка"}},
         {"Арбуз", "банан", "яблоко"},
         -1,
         {}},
        {"unsaved changes are lost on reopening",
         "class\nint\n",
         {{"type", "void"}, {"Добавить"}, {"reopen"}},
         {"class", "int"},
         -1,
         {}},
        {"reopening after sorting shows the file sorted and leaves it unchanged",
         "while\nClass\nabstract\n",
         {{"Сортировка"}, {"reopen"}},
         {"abstract", "Class", "while"},
         -1,
         {}},
        {"save writes the shown order",
         "while\nClass\nabstract\n",
         {{"Сортировка"}, {"Сохранить"}},
         {"abstract", "Class", "while"},
         -1,
         "abstract\nClass\nwhile\n"},
    };
    for (const auto& c : cases) {
        KeywordFixture f(c.file);
        for (const Step& step : c.steps) {
            const QString action = QString::fromUtf8(step.action);
            if (action == "type")
                f.window->entryEdit()->setText(QString::fromUtf8(step.text));
            else if (action == "select")
                f.window->list()->setCurrentRow(QByteArray(step.text).toInt());
            else if (action == "reopen")
                f.reopen();
            else
                f.click(step.action);
        }
        EXPECT_EQ(f.window->shownEntries(), c.shown) << c.name;
        EXPECT_EQ(f.window->selectedRow(), c.selected) << c.name;
        EXPECT_EQ(f.ide.read("key_java.ini"), c.fileAfter.isNull() ? c.file : c.fileAfter)
            << c.name;
        EXPECT_TRUE(f.dialogs.errors.isEmpty()) << c.name;
        EXPECT_TRUE(f.window->isVisible()) << c.name;
    }
}

TEST(KeywordWindowTest, CompletionFollowsTheFileOnlyOnExit) {
    KeywordFixture f("class\nint\n");
    f.window->entryEdit()->setText("void");
    f.click("Добавить");
    f.click("Сохранить");
    f.window->close(); // the title bar's close button
    EXPECT_FALSE(f.window->isVisible());
    // Neither saving nor the title bar's button touches the editor's words, although the file
    // already holds void.
    EXPECT_EQ(f.editor.completionWords(), QStringList{"old"});

    f.window->show();
    EXPECT_EQ(f.window->shownEntries(), QStringList({"class", "int", "void"}));
    f.click("Выход");
    EXPECT_FALSE(f.window->isVisible());
    EXPECT_EQ(f.editor.completionWords(), QStringList({"class", "int", "void"}));
}

TEST(KeywordWindowTest, MissingFileIsReportedOncePerOpeningAndKeepsTheList) {
    KeywordFixture f("class\nint\n");
    QFile::remove(f.ide.file("key_java.ini"));
    f.reopen();
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(f.window.get(), &activate); // e.g. after the error dialog closed
    ASSERT_EQ(f.dialogs.errors.size(), 1);
    EXPECT_TRUE(f.dialogs.errors[0].contains("key_java.ini"));
    EXPECT_EQ(f.window->shownEntries(), QStringList({"class", "int"}));

    f.reopen();
    EXPECT_EQ(f.dialogs.errors.size(), 2);

    // "Выход" without the file keeps the completion words and the window.
    f.click("Выход");
    // The exit button needs the file as well, hence a third error; after that failure neither the
    // words nor the window change.
    EXPECT_EQ(f.dialogs.errors.size(), 3);
    EXPECT_EQ(f.editor.completionWords(), QStringList{"old"});
    EXPECT_TRUE(f.window->isVisible());
}

TEST(KeywordWindowTest, FirstOpeningWithoutFileShowsAnEmptyList) {
    KeywordFixture f(QByteArray{});
    // The fixture's constructor has already shown the window, which raised the error; there is no
    // earlier list to keep.
    EXPECT_EQ(f.dialogs.errors.size(), 1);
    EXPECT_TRUE(f.window->shownEntries().isEmpty());
}

TEST(KeywordWindowTest, FailedSaveIsToldInTheMessagePaneAndTheEntriesServeCompletion) {
    KeywordFixture f("class\n");
    f.window->entryEdit()->setText("int");
    f.click("Добавить");
    QFile::remove(f.ide.file("key_java.ini"));
    f.ide.makeDir("key_java.ini"); // a folder in the file's place cannot be replaced
    f.click("Сохранить");
    EXPECT_TRUE(f.dialogs.errors.isEmpty());
    const QString told = f.messages.toPlainText();
    // The failure goes to the pane, not to an error dialog. The text after the last colon is not
    // compared, apart from its final full stop.
    EXPECT_TRUE(told.startsWith("Список ключевых слов не сохранён: Не удалось записать файл \"" +
                                f.ide.file("key_java.ini") + "\": "))
        << told.toStdString();
    EXPECT_TRUE(told.endsWith('.')) << told.toStdString();
    // A later activation keeps the pupil's entries, and on exit the editor completes with them.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(f.window.get(), &activate);
    EXPECT_EQ(f.window->shownEntries(), QStringList({"class", "int"}));
    EXPECT_TRUE(f.window->isVisible());
    // Unlike an exit with the file merely missing, this one after a failed save reports no error
    // and takes the words from the window, since a folder holds the file's place.
    f.click("Выход");
    EXPECT_TRUE(f.dialogs.errors.isEmpty());
    EXPECT_EQ(f.editor.completionWords(), QStringList({"class", "int"}));
}

TEST(KeywordWindowTest, ShowsItsFixedLayout) {
    KeywordFixture f("class\n");
    EXPECT_EQ(f.window->windowTitle(), "Список ключевых слов");
    EXPECT_EQ(f.window->minimumSize(), f.window->maximumSize()); // fixed size
    EXPECT_EQ(f.window->font().family(), "Tahoma");
    EXPECT_EQ(f.window->font().pixelSize(), 15);
    QStringList captions;
    // findChildren gives the buttons in the order they were added to the window, so the comparison
    // also pins that order.
    for (QPushButton* b : f.window->findChildren<QPushButton*>())
        captions << b->text();
    EXPECT_EQ(captions,
              QStringList({"Добавить", "Поиск", "Удалить", "Сортировка", "Сохранить", "Выход"}));
    EXPECT_FALSE(f.window->windowFlags() &
                 (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
}

TEST(KeywordCommandTest, MainWindowOpensTheKeywordWindowAndExitReloadsCompletion) {
    WindowFixture f;
    f.ide.write("key_java.ini", "public\n");
    f.start();
    // Rewritten after the start, so static can come only from a new reading of the file, both for
    // the window's list and for the completion words.
    f.ide.write("key_java.ini", "public\nstatic\n");
    QStringList shown;
    // Must be queued before the trigger: the command stays in the modal window's event loop, and
    // the timer fires inside it. Clicking the exit button ends that loop and lets the trigger
    // return.
    QTimer::singleShot(0, [&] {
        auto* keywords = qobject_cast<KeywordWindow*>(QApplication::activeModalWidget());
        if (!keywords)
            return;
        shown = keywords->shownEntries();
        keywords->button("Выход")->click();
    });
    f.trigger("cmd.keywords");
    EXPECT_EQ(shown, QStringList({"public", "static"}));
    EXPECT_EQ(f.window->editor()->completionWords(), QStringList({"public", "static"}));
}

TEST(KeywordListTest, SortedModeLastsAndPlacesReloadedEntries) {
    KeywordList list;
    list.setEntries({"b", "a"});
    EXPECT_FALSE(list.isSorted());
    EXPECT_EQ(list.find("B"), 0);
    list.sort();
    // Sorting is a lasting mode: the new entries come out as a, C, d, with letter case ignored.
    list.setEntries({"d", "C", "a"});
    EXPECT_EQ(list.entries(), QStringList({"a", "C", "d"}));
    // add returns the entry's position. b goes to 1, giving a, b, C, d; e then goes to the end at
    // 4, which leaves C at 2 for find("c").
    EXPECT_EQ(list.add("b"), 1);
    EXPECT_EQ(list.add("e"), 4);
    EXPECT_EQ(list.find("c"), 2);
    // A miss gives -1 both between two entries (cc lies between C and d) and past the last one
    // (z).
    EXPECT_EQ(list.find("cc"), -1);
    EXPECT_EQ(list.find("z"), -1);
}

} // namespace
