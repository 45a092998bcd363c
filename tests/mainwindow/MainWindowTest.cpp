/*
 * Checks the main window as a whole: menus, toolbar, shortcuts, panels, editor commands, the error
 * dialog and start-up. Menus are turned into text by a recursive dump and compared with the
 * literals below, so a new, moved or renamed entry has to be changed there too. Most tests use a
 * fixture that starts the window with no file, while the start-up tests prepare their files first
 * and start it themselves. Where a menu, dialog or event loop would block, a timer is set
 * beforehand to look at what opened and close it, or to end the loop.
 */
#include "WindowFixture.h"
#include "app/CommandError.h"
#include "editor/JavaEditor.h"
#include "io/IoPanel.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <Qsci/qscicommandset.h>
#include <gtest/gtest.h>

namespace {

// One line per menu entry: indentation for depth, the caption, the command id after "=",
// and marks for check items ([x] checked, [ ] unchecked) and bold default items (*).
void dumpMenu(const QMenu* menu, int depth, QStringList& out) {
    // Walks the entries in menu order, going down into submenus, and appends to `out`, so one list
    // can collect several menus.
    for (QAction* action : menu->actions()) {
        QString line = QString(depth * 2, ' ');
        if (action->isSeparator()) {
            out << line + "-";
            continue;
        }
        line += action->text();
        // A submenu gives its caption without an id, then its entries one level deeper. One
        // without entries still gives its caption, as "Недавние файлы" does.
        if (action->menu()) {
            out << line;
            dumpMenu(action->menu(), depth + 1, out);
            continue;
        }
        QString id = action->objectName();
        // Context menu entries have no object name of their own and carry the id of their command
        // in a property.
        if (id.isEmpty())
            id = action->property("commandId").toString();
        line += " = " + id;
        // A checked, bold entry at depth 1 comes out as "  Окно вывода = cmd.toggle_messages [x]
        // *".
        if (action->isCheckable())
            line += action->isChecked() ? " [x]" : " [ ]";
        if (action->font().bold())
            line += " *";
        out << line;
    }
}

QStringList lines(const char* text) {
    // Skipping empty parts drops the piece after the literal's last line break, which would
    // otherwise count as one more entry.
    return QString::fromUtf8(text).split('\n', Qt::SkipEmptyParts);
}

// Compared character by character, including spaces at the end of a caption: two spaces before "="
// mean that the caption itself ends in one.
const char* const kMainMenu = R"(Файл
  Создать
    Шаблон (Сумма двух целых чисел) = cmd.new_sum
    Шаблон консольного приложения = cmd.new_console
    Шаблон оконного приложения = cmd.new_window
    Шаблон приложения FX = cmd.new_fx
    Шаблон приложения input/output = cmd.new_io
    Шаблон приложения Applet = cmd.new_applet
    Шаблоны проектов = cmd.templates
  Шаблоны проектов = cmd.templates
  Открыть = cmd.open
  Сохранить = cmd.save
  Сохранить как = cmd.save_as
  Закрыть = cmd.close
  Недавние файлы
Правка
  Отменить = cmd.undo
  Вернуть = cmd.redo
  Вырезать = cmd.cut
  Копировать = cmd.copy
  Вставить = cmd.paste
  Удалить = cmd.delete
  Выделить все = cmd.select_all
  -
  Найти… = cmd.find
  Найти далее = cmd.find_next
  Найти ранее = cmd.find_previous
  Заменить… = cmd.replace
  Перейти к строке… = cmd.goto_line
  Закомментировать или раскомментировать = cmd.toggle_comment
  Форматировать текст = cmd.format
  Переименовать… = cmd.rename
  Подсказать имя = cmd.complete_names
  Параметры метода = cmd.parameter_hints
Вставить
  (/* ... */) Многострочный комментарий = cmd.insert_snippet
  import java.util.Scanner; = cmd.insert_snippet
  import java.util.ArrayList; = cmd.insert_snippet
  -
  class{} = cmd.insert_snippet
  -
  main() = cmd.insert_snippet
  -
  Scanner s = new Scanner(System.in); = cmd.insert_snippet
  System.out.println(" = cmd.insert_snippet
  -
  if = cmd.insert_snippet
  if/else = cmd.insert_snippet
  if/elseif = cmd.insert_snippet
  switch/case = cmd.insert_snippet
  -
  for = cmd.insert_snippet
  while = cmd.insert_snippet
  do...while = cmd.insert_snippet
  -
  int[] nums2 = new int[5]; = cmd.insert_snippet
  int[] nums = new int[] { 1, 2, 3, 5 }; = cmd.insert_snippet
  int[][][] nums3 = new int[2][3][4]; = cmd.insert_snippet
  -
  ArrayList<String> people = new ArrayList... = cmd.insert_snippet
  -
  StringBuffer strBuffer = new StringBuffer... = cmd.insert_snippet
Вид
  Окно вывода = cmd.toggle_messages [x] *
  Input Output = cmd.toggle_io [ ]
  Условие задачи = cmd.toggle_statement [ ]
  Закрывать скобки и кавычки = cmd.toggle_autoclose [ ]
  Подсказывать имена при наборе = cmd.toggle_name_hints [ ]
Cкрипт
  Компилировать с помощью скриптового файла = cmd.script_compile_run
Запуск
  Запуск java - class - а (sh - скриптом)  = cmd.script_run
  Запуск jar файла = cmd.run_jar
  Запуск java Applet-а (только для java8) = cmd.run_applet
Сборка
  Собрать jar файл = cmd.build_jar
  Добавить в jar архив = cmd.jar_extra_files
  -
  Создать Манифест = cmd.create_manifest
  Cоздать файл настроек (init.ini) для запуска = cmd.write_launcher_settings
  Скопировать файл (Запуск) в папку с программой = cmd.copy_launcher
  -
  Узнать необходимые модули (jdeps) = cmd.jdeps
Утилиты
  Экспорт в html = cmd.export_html
  Преобразовать cp1251  в  utf8  = cmd.convert_cp1251
  Увеличить шрифт = cmd.font_larger
  Уменьшить шрифт = cmd.font_smaller
  JSHELL = cmd.jshell
Настройка
  Параметры = cmd.settings
  Создать ярлык для запуска = cmd.desktop_entry *
  Список ключевых слов = cmd.keywords
Проверка
  Проверить ошибки = cmd.check_errors
  Проверить на тестах = cmd.run_tests
  -
  Открыть задачу… = cmd.open_task
  Новая задача… = cmd.new_task
  Сохранить задачу как пакет… = cmd.export_task
  Проверить работы класса… = cmd.check_class
Отладка
  Запустить по шагам = cmd.debug_start
  -
  Шаг внутрь = cmd.step_into
  Шаг = cmd.step_over
  Шаг наружу = cmd.step_out
  Шаг назад = cmd.step_back
  Выполнить до курсора = cmd.run_to_cursor
  Продолжить = cmd.debug_continue
  Пауза = cmd.debug_pause
  -
  Остановить = cmd.debug_stop
  -
  Точка остановки = cmd.toggle_breakpoint
Справка
  Справка по имени = cmd.reference
О программе
  Шпаргалка по базовой Java-технологии = cmd.cheat_sheet
  -
  О программе Ombrel = cmd.about
  Автор = cmd.author
)";

// These entries have captions of their own for shared commands: cmd.redo is "Повторить" here but
// "Вернуть" in the main menu. A caption changed in one menu therefore says nothing about the
// other.
const char* const kContextMenu = R"(Вырезать = cmd.cut
Копировать = cmd.copy
Вставить = cmd.paste
Удалить = cmd.delete
Выделить все = cmd.select_all
-
Повторить = cmd.redo
Отменить = cmd.undo
-
Компилировать sh - скриптом = cmd.script_compile_run
Запуск java - class с (sh - скриптом)  = cmd.script_run
-
Преобразовать cp1251  в  utf8  = cmd.convert_cp1251
Остановить программу при закрытии = cmd.insert_stop
-
Увеличить шрифт = cmd.font_larger
Уменьшить шрифт = cmd.font_smaller
-
Найти… = cmd.find
Заменить… = cmd.replace
Закомментировать или раскомментировать = cmd.toggle_comment
)";

