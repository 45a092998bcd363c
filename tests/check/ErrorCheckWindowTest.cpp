/*
 * Drives a whole editor window and reads what a pupil would see in it: rows in the error panel,
 * marks and tooltips in the editor. A test builds a CheckedWindow, writes a program into its
 * temporary folder, opens it and waits in nextCheck() for ErrorCheck's checked signal before it
 * looks at panel() or editor(). The signal spy is the state they share: open() makes it once the
 * window exists, and nextCheck() counts from where the spy stands when called. Tests about late
 * answers go through answerAfter(), which listens to the client underneath ErrorCheck instead.
 */
#include "WindowFixture.h"
#include "check/CheckerClient.h"
#include "check/DiagnosticTexts.h"
#include "check/DiagnosticsPanel.h"
#include "check/ErrorCheck.h"
#include "editor/JavaEditor.h"

#include <QFile>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The expected Russian rows are written as UTF-8 literals, so they are decoded here before being
// compared with the panel's QString texts.
QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

const QByteArray kTwoErrors = "public class Two {\n"
                              "    public static void main(String[] args) {\n"
                              "        int x = 1;\n"
                              "        System.out.println(y);\n"
                              "        int z = 3.5;\n"
                              "    }\n"
                              "}\n";

// The real window with the real checker beside it, opened on a program of the pupil's.
struct CheckedWindow : WindowFixture {
    explicit CheckedWindow(bool withChecker = true) {
        // The jar has to lie in the IDE folder before open() starts the window. Leaving it out
        // gives a window whose check is unavailable.
        if (withChecker)
            QFile::copy(QStringLiteral(OMBREL_CHECKER_JAR), ide.file("ombrel-checker.jar"));
    }
    MainWindow& open(const QString& file) {
        MainWindow& w = start({file});
        // The spy needs the window's ErrorCheck, so it cannot be made before start(); it is
        // attached before show() so that the first check's result is counted too.
        spy = std::make_unique<QSignalSpy>(&w.errorCheck(), &ErrorCheck::checked);
        w.show();
        return w;
    }
    // Waits for the next check's result to be shown.
    bool nextCheck(int timeoutMs = 60000) {
        // Results that came before this call do not count, even if the test has not looked at
        // them. Call this straight after the action that causes the check.
        const int seen = int(spy->count());
        QElapsedTimer clock;
        clock.start();
        // qWait() turns the event loop, without which timers and the checker's answer would not be
        // delivered. On a timeout the count is still the old one and the function returns false.
        while (spy->count() == seen && clock.elapsed() < timeoutMs)
            QTest::qWait(10);
        return spy->count() > seen;
    }
    // Both accessors go through the window pointer, so they may be used from start() until the
    // window is reset.
    DiagnosticsPanel& panel() const { return *window->diagnosticsPanel(); }
    JavaEditor& editor() const { return *window->editor(); }
    QStringList rows() const {
        QStringList all;
        for (int i = 0; i < panel().count(); ++i)
            all << panel().item(i)->text();
        return all;
    }

    // Opens kTwoErrors; true once its two rows show.
    bool openTwoErrors() {
        open(program.write("Two.java", kTwoErrors));
        // The rows are read after the wait; a timeout ends the expression before rows() is called.
        return nextCheck() && rows().size() == 2;
    }
    // Sends a check of the text as it is and lets change() act before its answer comes;
    // returns once the answer has been handled. No other check starts meanwhile.
    bool answerAfter(const std::function<void()>& change) {
        // Ten minutes is far longer than the 60 s wait below, so the edit made by change() cannot
        // bring a second check whose result would hide how the first answer was treated.
        window->errorCheck().setQuietInterval(600000);
        QSignalSpy answered(&window->errorCheck().client(), &CheckerClient::answered);
        // There is no wait between this and change(): the answer arrives through the event loop,
        // so it finds the text already changed.
        window->errorCheck().checkNow();
        change();
        const bool came = QTest::qWaitFor([&answered] { return answered.count() > 0; }, 60000);
        // The spy may count the answer before its consequences are finished. These further turns
        // of the event loop give the panel and the marks time to settle.
        QTest::qWait(50);
        return came;
    }

    TempIdeFolder program;
    // Null until open() makes it. A test that calls start() itself has to set it before
    // nextCheck(), which dereferences it.
    std::unique_ptr<QSignalSpy> spy;
};

