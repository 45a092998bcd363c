/*
 * Works the find and replace bar inside a running main window: commands open it, key events and
 * button clicks drive it, and the label, the selection, the caret and the match marks show what it
 * did. Each test starts the window on a text and opens the bar by a command before touching it,
 * since there is no bar until then. Searching begins while the text is typed and starts from the
 * caret, so the caret's place before a search decides which match is counted as the current one.
 */
#include "editing/FindBar.h"
#include "WindowFixture.h"
#include "editing/EditingCommands.h"
#include "editing/TextSearch.h"
#include "editor/JavaEditor.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QByteArray kText = "int sum = 0;\n"
                         "for (int i = 0; i < n; i++)\n"
                         "    sum += i; // сумма\n"
                         "print(sum);\n";

class FindBarTest : public ::testing::Test {
protected:
    void start(const QByteArray& text = kText) {
        f.start({f.ide.write("Find.java", text)});
        f.window->show();
        f.window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.window.get()));
        editor()->setFocus();
    }
    JavaEditor* editor() const { return f.window->editor(); }
    // Null until a find or replace command has run once.
    FindBar* bar() const { return f.window->editing().findBar(); }
    QString label() const { return bar()->resultLabel()->text(); }
    int caretLine() const {
        int line = 0, index = 0;
        editor()->getCursorPosition(&line, &index);
        return line;
    }
    // Finds a button of the bar by its exact caption, or gives null; the bar must exist.
    QPushButton* button(const char* caption) const {
        for (QPushButton* b : bar()->findChildren<QPushButton*>())
            if (b->text() == QString::fromUtf8(caption))
                return b;
        return nullptr;
    }
    // Key by key, as typed (QTest's own typing knows no Cyrillic).
    void typeInField(const QString& text) {
        // The old text goes first, so the field ends up with exactly the new one. The keys are
        // sent straight to the field, which therefore needs no focus.
        bar()->findField()->clear();
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(bar()->findField(), &press);
        }
    }
    WindowFixture f;
};

TEST_F(FindBarTest, MadeOnFirstUseAndFindsAsThePupilTypesMarkingEveryMatch) {
    start();
    EXPECT_EQ(bar(), nullptr); // start-up does not make it
    editor()->setCursorPosition(1, 0);
    f.trigger("cmd.find");
    ASSERT_NE(bar(), nullptr);
    EXPECT_TRUE(bar()->isVisible());
    EXPECT_EQ(bar()->accessibleName(), "Поиск");
    EXPECT_EQ(bar()->findField()->accessibleName(), "Найти");
    EXPECT_TRUE(bar()->findField()->hasFocus());
    EXPECT_FALSE(bar()->replaceField()->isVisible()); // find only
    EXPECT_EQ(bar()->matchCaseBox()->text(), "Учитывать регистр");
    EXPECT_EQ(bar()->wholeWordBox()->text(), "Слово целиком");

    QTest::keyClicks(bar()->findField(), "su");
    // Every further letter searches anew, so the count is already right with half the word typed.
    EXPECT_EQ(bar()->matchCount(), 3);
    QTest::keyClicks(bar()->findField(), "m");
    // From the caret on: the first "sum" after line 1 is the second of three.
    EXPECT_EQ(label(), "2 из 3");
    EXPECT_EQ(editor()->selectedText(), "sum");
    EXPECT_EQ(caretLine(), 2);
    // Positions are bytes from the start of the text. The first two lines take 13 and 28 bytes, so
    // the second match is at 41 + 4 = 45. The third line takes another 28, ten of them for the
    // five Cyrillic letters, and the last match is at 69 + 6 = 75.
    const QList<long> starts = {4, 45, 75};
    for (long start : starts) {
        EXPECT_TRUE(TextSearch::IsMarked(*editor(), start)) << start;
        EXPECT_TRUE(TextSearch::IsMarked(*editor(), start + 2)) << start;
        // A mark covers exactly the three letters: the byte behind the word is free of it.
        EXPECT_FALSE(TextSearch::IsMarked(*editor(), start + 3)) << start;
    }
    EXPECT_TRUE(bar()->findField()->hasFocus()); // the pupil types on

    typeInField("xyz");
    EXPECT_EQ(label(), "Не найдено");
    EXPECT_FALSE(TextSearch::IsMarked(*editor(), 4));
}