class MainWindowTest : public ::testing::Test {
protected:
    // Starts with no file; a test that needs one calls f.start() again with its path.
    void SetUp() override { f.start(); }
    JavaEditor* editor() const { return f.window->editor(); }
    WindowFixture f;
};

// The context menu is made at the first request to open it, and that request opens it.
TEST_F(MainWindowTest, TheMenuKeyInTheTextOpensTheContextMenuMadeThen) {
    // Direct children only, because the menus of the menu bar lie deeper and do exist from the
    // start.
    EXPECT_TRUE(f.window->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly).isEmpty())
        << "the context menu made before it was asked for";
    QWidget* opened = nullptr;
    // Set before the event is sent, because the open menu runs its own event loop and sendEvent()
    // returns only once the menu is closed. The timer fires inside that loop, notes the popup and
    // closes it. Without a menu the pointer stays null.
    QTimer::singleShot(0, [&opened] {
        opened = QApplication::activePopupWidget();
        if (opened)
            opened->close();
    });
    JavaEditor* editor = f.window->editor();
    // The keyboard reason makes this the menu key rather than a right click.
    QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(10, 10),
                          editor->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(editor, &key);
    ASSERT_NE(opened, nullptr);
    // contextMenu() is called only after the event, so this call cannot be what made the menu.
    EXPECT_EQ(opened, f.window->contextMenu());
}