TEST(ErrorCheckWindowTest, TwoErrorsGiveTwoMarksAndTwoRowsThatLeadToTheirPlaces) {
    CheckedWindow w;
    w.open(w.program.write("Two.java", kTwoErrors));
    ASSERT_TRUE(w.nextCheck());
    EXPECT_EQ(w.rows(),
              (QStringList{text("Строка 4: переменная «y» не объявлена — проверьте написание или "
                                "объявите её"),
                           text("Строка 5: значение типа double не помещается в int без потерь "
                                "(например, пропадёт дробная часть) — поменяйте тип переменной "
                                "или напишите (int) перед значением")}));
    EXPECT_TRUE(w.panel().isVisible());
    EXPECT_EQ(w.panel().accessibleName(), text("Ошибки компиляции"));
    EXPECT_EQ(w.editor().problemMarkCount(), 2);
    EXPECT_TRUE(w.editor().lineHasProblemMark(3, false));
    EXPECT_TRUE(w.editor().lineHasProblemMark(4, false));
    EXPECT_FALSE(w.editor().lineHasProblemMark(2, false));
    // The squiggle lies under "y" and tells its explanation; text beside it has none.
    const long y = w.editor().positionFromLineIndex(3, 27);
    EXPECT_EQ(w.editor().problemTipAt(y), w.rows()[0]);
    EXPECT_EQ(w.editor().problemTipAt(y - 1), QString());
    EXPECT_EQ(w.editor().problemTipsOfLine(4), w.rows()[1]);
    // The mouse resting on the squiggle, or on the margin's mark, shows it as a tooltip.
    JavaEditor& e = w.editor();
    // Scintilla's point messages take the position as their second argument; the first one is
    // unused.
    const int x = int(e.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, y));
    const int yPixel = int(e.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, y));
    // The signal is emitted by hand, which spares the test a real pointer and its resting time.
    // Two pixels in from the character's corner put the point inside the character.
    emit e.SCN_DWELLSTART(int(y), x + 2, yPixel + 2);
    EXPECT_EQ(QToolTip::text(), w.rows()[0]);
    // Ends the first rest of the mouse, so that the tip read next belongs to the margin.
    emit e.SCN_DWELLEND(int(y), x + 2, yPixel + 2);
    const long five = e.positionFromLineIndex(4, 0);
    // Position -1 means that no text lies under the point, as over the margin, so the line has to
    // be found from the y coordinate.
    emit e.SCN_DWELLSTART(
        -1, 4, int(e.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, five)) + 2);
    EXPECT_EQ(QToolTip::text(), w.rows()[1]);

    // A click on a row, and Enter on a row, put the caret at the error.
    w.panel().scrollToItem(w.panel().item(1));
    QTest::mouseClick(w.panel().viewport(), Qt::LeftButton, {},
                      w.panel().visualItemRect(w.panel().item(1)).center());
    int line = -1, index = -1;
    w.editor().getCursorPosition(&line, &index);
    EXPECT_EQ(line, 4);
    EXPECT_EQ(index, 16); // "3.5"
    w.panel().setFocus();
    w.panel().setCurrentRow(0);
    QTest::keyClick(&w.panel(), Qt::Key_Return);
    w.editor().getCursorPosition(&line, &index);
    EXPECT_EQ(line, 3);
    EXPECT_EQ(index, 27);

    // Fixed: the rows, the marks and the panel go.
    QByteArray fixed = kTwoErrors;
    fixed.replace("println(y)", "println(x)").replace("int z = 3.5", "double z = 3.5");
    w.editor().replaceAllBytes(fixed);
    ASSERT_TRUE(w.nextCheck());
    EXPECT_EQ(w.rows(), QStringList());
    EXPECT_FALSE(w.panel().isVisible());
    EXPECT_EQ(w.editor().problemMarkCount(), 0);
    EXPECT_FALSE(w.editor().lineHasProblemMark(3, false));
    EXPECT_FALSE(w.editor().lineHasProblemMark(4, false));
}