TEST_F(FindBarTest, EnterShiftEnterAndF3GoRoundSayingSo) {
    start();
    f.trigger("cmd.find");
    typeInField("sum");
    EXPECT_EQ(label(), "1 из 3");
    // One walk and not separate cases: each step goes on from the match the step before it
    // reached. The label mentions the wrap only on the step that crosses the end or the start; the
    // next step shows the bare count again.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* label;
        int line;
    } steps[] = {
        {Qt::Key_Return, Qt::NoModifier, "2 из 3", 2},
        {Qt::Key_Enter, Qt::NoModifier, "3 из 3", 3},
        {Qt::Key_Return, Qt::NoModifier, "1 из 3, снова с начала", 0},
        {Qt::Key_Return, Qt::ShiftModifier, "3 из 3, снова с конца", 3},
        {Qt::Key_Return, Qt::ShiftModifier, "2 из 3", 2},
        {Qt::Key_F3, Qt::NoModifier, "3 из 3", 3},
        {Qt::Key_F3, Qt::ShiftModifier, "2 из 3", 2},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.label);
        QTest::keyClick(bar()->findField(), s.key, s.modifiers);
        EXPECT_EQ(label(), QString::fromUtf8(s.label));
        EXPECT_EQ(caretLine(), s.line);
        EXPECT_EQ(editor()->selectedText(), "sum");
    }
    // The pupil moves the caret in the text: the next match is the one after it.
    editor()->setCursorPosition(0, 0);
    f.trigger("cmd.find_next");
    // The search goes from the caret and not from the match last shown, and the match lies ahead
    // of it, so nothing is said about starting over.
    EXPECT_EQ(label(), "1 из 3");
}

TEST_F(FindBarTest, CaseAndWholeWordWithCyrillic) {
    start("Кот кот КОТ котлета\n");
    f.trigger("cmd.find");
    // Four words begin with these letters. With the case counted only "кот" and "котлета" remain;
    // as a whole word "котлета" drops out and three remain; with both just "кот" is left.
    const struct {
        bool matchCase, wholeWord;
        int count;
    } cases[] = {{false, false, 4}, {true, false, 2}, {false, true, 3}, {true, true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.matchCase << c.wholeWord);
        bar()->matchCaseBox()->setChecked(c.matchCase);
        bar()->wholeWordBox()->setChecked(c.wholeWord);
        // Typed again for every case, after both boxes are set, so the count belongs to this pair
        // of settings.
        typeInField("кот");
        EXPECT_EQ(bar()->matchCount(), c.count);
    }
}

// A Russian reader writes ёлка as елка: the two letters are one unless the case counts.
TEST_F(FindBarTest, YoAndYeMatchEachOtherUnlessTheCaseCounts) {
    start("ёлка Ёлка елка ЕЛКА ЁЛКА\n");
    f.trigger("cmd.find");
    // The text holds the word in five spellings. Without the case each spelling finds all five;
    // with it each finds only itself, so ё and е are then told apart too.
    const struct {
        const char* sought;
        bool matchCase;
        int count;
    } cases[] = {
        {"елка", false, 5}, {"ёлка", false, 5}, {"ЕЛКА", false, 5},
        {"елка", true, 1},  {"ёлка", true, 1},  {"ЁЛКА", true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sought << " " << c.matchCase);
        bar()->matchCaseBox()->setChecked(c.matchCase);
        typeInField(QString::fromUtf8(c.sought));
        EXPECT_EQ(bar()->matchCount(), c.count);
    }
    EXPECT_EQ(TextSearch::FoldCase("Ёё"), TextSearch::FoldCase("ее")); // lengths kept
}