TEST_F(MainWindowTest, MainMenuAndContextMenuAreExactlyAsPupilsKnowThem) {
    QStringList mainMenu;
    for (QAction* top : f.window->menuBar()->actions()) {
        // The bar's own captions are added here at depth 0, so the entries below them start at
        // depth 1.
        mainMenu << top->text();
        dumpMenu(top->menu(), 1, mainMenu);
    }
    // Joined into one string, so the order of the lines counts as well as their text.
    EXPECT_EQ(mainMenu.join('\n'), lines(kMainMenu).join('\n'));

    QStringList context;
    dumpMenu(f.window->contextMenu(), 0, context);
    EXPECT_EQ(context.join('\n'), lines(kContextMenu).join('\n'));
}

TEST_F(MainWindowTest, ToolbarButtonsInOrderWithHintsAndVersionAtTheEnd) {
    // Listed in toolbar order. The first two buttons share a hint and are told apart only by their
    // command.
    const struct {
        const char* hint;
        const char* id;
    } expected[] = {
        {"Открыть", "cmd.starter"},
        {"Открыть", "cmd.open"},
        {"Сохранить", "cmd.save"},
        {"Сохранить как", "cmd.save_as"},
        {"Параметры", "cmd.settings"},
        {"Компилировать sh - скриптом", "cmd.script_compile_run"},
        {"Запуск java - class с (sh - скриптом) ", "cmd.script_run"},
        {"Собрать jar файл", "cmd.build_jar"},
        {"Добавить в jar файл", "cmd.jar_extra_files"},
        {"Создать Манифест", "cmd.create_manifest"},
    };
    const auto buttons = f.window->toolbar()->findChildren<QToolButton*>();
    // Stops on a wrong count, since the loop below indexes the buttons by the table.
    ASSERT_EQ(buttons.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(buttons[i]->toolTip(), QString::fromUtf8(expected[i].hint)) << i;
        EXPECT_EQ(buttons[i]->defaultAction()->objectName(), expected[i].id) << i;
        EXPECT_FALSE(buttons[i]->icon().isNull()) << i;
    }
    EXPECT_EQ(f.window->versionLabel()->text(), "Версия: 1.9.99 ");
    EXPECT_EQ(f.window->windowTitle(), "Ombrel-mini");
}

// The Russian reference costs nothing before F1: its resource is not even registered, and its
// panel is not made.
TEST_F(MainWindowTest, TheReferenceIsNotLoadedAtStart) {
    // A path starting with ":/" exists only while the resource holding it is registered.
    EXPECT_FALSE(QFile::exists(":/reference/java.util.Scanner.ref"));
    EXPECT_EQ(f.window->findChild<QWidget*>("referencePanel"), nullptr);
    // Shows that such a lookup can succeed here, so the failed one above means something.
    EXPECT_TRUE(QFile::exists(":/Ombrel.png")) << "the program's own resources are there";
}