TEST(ErrorCheckWindowTest, TypingIsCheckedOnlyAfterAQuietSpell) {
    CheckedWindow w;
    const QByteArray fine = "public class Quiet {\n    int x = 1;\n}\n";
    w.open(w.program.write("Quiet.java", fine));
    ASSERT_TRUE(w.nextCheck());
    EXPECT_EQ(w.rows(), QStringList());

    // Index 14 is the end of "    int x = 1;", so Backspace takes the semicolon.
    w.editor().setCursorPosition(1, 14);
    QElapsedTimer clock;
    // Started before the key press, so the clock reads at least the time since the edit.
    clock.start();
    QTest::keyClick(&w.editor(), Qt::Key_Backspace); // the ";" goes
    // Stops 200 ms short of the quiet interval; the single result counted by then is the one from
    // opening the file.
    QTest::qWait(ErrorCheck::kQuietMs - 200);
    EXPECT_EQ(w.spy->count(), 1) << "checked before the pupil paused";
    ASSERT_TRUE(w.nextCheck());
    EXPECT_GE(clock.elapsed(), ErrorCheck::kQuietMs);
    EXPECT_EQ(w.rows(), QStringList{text("Строка 2: после этого места нужна точка с запятой «;»")});
    EXPECT_TRUE(w.editor().lineHasProblemMark(1, false));
}

TEST(ErrorCheckWindowTest, PackageAndNeighbourClassesGiveNoFalseError) {
    CheckedWindow w;
    w.program.makeDir("shop");
    w.program.write("shop/Price.java", "package shop;\n\npublic class Price {\n"
                                       "    static int of(String item) { return 5; }\n}\n");
    // Price.java is not opened in the editor. Cart gives no error only if the checker finds the
    // class shop.Price on disk by itself.
    const QString cart =
        w.program.write("shop/Cart.java", "package shop;\n\npublic class Cart {\n"
                                          "    public static void main(String[] args) {\n"
                                          "        System.out.println(Price.of(\"хлеб\"));\n"
                                          "    }\n}\n");
    w.open(cart);
    ASSERT_TRUE(w.nextCheck());
    // This search has to come before rows(). panel() dereferences a panel at a moment when
    // findChild() finds none, so asking through it first could itself bring one into being.
    EXPECT_EQ(w.window->findChild<DiagnosticsPanel*>(), nullptr)
        << "an error list made with no error to show";
    EXPECT_EQ(w.rows(), QStringList());
    EXPECT_FALSE(w.panel().isVisible());

    // Without a package, a class beside the file resolves too, and the check writes nothing.
    w.program.write("Helper.java",
                    "public class Helper {\n    static int two() { return 2; }\n}\n");
    const QString main = w.program.write(
        "Main.java", "public class Main {\n    public static void main(String[] args) {\n"
                     "        System.out.println(Helper.two());\n    }\n}\n");
    // The dialog's answer is laid ready before the command that asks for it. The window and its
    // spy stay the same, so nextCheck() waits for the second file's result.
    w.dialogs.fileToOpen = main;
    w.trigger("cmd.open");
    ASSERT_TRUE(w.nextCheck());
    EXPECT_EQ(w.rows(), QStringList());
    // By default javac puts class files beside the sources, and Helper is compiled along with
    // Main, so both names are looked for.
    EXPECT_FALSE(QFile::exists(w.program.file("Main.class")));
    EXPECT_FALSE(QFile::exists(w.program.file("Helper.class")));
}

TEST(ErrorCheckWindowTest, CommandChecksAtOnceFromItsOwnMenuBeforeTheAboutMenu) {
    CheckedWindow w;
    w.open(w.program.write("Cmd.java", "public class Cmd {\n    int x = 1\n}\n"));
    ASSERT_TRUE(w.nextCheck());
    QAction* check = w.action("cmd.check_errors");
    EXPECT_EQ(check->text(), text("Проверить ошибки"));
    EXPECT_EQ(check->shortcut(), QKeySequence("Ctrl+F9"));
    EXPECT_TRUE(check->isEnabled());

    const QList<QAction*> menus = w.window->menuBar()->actions();
    // The menus are indexed from the end, so with fewer than four the index would be negative.
    // Counting this way also lets menus be added at the front without touching the test.
    ASSERT_GE(menus.size(), 4);
    EXPECT_EQ(menus[menus.size() - 4]->text(), text("Проверка"));
    EXPECT_EQ(menus[menus.size() - 3]->text(), text("Отладка"));
    EXPECT_EQ(menus[menus.size() - 2]->text(), text("Справка"));
    EXPECT_EQ(menus.last()->text(), text("О программе"));
    // The error check and the tests come first; the task commands follow them.
    EXPECT_EQ(menus[menus.size() - 4]->menu()->actions().mid(0, 2),
              (QList<QAction*>{check, w.action("cmd.run_tests")}));

    // No edit comes before the trigger, so the new result is the command's own and shows that an
    // unchanged text is checked again.
    check->trigger();
    ASSERT_TRUE(w.nextCheck(60000));
    EXPECT_EQ(w.rows().size(), 1);
}