TEST_F(FindBarTest, ASelectionOnOneLineIsTheTextToFind) {
    start();
    editor()->setSelection(3, 6, 3, 9); // "sum" on the last line
    f.trigger("cmd.find");
    EXPECT_EQ(bar()->findField()->text(), "sum");
    // The selected match itself is the current one, the third of three. A search from the end of
    // the selection would have wrapped to the first.
    EXPECT_EQ(label(), "3 из 3");
    EXPECT_EQ(bar()->findField()->selectedText(), "sum"); // typing replaces it

    editor()->setSelection(0, 0, 1, 3); // two lines: the field keeps what it had
    f.trigger("cmd.find");
    EXPECT_EQ(bar()->findField()->text(), "sum");
}

TEST_F(FindBarTest, EscapeGivesTheKeyboardBackAtThePlaceFound) {
    start();
    f.trigger("cmd.find");
    typeInField("sum");
    QTest::keyClick(bar()->findField(), Qt::Key_Return);
    QTest::keyClick(bar()->findField(), Qt::Key_Escape);
    EXPECT_FALSE(bar()->isVisible());
    EXPECT_TRUE(editor()->hasFocus());
    EXPECT_EQ(caretLine(), 2);
    EXPECT_EQ(editor()->selectedText(), "sum");
    EXPECT_FALSE(TextSearch::IsMarked(*editor(), 4)); // the marks go with the bar
    // Typing goes on in the text, in place of the match.
    QTest::keyClicks(editor(), "total");
    EXPECT_EQ(editor()->text(2), "    total += i; // сумма\n");
}

TEST_F(FindBarTest, EscapeInTheTextClosesTheBarOnceTheCompletionListIsClosed) {
    start();
    f.trigger("cmd.find");
    typeInField("sum");
    editor()->setFocus();
    editor()->setCursorPosition(3, 0);
    // The caret stands before "print" on the last line, and the list is asked for by Ctrl+Space.
    // With the list and the bar both open, one Escape must close only one of them.
    editor()->setCompletionWords({"print", "private"});
    QTest::keyClick(editor(), Qt::Key_Space, Qt::ControlModifier);
    ASSERT_TRUE(editor()->isListActive());
    QTest::keyClick(editor(), Qt::Key_Escape); // the list first
    EXPECT_FALSE(editor()->isListActive());
    EXPECT_TRUE(bar()->isVisible());
    QTest::keyClick(editor(), Qt::Key_Escape);
    EXPECT_FALSE(bar()->isVisible());
    EXPECT_TRUE(editor()->hasFocus());
    EXPECT_FALSE(TextSearch::IsMarked(*editor(), 4));
    EXPECT_EQ(editor()->bytes(), kText); // Escape changed nothing in the text
}

TEST_F(FindBarTest, ReplaceOneAndReplaceAllAsOneUndoStep) {
    start();
    f.trigger("cmd.replace");
    EXPECT_TRUE(bar()->replaceField()->isVisible());
    EXPECT_EQ(bar()->replaceField()->accessibleName(), "Заменить на");
    ASSERT_NE(button("Заменить"), nullptr);
    ASSERT_NE(button("Заменить все"), nullptr);
    typeInField("sum");
    bar()->replaceField()->setText("итог");

    button("Заменить")->click();
    EXPECT_EQ(editor()->text(0), "int итог = 0;\n");
    EXPECT_EQ(caretLine(), 2); // on to the next one
    EXPECT_EQ(label(), "1 из 2");

    button("Заменить все")->click();
    EXPECT_EQ(label(), "Заменено: 2");
    EXPECT_EQ(editor()->bytes(), "int итог = 0;\n"
                                 "for (int i = 0; i < n; i++)\n"
                                 "    итог += i; // сумма\n"
                                 "print(итог);\n");
    f.trigger("cmd.undo"); // all of them at once
    EXPECT_EQ(editor()->text(3), "print(sum);\n");
    EXPECT_EQ(editor()->text(2), "    sum += i; // сумма\n");
    // The single replacement was a step of its own before the other two, so one undo leaves it in
    // place.
    EXPECT_EQ(editor()->text(0), "int итог = 0;\n");

    // Enter in "Заменить на" replaces the match shown.
    bar()->findField()->setFocus();
    typeInField("сумма");
    QTest::keyClick(bar()->replaceField(), Qt::Key_Return);
    EXPECT_EQ(editor()->text(2), "    sum += i; // итог\n");
}