TEST_F(MainWindowTest, OnlyBuiltCommandsAreEnabled) {
    // A command that becomes available must be added here, since the comparison below works both
    // ways.
    const QStringList built = {
        "cmd.undo", "cmd.redo", "cmd.cut", "cmd.copy", "cmd.paste", "cmd.delete", "cmd.select_all",
        "cmd.find", "cmd.find_next", "cmd.find_previous", "cmd.replace", "cmd.goto_line",
        "cmd.toggle_comment", "cmd.format", "cmd.rename", "cmd.complete_names",
        "cmd.parameter_hints", "cmd.toggle_name_hints", "cmd.toggle_autoclose", "cmd.font_larger",
        "cmd.font_smaller", "cmd.toggle_messages", "cmd.close", "cmd.about", "cmd.author",
        "cmd.starter", "cmd.open", "cmd.save", "cmd.save_as", "cmd.export_html",
        "cmd.convert_cp1251", "cmd.cheat_sheet", "cmd.script_compile_run", "cmd.script_run",
        "cmd.compile", "cmd.toggle_io", "cmd.io_run", "cmd.io_save", "cmd.io_reload", "cmd.run_jar",
        "cmd.run_applet", "cmd.jshell", "cmd.jdeps", "cmd.insert_stop", "cmd.jar_extra_files",
        "cmd.create_manifest", "cmd.build_jar", "cmd.write_launcher_settings", "cmd.copy_launcher",
        "cmd.desktop_entry", "cmd.settings", "cmd.keywords", "cmd.insert_snippet", "cmd.new_sum",
        "cmd.new_console", "cmd.new_window", "cmd.new_fx", "cmd.new_io", "cmd.run_tests",
        "cmd.new_applet", "cmd.templates", "cmd.check_errors", "cmd.open_task", "cmd.new_task",
        "cmd.check_class", "cmd.export_task",
        // The step-by-step run's commands that can act with no run.
        "cmd.debug_start", "cmd.step_into", "cmd.step_over", "cmd.run_to_cursor",
        "cmd.toggle_breakpoint", "cmd.reference"};
    // Searches the window's whole tree, so actions without a command id turn up as well and are
    // skipped by name.
    const auto actions = f.window->findChildren<QAction*>();
    int commands = 0;
    for (QAction* action : actions) {
        if (!action->objectName().startsWith("cmd."))
            continue;
        ++commands;
        // Fails for an enabled command missing from the list just as for a listed one that is
        // disabled.
        EXPECT_EQ(action->isEnabled(), built.contains(action->objectName()))
            << action->objectName().toStdString();
    }
    // The snippet actions share the id cmd.insert_snippet, so one entry in the list covers all 19,
    // yet each adds to the count.
    EXPECT_EQ(commands, 77 + 19); // every command once, and one action per snippet
    for (QAction* alias : f.window->contextMenu()->actions()) {
        if (alias->isSeparator())
            continue;
        // Context menu entries are separate actions, so they could differ from their command; they
        // are checked through the id in their property.
        EXPECT_EQ(alias->isEnabled(), built.contains(alias->property("commandId").toString()));
    }
}