// The same text under another name may hold another error: a public class that no longer
// names its file is listed at once, without waiting for an edit or Ctrl+F9.
TEST(ErrorCheckWindowTest, ANewFileNameIsCheckedAtOnce) {
    // The row names the class and the file it wants, not the file's present name, so one text
    // serves for both Other.java and Named.java.
    const QString misplaced = text("Строка 1: публичный класс «Good» должен лежать в файле "
                                   "«Good.java» — переименуйте класс или сохраните файл под "
                                   "этим именем");
    const struct {
        const char* name;
        // Has to end with the save that gives the text its new name, because the loop below waits
        // for the check which that save causes.
        std::function<void(CheckedWindow&)> rename;
    } cases[] = {
        {"Сохранить как",
         [](CheckedWindow& w) {
             w.dialogs.fileToSave = w.program.file("Other.java");
             w.trigger("cmd.save_as");
         }},
        {"a new text named by its first save",
         [](CheckedWindow& w) {
             w.trigger("cmd.new_console");
             w.editor().setBytes("public class Good {\n}\n");
             // Each round takes one more result, and the loop ends after 3 s without any, so the
             // result awaited after the save is not a leftover.
             while (w.nextCheck(3000)) {
             } // every check of the new text through
             w.dialogs.fileToSave = w.program.file("Named.java");
             w.trigger("cmd.save");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CheckedWindow w;
        w.open(w.program.write("Good.java", "public class Good {\n}\n"));
        ASSERT_TRUE(w.nextCheck());
        EXPECT_EQ(w.rows(), QStringList());
        w.window->errorCheck().setQuietInterval(600000); // no edit checks it meanwhile
        c.rename(w);
        // 15 s is far below the ten minutes set above, so a result within that time comes from the
        // new name and not from the quiet timer.
        EXPECT_TRUE(w.nextCheck(15000));
        EXPECT_EQ(w.rows(), QStringList{misplaced});
    }
}

TEST(ErrorCheckWindowTest, WithoutTheCheckerOneRowSaysSoAndTheEditorWorksOn) {
    CheckedWindow w(false);
    w.open(w.program.write("NoCheck.java", "public class NoCheck {\n}\n"));
    ASSERT_TRUE(w.nextCheck());
    EXPECT_EQ(w.rows(), QStringList{text("Проверка ошибок недоступна: нет файла "
                                         "ombrel-checker.jar рядом с редактором")});
    EXPECT_TRUE(w.panel().isVisible());
    w.editor().setCursorPosition(1, 0);
    QTest::keyClicks(&w.editor(), "int a;");
    EXPECT_TRUE(w.editor().bytes().contains("int a;"));
    ASSERT_TRUE(w.nextCheck());
    // The second failed check leaves one row: the message is replaced, not added again.
    EXPECT_EQ(w.rows().size(), 1);
}

TEST(ErrorCheckWindowTest, WrongJdkFolderSaysJavaIsMissing) {
    CheckedWindow w;
    // Has to be in place before open() starts the window. The first line is the JDK's folder, and
    // the expected row names bin/java below it.
    w.ide.write("jdk.ini", "/nonexistent/jdk\nxterm\n");
    w.open(w.program.write("NoJava.java", "public class NoJava {\n}\n"));
    ASSERT_TRUE(w.nextCheck());
    EXPECT_EQ(w.rows(),
              QStringList{text("Проверка ошибок недоступна: ") +
                          text(DiagnosticTexts::kNoJava).arg("/nonexistent/jdk/bin/java")});
    EXPECT_FALSE(w.window->errorCheck().client().running());
}

// Once the window is painted the checker starts and warms up on a check of its own, which
// shows nothing; the pupil's first text is then checked by that same checker.
TEST(ErrorCheckWindowTest, AnEmptyEditorWarmsTheCheckerUpAndShowsNothing) {
    CheckedWindow w;
    // No file is given here, so open() is not used and w.spy stays null; a spy of the test's own
    // is attached before the window is shown.
    w.start();
    QSignalSpy checked(&w.window->errorCheck(), &ErrorCheck::checked);
    w.window->show();
    const CheckerClient& client = w.window->errorCheck().client();
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.running(); }, 10000));
    // A running process may still be busy with its warm-up. The extra second gives that check time
    // to end, and to show itself if it wrongly did.
    QTest::qWait(1000);
    EXPECT_EQ(checked.count(), 0);
    EXPECT_EQ(w.window->findChild<DiagnosticsPanel*>(), nullptr);
    EXPECT_EQ(w.editor().problemMarkCount(), 0);
    w.editor().setText(QString::fromUtf8(kTwoErrors));
    // nextCheck() reads this spy. The result arrives through the event loop, so a spy made after
    // setText() is still in time.
    w.spy = std::make_unique<QSignalSpy>(&w.window->errorCheck(), &ErrorCheck::checked);
    ASSERT_TRUE(w.nextCheck());
    EXPECT_EQ(w.rows().size(), 2);
    EXPECT_EQ(client.starts(), 1);
}