TEST_F(FindBarTest, ReadOnlyTextIsFoundButNotReplaced) {
    start();
    editor()->setReadOnly(true);
    f.trigger("cmd.replace");
    // With read-only text the replace command opens the bar for finding only.
    EXPECT_FALSE(bar()->replaceField()->isVisible());
    EXPECT_EQ(button("Заменить все")->isVisible() ? button("Заменить все") : nullptr, nullptr);
    typeInField("sum");
    EXPECT_EQ(label(), "1 из 3");
    // Called directly, since its button is hidden: the method itself has to leave read-only text
    // alone.
    bar()->replaceAll();
    EXPECT_EQ(editor()->bytes(), kText);

    // Taken read-only while the bar shows "Заменить на": its buttons go off at the next find.
    editor()->setReadOnly(false);
    f.trigger("cmd.replace");
    EXPECT_TRUE(button("Заменить все")->isEnabled());
    editor()->setReadOnly(true);
    // Making the editor read-only does not by itself reach the bar. The next search is what brings
    // its buttons and field into line with the editor.
    f.trigger("cmd.find_next");
    EXPECT_FALSE(button("Заменить все")->isEnabled());
    EXPECT_FALSE(button("Заменить")->isEnabled());
    EXPECT_FALSE(bar()->replaceField()->isEnabled());
}

TEST_F(FindBarTest, ALargeFileIsMarkedAndReplacedQuickly) {
    // LINES_N sets another number of lines. When it is unset, zero or no number, the value is 0
    // and 50000 lines are used.
    const int kLines =
        qEnvironmentVariableIntValue("LINES_N") ? qEnvironmentVariableIntValue("LINES_N") : 50000;
    QByteArray text;
    // Each line holds "max" once, so the number of matches equals the number of lines.
    for (int i = 0; i < kLines; ++i)
        text += "        int value" + QByteArray::number(i) + " = sum(i % 7) + max;\n";
    start(text);
    f.trigger("cmd.find");
    QTest::keyClicks(bar()->findField(), "ma");
    QElapsedTimer clock;
    clock.start();
    // Only this last letter is timed; the search for "ma" has already run before the clock starts.
    QTest::keyClicks(bar()->findField(), "x");
    const qint64 typed = clock.elapsed();
    EXPECT_EQ(bar()->matchCount(), kLines);
    f.trigger("cmd.replace");
    bar()->replaceField()->setText("min");
    clock.restart();
    bar()->replaceAll();
    const qint64 replaced = clock.elapsed();
    EXPECT_EQ(bar()->resultLabel()->text(), QString("Заменено: %1").arg(kLines));
    // The marks follow the screen: the last match, far down, is marked once shown.
    bar()->findField()->setText("min");
    bar()->open(false);
    // Going back from the first match wraps to the last one, at the far end of the text.
    QTest::keyClick(bar()->findField(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(bar()->resultLabel()->text(), QString("%1 из %1, снова с конца").arg(kLines));
    QTest::qWait(50);
    const long lastMatch = editor()->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
    // "min" is as long as "max", so the size of the first text still holds after the replacement.
    // The last match begins 5 bytes before the end, well within the last 100.
    EXPECT_GT(lastMatch, text.size() - 100);
    EXPECT_TRUE(TextSearch::IsMarked(*editor(), lastMatch));
    // The times are printed for the reader; the checks above do not depend on them.
    std::printf("third letter typed, %d marks: %lld ms; replace all of them: %lld ms\n", kLines,
                static_cast<long long>(typed), static_cast<long long>(replaced));
}

} // namespace