TEST_F(MainWindowTest, StepByStepKeysAreThePascalOnesAndCollideWithNoOtherKey) {
    const struct {
        const char* id;
        const char* key; // "" when the command has none
    } keys[] = {
        {"cmd.debug_start", "Shift+F9"}, {"cmd.step_into", "F7"},
        {"cmd.step_over", "F8"},         {"cmd.step_out", "Shift+F8"},
        {"cmd.step_back", "Shift+F7"},   {"cmd.run_to_cursor", "F4"},
        {"cmd.debug_continue", "F9"},    {"cmd.debug_pause", ""},
        {"cmd.debug_stop", "Ctrl+F2"},   {"cmd.toggle_breakpoint", "Ctrl+F8"},
    };
    for (const auto& k : keys) {
        EXPECT_EQ(f.action(k.id)->shortcut(), QKeySequence(QString::fromLatin1(k.key))) << k.id;
        EXPECT_FALSE(f.action(k.id)->toolTip().isEmpty()) << k.id;
    }

    // No two commands share a key, and the editor binds none of them to an editing command.
    QHash<QKeySequence, QString> owners;
    // Goes through the actions added to the window itself, the debugging ones and the others
    // alike.
    for (QAction* action : f.window->actions()) {
        const QKeySequence key = action->shortcut();
        // Commands without a key must be left out, or the second of them would look like a clash.
        if (key.isEmpty())
            continue;
        // Checked before the insert, which would replace the earlier owner and hide the clash.
        EXPECT_FALSE(owners.contains(key))
            << key.toString().toStdString() << ": " << owners.value(key).toStdString() << ", "
            << action->objectName().toStdString();
        owners.insert(key, action->objectName());
        // Packs the key and its modifiers into one integer, the form in which the editor's command
        // set looks up a key. Only the first key of a sequence is looked at.
        const int code = key[0].toCombined();
        // Null when no editing command has this key. If there is one, the failure message names
        // it.
        QsciCommand* editing = editor()->standardCommands()->boundTo(code);
        EXPECT_EQ(editing, nullptr) << key.toString().toStdString() << " is the editor's "
                                    << (editing ? editing->description().toStdString() : "");
    }
    // Two keys from outside the debugging table, which also show that the map was filled from more
    // than that table.
    EXPECT_EQ(owners.value(QKeySequence("Ctrl+F9")), "cmd.check_errors");
    EXPECT_EQ(owners.value(QKeySequence("F5")), "cmd.run_tests");
}

TEST_F(MainWindowTest, InputOutputPanelHiddenWithOutputPageSelected) {
    IoPanel* panel = f.window->ioPanel();
    // isHidden() rather than isVisible(): the window has not been shown, so no child is visible,
    // hidden or not.
    EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(panel->pages()->count(), 2);
    EXPECT_EQ(panel->pages()->tabText(0), "input");
    EXPECT_EQ(panel->pages()->tabText(1), "output");
    EXPECT_EQ(panel->pages()->currentWidget(), panel->output());
    const char* ids[] = {"cmd.compile", "cmd.io_run", "cmd.io_save", "cmd.io_reload"};
    for (const char* id : ids) {
        // The panel's buttons are found by object name, which is the id of their command.
        auto* button = panel->findChild<QToolButton*>(id);
        ASSERT_NE(button, nullptr) << id;
        EXPECT_TRUE(button->toolTip().isEmpty()) << id;
        // A button has to follow the state of its command rather than keep one of its own.
        EXPECT_EQ(button->isEnabled(), f.action(id)->isEnabled()) << id;
    }
}

TEST_F(MainWindowTest, EditorCommandsActOnTheEditor) {
    editor()->setText("alpha beta");
    editor()->setSelection(0, 0, 0, 5);
    // Cutting columns 0 to 5 of "alpha beta" leaves " beta", five characters including the space.
    f.trigger("cmd.cut");
    EXPECT_EQ(editor()->text(), " beta");
    EXPECT_EQ(QApplication::clipboard()->text(), "alpha");

    // Column 5 is now the end of the line, so the paste gives " betaalpha".
    editor()->setCursorPosition(0, 5);
    f.trigger("cmd.paste");
    EXPECT_EQ(editor()->text(), " betaalpha");

    f.trigger("cmd.undo");
    EXPECT_EQ(editor()->text(), " beta");
    f.trigger("cmd.redo");
    EXPECT_EQ(editor()->text(), " betaalpha");

    f.trigger("cmd.select_all");
    EXPECT_EQ(editor()->selectedText(), " betaalpha");
    f.trigger("cmd.copy");
    EXPECT_EQ(QApplication::clipboard()->text(), " betaalpha");

    // Moving the caret drops the selection left by select_all; otherwise the delete would clear
    // the whole text.
    editor()->setCursorPosition(0, 2);
    f.trigger("cmd.delete"); // nothing selected: nothing happens
    EXPECT_EQ(editor()->text(), " betaalpha");
    // Columns 1 to 5 hold "beta", which leaves " alpha".
    editor()->setSelection(0, 1, 0, 5);
    f.trigger("cmd.delete");
    EXPECT_EQ(editor()->text(), " alpha");
}