TEST(ErrorCheckWindowTest, CheckerStopsWithTheWindow) {
    auto w = std::make_unique<CheckedWindow>();
    w->open(w->program.write("Stop.java", "public class Stop {\n}\n"));
    ASSERT_TRUE(w->nextCheck());
    // Read while the client exists, since it is reached through the window that is about to go.
    const qint64 pid = w->window->errorCheck().client().processId();
    // kill() with a pid of 0 would address the test's own process group, so a missing id has to
    // stop the test here.
    ASSERT_GT(pid, 0);
    w->window.reset();
    // Signal 0 sends nothing and asks whether the process exists. A child that has ended but was
    // not waited for still counts as existing, so a non-zero result also shows that it was reaped.
    EXPECT_NE(::kill(pid_t(pid), 0), 0);
}

// An answer that comes after its text was replaced or emptied belongs to nothing shown: it
// must not put the old file's rows up, nor its marks clamped onto line 1.
TEST(ErrorCheckWindowTest, AnAnswerForATextThatIsGoneShowsNothing) {
    const struct {
        const char* what;
        std::function<void(CheckedWindow&)> change;
    } ways[] = {
        {"a skeleton from the menu \"Создать\"",
         [](CheckedWindow& w) { w.trigger("cmd.new_console"); }},
        {"an empty file loaded", [](CheckedWindow& w) { w.editor().setBytes(""); }},
        {"all text deleted",
         [](CheckedWindow& w) { w.editor().SendScintilla(QsciScintillaBase::SCI_CLEARALL); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        CheckedWindow w;
        // Two rows and their marks are up before the change, so the empty list below proves that
        // the old rows were taken down as well as that no new ones came.
        ASSERT_TRUE(w.openTwoErrors());
        ASSERT_TRUE(w.answerAfter([&] { way.change(w); }));
        EXPECT_EQ(w.rows(), QStringList());
        EXPECT_FALSE(w.panel().isVisible());
        EXPECT_EQ(w.editor().problemMarkCount(), 0);
        EXPECT_FALSE(w.editor().lineHasProblemMark(0, false));
    }
}

// Lines inserted or removed while a check runs: its answer marks the places where the
// findings are now, and the rows name their lines as they are now.
TEST(ErrorCheckWindowTest, AnAnswerMarksWhereItsFindingsMovedMeanwhile) {
    // Both texts are just the beginnings of their rows, compared with startsWith(); the advice
    // that follows is checked in the first test.
    const char* const yRow = "переменная «y» не объявлена";
    const char* const zRow = "значение типа double не помещается в int";
    const struct {
        const char* what;
        std::function<void(JavaEditor&)> change;
        int yLine; // from 0; -1 when its text is gone
        int zLine;
    } cases[] = {
        {"Enter above the errors", [](JavaEditor& e) { e.insertAt("\n", 1, 44); }, 4, 5},
        {"a line typed at the start of the error's line",
         [](JavaEditor& e) { e.insertAt("        int w = 0;\n", 3, 0); }, 4, 5},
        {"a line removed above",
         [](JavaEditor& e) {
             e.SendScintilla(QsciScintillaBase::SCI_DELETERANGE, e.positionFromLineIndex(2, 0),
                             19L);
         },
         2, 3},
        {"the first error's line removed",
         [](JavaEditor& e) {
             e.SendScintilla(QsciScintillaBase::SCI_DELETERANGE, e.positionFromLineIndex(3, 0),
                             31L);
         },
         -1, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CheckedWindow w;
        ASSERT_TRUE(w.openTwoErrors());
        ASSERT_TRUE(w.answerAfter([&] { c.change(w.editor()); }));
        QStringList expected;
        // Rows number lines from 1: a yLine of 4 gives "Строка 5".
        if (c.yLine >= 0)
            expected << text("Строка %1: %2").arg(c.yLine + 1).arg(text(yRow));
        expected << text("Строка %1: %2").arg(c.zLine + 1).arg(text(zRow));
        // Stops the test on a different count, because the loop below uses the same index for both
        // lists.
        ASSERT_EQ(w.rows().size(), expected.size()) << w.rows().join('\n').toStdString();
        for (int i = 0; i < expected.size(); ++i)
            EXPECT_TRUE(w.rows()[i].startsWith(expected[i])) << w.rows()[i].toStdString();
        EXPECT_EQ(w.editor().problemMarkCount(), int(expected.size()));
        if (c.yLine >= 0) {
            EXPECT_TRUE(w.editor().lineHasProblemMark(c.yLine, false));
            // The squiggle still lies under "y" itself.
            const long y = w.editor().positionFromLineIndex(c.yLine, 27);
            EXPECT_EQ(w.editor().problemTipAt(y), w.rows()[0]);
            EXPECT_EQ(w.editor().problemTipAt(y - 1), QString());
        }
        EXPECT_TRUE(w.editor().lineHasProblemMark(c.zLine, false));
        // Looks for stray marks, such as those left at the old places. With yLine at -1 the first
        // comparison holds for every line, so just zLine is left out.
        for (int line = 0; line < w.editor().lines(); ++line) {
            if (line != c.yLine && line != c.zLine) {
                EXPECT_FALSE(w.editor().lineHasProblemMark(line, false)) << line;
            }
        }
    }
}

// javac counts a tab as reaching the next multiple of 8: in tab-indented code the squiggle
// and the way from the row to the text land on the token itself.
TEST(ErrorCheckWindowTest, TabIndentedCodeIsMarkedOnTheRightToken) {
    CheckedWindow w;
    w.open(w.program.write("Tabs.java", "public class Tabs {\n"
                                        "\tpublic static void main(String[] args) {\n"
                                        "\t\tint count = 1;\n"
                                        "\t\tSystem.out.println(cuont);\n"
                                        "\t}\n"
                                        "}\n"));
    ASSERT_TRUE(w.nextCheck());
    ASSERT_EQ(w.rows().size(), 1);
    EXPECT_TRUE(w.rows()[0].startsWith(text("Строка 4: переменная «cuont»")))
        << w.rows()[0].toStdString();
    // Two tabs and 19 characters put the token at index 21. javac's column for it is 16 + 19 + 1 =
    // 36, which taken as an index would lie beyond the end of this 28-character line.
    const long cuont = w.editor().positionFromLineIndex(3, 21);
    // The tip has to cover the five characters of the token exactly; the two checks after the loop
    // ask the neighbours on either side.
    for (long at = cuont; at < cuont + 5; ++at)
        EXPECT_EQ(w.editor().problemTipAt(at), w.rows()[0]) << at - cuont;
    EXPECT_EQ(w.editor().problemTipAt(cuont - 1), QString());
    EXPECT_EQ(w.editor().problemTipAt(cuont + 5), QString());
    w.panel().setFocus();
    w.panel().setCurrentRow(0);
    QTest::keyClick(&w.panel(), Qt::Key_Return);
    int line = -1, index = -1;
    w.editor().getCursorPosition(&line, &index);
    EXPECT_EQ(line, 3);
    EXPECT_EQ(index, 21);
}

} // namespace