TEST_F(MainWindowTest, FontStepsOnePointAndKeypadPlusInsertsNothing) {
    // The sizes expected below are for 96 dots per inch, so the test stops if the display differs.
    ASSERT_EQ(editor()->logicalDpiY(), 96);
    EXPECT_EQ(editor()->fontPointSize(), 12);
    f.trigger("cmd.font_larger");
    EXPECT_EQ(editor()->fontPointSize(), 13);
    f.trigger("cmd.font_smaller");
    EXPECT_EQ(editor()->fontPointSize(), 12);

    f.window->show();
    f.window->activateWindow();
    // Shortcuts are matched only in the active window, so the keys wait until it is.
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.window.get()));
    editor()->setFocus();
    // The size goes from 12 to 13 with plus, then to 11 with two minuses; ending on a size not
    // seen before shows that each key counted once.
    QTest::keyClick(editor(), Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(editor()->fontPointSize(), 13);
    QTest::keyClick(editor(), Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier);
    QTest::keyClick(editor(), Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(editor()->fontPointSize(), 11);
    // The keys must be taken as shortcuts and never reach the text as "+" or "-".
    EXPECT_EQ(editor()->text(), "");
}

TEST_F(MainWindowTest, MessagePaneToggleKeepsItsText) {
    QPlainTextEdit* pane = f.window->messagePane();
    // A child of a window not shown is never visible, so the checks of the pane below need this.
    f.window->show();
    pane->setPlainText("javac Hello.java");
    QAction* toggle = f.action("cmd.toggle_messages");
    toggle->trigger();
    EXPECT_FALSE(toggle->isChecked());
    EXPECT_FALSE(pane->isVisible());
    toggle->trigger();
    EXPECT_TRUE(toggle->isChecked());
    EXPECT_TRUE(pane->isVisible());
    EXPECT_EQ(pane->toPlainText(), "javac Hello.java");
}

TEST_F(MainWindowTest, ErrorWrapperOffersToGoOnOrToEnd) {
    bool after = false;
    // The exception must not leave run(): it becomes an error dialog, and the next command still
    // runs.
    f.window->commands().run([] { throw CommandError("Не удалось записать файл"); });
    f.window->commands().run([&] { after = true; });
    EXPECT_EQ(f.dialogs.errors, QStringList{"Не удалось записать файл"});
    EXPECT_TRUE(after);

    // Choosing to end leaves the event loop with a failure status; the application object is
    // then destroyed normally by main().
    f.dialogs.goOnAfterError = false;
    // An exception other than CommandError is handled the same way, with its what() text shown.
    f.window->commands().run([] { throw std::runtime_error("boom"); });
    QTimer::singleShot(5000, [] { QApplication::exit(99); }); // a hang fails, not blocks
    // The choice to end was made before this loop started, when a direct call to exit() has no
    // effect. The request therefore has to be queued for the loop to find.
    EXPECT_EQ(QApplication::exec(), 1);
    EXPECT_EQ(f.dialogs.errors.last(), "boom");
}

// Ending from the error dialog asks about unsaved text first: "Отмена" goes back to the
// text, "Сохранить" saves it and then ends.
TEST_F(MainWindowTest, EndingFromTheErrorDialogAsksAboutUnsavedTextFirst) {
    const QString file = f.ide.write("A.java", "class A {}\n");
    // Starts again with a file, so that Save has somewhere to write without asking for a name.
    f.start({file});
    const QByteArray typed = "// typed\n";
    // Inserts at the caret, which is at the start of the loaded file, so the typed line comes
    // before the class in the saved file.
    f.window->editor()->SendScintilla(QsciScintillaBase::SCI_ADDTEXT, typed.size(),
                                      typed.constData());
    ASSERT_TRUE(f.window->editor()->isTextModified());
    f.dialogs.goOnAfterError = false;
    f.dialogs.unsavedAnswer = UnsavedAnswer::Cancel;
    f.window->commands().run([] { throw CommandError("Не удалось записать файл"); });
    // Cancelling goes back to the text but does not silence the question: the next attempt to end
    // asks again.
    EXPECT_EQ(f.dialogs.saveChangesQuestions.size(), 1);
    QTimer::singleShot(300, [] { QApplication::exit(7); }); // nothing else ends the loop
    EXPECT_EQ(QApplication::exec(), 7) << "the program ended although the pupil cancelled";

    f.dialogs.unsavedAnswer = UnsavedAnswer::Save;
    f.window->commands().run([] { throw CommandError("Не удалось записать файл"); });
    EXPECT_EQ(f.dialogs.saveChangesQuestions.size(), 2);
    QTimer::singleShot(5000, [] { QApplication::exit(99); }); // a hang fails, not blocks
    EXPECT_EQ(QApplication::exec(), 1);
    // The text must be on disk by the time the loop has ended.
    EXPECT_EQ(f.ide.read("A.java"), "// typed\nclass A {}\n");
}

TEST_F(MainWindowTest, AboutAndAuthorWindowsOpenModally) {
    const struct {
        const char* id;
        const char* title;
    } windows[] = {{"cmd.about", "О проекте Ombrel"}, {"cmd.author", "Автор"}};
    for (const auto& w : windows) {
        QString shown;
        QStringList labels;
        // Set before the trigger, which does not return while the modal window is open. For the
        // same reason the locals captured by reference are still alive when the timer fires.
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal) {
                shown = modal->windowTitle();
                // Read before the close, as the window may not outlive it.
                for (const QLabel* label : modal->findChildren<QLabel*>())
                    labels << label->text();
                modal->close();
            }
        });
        f.trigger(w.id);
        // Stays empty if no modal window was open when the timer fired, so a window opened without
        // blocking fails here.
        EXPECT_EQ(shown, QString::fromUtf8(w.title));
        // The about window tells the licence.
        if (QByteArray(w.id) == "cmd.about") {
            EXPECT_TRUE(labels.join('\n').contains("GPL-3.0-or-later"))
                << labels.join('\n').toStdString();
        }
    }
}

// Uses no shared fixture class, because its SetUp would start the window before these files exist.
TEST(MainWindowStartupTest, OpensArgumentOneWithKeywordsAndCaption) {
    WindowFixture f;
    // One keyword per line; the completion words below come in the same order.
    f.ide.write("key_java.ini", "public\nstatic\n");
    f.ide.write("jdk.ini", "/opt/jdk-17\n"); // one line only: the file still opens
    // Mixes CR LF with LF and holds cp1251 letters: loading must leave both as they are, since
    // line ends are made uniform only in the saved file.
    const QByteArray cp1251("// \xCF\xF0\xE8\xE2\xE5\xF2\r\nclass A {}\n");
    const QString source = f.ide.write("A.java", cp1251);
    f.start({source});
    EXPECT_EQ(f.window->editor()->bytes(), cp1251);
    EXPECT_EQ(f.window->windowTitle(), source);
    EXPECT_EQ(f.window->editor()->completionWords(), QStringList({"public", "static"}));
    EXPECT_EQ(f.session.env.JdkDir, "/opt/jdk-17");
    EXPECT_TRUE(f.dialogs.errors.isEmpty());
}

TEST(MainWindowStartupTest, UnreadableKeywordFileIsReportedAndStartUpGoesOn) {
    WindowFixture f;
    // A directory in place of the file is there but cannot be read, which differs from having no
    // keyword file; that case raises no error.
    f.ide.makeDir("key_java.ini");
    f.start();
    // One report only, and the assertion guards the index below.
    ASSERT_EQ(f.dialogs.errors.size(), 1);
    EXPECT_TRUE(f.dialogs.errors[0].contains("key_java.ini"));
    // The failed read leaves the list of words empty, and the window is still filled in, as the
    // version label shows.
    EXPECT_TRUE(f.window->editor()->completionWords().isEmpty());
    EXPECT_EQ(f.window->versionLabel()->text(), "Версия: 1.9.99 ");
}

} // namespace
