/*
 * Checks the debugger's widgets one at a time, with no program being debugged: each test builds a
 * widget, feeds it text, rows or output made by hand, and reads back what is shown, often after
 * clicks or keys. marginCell finds the point of a line's margin mark, row builds one variable row,
 * and pictures lists the boxes drawn inside the variables tree. Rows travel as a flat list in
 * which depth tells what belongs under what, so their order matters.
 */
#include "StopMarginClick.h"
#include "debug/ArrayPicture.h"
#include "debug/ConsolePanel.h"
#include "debug/DebugTexts.h"
#include "debug/EditorMarks.h"
#include "debug/VariablesPanel.h"
#include "editor/JavaEditor.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

TEST(DebugPanelsTest, MarginClickSetsAndClearsAStopThatMovesWithTheText) {
    JavaEditor editor;
    editor.setBytes("class A {\n    void f() {\n        int x = 1;\n    }\n}\n");
    EditorMarks marks(editor);
    editor.resize(600, 400);
    editor.show();
    QSignalSpy changed(&marks, &EditorMarks::stopsChanged);

    clickStopMargin(editor, marks, 3);
    EXPECT_EQ(marks.stopLines(), QList<int>{3});
    EXPECT_EQ(changed.count(), 1);
    // A click in the editor's own bookmark margin is not a stop.
    QTest::mouseClick(editor.viewport(), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(marks.stopLines(), QList<int>{3});

    editor.insertAt("// top\n", 0, 0);
    EXPECT_EQ(marks.stopLines(), QList<int>{4});
    clickStopMargin(editor, marks, 4);
    EXPECT_TRUE(marks.stopLines().isEmpty());

    marks.toggle(2);
    marks.showCurrentLine(5);
    EXPECT_EQ(marks.currentLine(), 5);
    EXPECT_EQ(marks.stopLines(), QList<int>{2});
    marks.showCurrentLine(0);
    EXPECT_EQ(marks.currentLine(), 0);
    EXPECT_EQ(marks.stopLines(), QList<int>{2});
}

// The middle of the cell of a margin beside a line (from 1), in the viewport.
QPoint marginCell(JavaEditor& editor, int margin, int line) {
    // Margins stand side by side from the left, so x is the widths before this one plus half its
    // own: widths 10 and 20 give 10 + 10 = 20 for margin 1.
    int x = 0;
    for (int m = 0; m < margin; ++m)
        x += editor.marginWidth(m);
    // Scintilla counts lines from 0, the callers from 1.
    const long position = editor.SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, line - 1);
    const int y = int(editor.SendScintilla(QsciScintilla::SCI_POINTYFROMPOSITION, 0, position));
    const int height = int(editor.SendScintilla(QsciScintilla::SCI_TEXTHEIGHT, line - 1));
    return QPoint(x + editor.marginWidth(margin) / 2, y + height / 2);
}

TEST(DebugPanelsTest, AStopMarkLooksUnlikeAnErrorMarkAndSaysWhatItDoes) {
    JavaEditor editor;
    editor.setBytes("class A {\n    void f() {\n        int x = 1;\n    }\n}\n");
    EditorMarks marks(editor);
    editor.resize(600, 400);
    editor.show();
    marks.toggle(3);
    editor.setProblemMarks({ProblemMark{1, 4, 8, false, "x"}}); // an error on line 2
    // Runs the event loop so that pending layout and painting are done before the grab.
    QTest::qWait(50);
    const QImage shown = editor.viewport()->grab().toImage();
    // The error is a red dot; the stop sign has a white bar across its middle.
    int errorMargin = -1;
    for (int m = 0; m < marks.margin() && errorMargin < 0; ++m) {
        const QColor c = shown.pixelColor(marginCell(editor, m, 2));
        if (c.red() > 150 && c.green() < 100)
            errorMargin = m;
    }
    // Ends the test here, since marginCell below needs a real margin number, not -1.
    ASSERT_GE(errorMargin, 0) << "no red error mark in any margin";
    EXPECT_EQ(shown.pixelColor(marginCell(editor, marks.margin(), 3)), QColor(Qt::white));
    EXPECT_NE(shown.pixelColor(marginCell(editor, errorMargin, 2)), QColor(Qt::white));

    const QPoint stop = marginCell(editor, marks.margin(), 3);
    EXPECT_EQ(marks.tipAt(stop.x(), stop.y()), QString::fromUtf8(DebugTexts::kStopMarkTip));
    const QPoint noStop = marginCell(editor, marks.margin(), 2);
    EXPECT_EQ(marks.tipAt(noStop.x(), noStop.y()), QString());
    EXPECT_EQ(marks.tipAt(editor.viewport()->width() - 5, stop.y()), QString()); // over the text
}

// Fields not given here keep StepperRow's defaults. Depth 0 is a variable, depth 1 something
// inside the nearest row of depth 0 before it.
StepperRow row(int depth, const QString& name, const QString& value, bool changed = false) {
    StepperRow r;
    r.depth = depth;
    r.name = name;
    r.value = value;
    r.changed = changed;
    return r;
}

TEST(DebugPanelsTest, VariablesOpenByRowsReadAsShownAndChangedOnesStandOut) {
    VariablesPanel panel;
    StepperMessage stop;
    stop.frames = {{0, "fact(n = 1)", 5, "Main.java"}, {1, "main", 12, "Main.java"}};
    // Has no name or value, only the count of elements not listed, and is shown as "… ещё 900".
    StepperRow more;
    more.depth = 1;
    more.more = 900;
    // Five rows make three top-level items: the two of depth 1 go under a, which precedes them.
    stop.rows = {row(0, "sum", "15", true), row(0, "a", "int[1000]"), row(1, "a[0]", "3"), more,
                 row(0, "name", "\"Вася\"")};
    panel.showStop(stop);

    QTreeWidget* tree = panel.variables();
    EXPECT_EQ(tree->accessibleName(), "Переменные");
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    EXPECT_EQ(tree->topLevelItem(0)->data(0, Qt::AccessibleTextRole).toString(), "sum = 15");
    EXPECT_TRUE(tree->topLevelItem(0)->font(0).bold());
    EXPECT_FALSE(tree->topLevelItem(2)->font(0).bold());
    QTreeWidgetItem* array = tree->topLevelItem(1);
    ASSERT_EQ(array->childCount(), 2);
    EXPECT_EQ(array->child(0)->text(0), "a[0] = 3");
    EXPECT_EQ(array->child(1)->data(0, Qt::AccessibleTextRole).toString(), "… ещё 900");
    EXPECT_EQ(tree->topLevelItem(2)->text(0), "name = \"Вася\"");

    QListWidget* stack = panel.callStack();
    EXPECT_EQ(stack->accessibleName(), "Стек вызовов");
    ASSERT_EQ(stack->count(), 2);
    EXPECT_EQ(stack->item(0)->text(), "fact(n = 1), строка 5");
    EXPECT_EQ(stack->item(1)->data(Qt::AccessibleTextRole).toString(), "main, строка 12");
    QSignalSpy chosen(&panel, &VariablesPanel::frameChosen);
    // visualItemRect and the click need a list that is laid out, so the panel is shown first.
    panel.show();
    QTest::mouseClick(stack->viewport(), Qt::LeftButton, {},
                      stack->visualItemRect(stack->item(1)).center());
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen[0][0].toInt(), 1);
}

TEST(DebugPanelsTest, ConsoleSendsTypedLinesClosesInputAndCutsAFlood) {
    ConsolePanel console;
    EXPECT_EQ(console.accessibleName(), "Консоль");
    QSignalSpy lines(&console, &ConsolePanel::lineEntered);
    QSignalSpy ended(&console, &ConsolePanel::inputEnded);
    console.append("Как тебя зовут? ");
    console.input()->setText("Вася");
    // Return sends the text with a line end as UTF-8, echoes it after the prompt and empties the
    // field.
    QTest::keyClick(console.input(), Qt::Key_Return);
    ASSERT_EQ(lines.count(), 1);
    EXPECT_EQ(lines[0][0].toByteArray(), QString("Вася\n").toUtf8());
    EXPECT_EQ(console.output()->toPlainText(), "Как тебя зовут? Вася\n");
    EXPECT_TRUE(console.input()->text().isEmpty());

    EXPECT_EQ(console.endOfInput()->text(), "Конец ввода");
    console.endOfInput()->click();
    EXPECT_EQ(ended.count(), 1);
    EXPECT_FALSE(console.input()->isEnabled());

    // Reset opens the input again and also drops the old output, or the count below would be
    // larger.
    console.reset();
    EXPECT_TRUE(console.input()->isEnabled());
    console.setOutputLimit(5000);
    const QString line = QString(99, 'x') + '\n';
    for (int i = 0; i < 60; ++i)
        console.append(line);
    const QString shown = console.output()->toPlainText();
    EXPECT_TRUE(shown.endsWith(QString::fromUtf8(DebugTexts::kOutputCut)));
    // 60 lines of 100 characters make 6000; the limit of 5000 keeps 50 lines, and 50 × 99 = 4950
    // without their line ends. Line ends are taken off so that the count holds whether or not one
    // stands before the notice.
    EXPECT_EQ(shown.size() - shown.count('\n'),
              4950 + QString::fromUtf8(DebugTexts::kOutputCut).size());
}

// The boxes of the pictures under the tree's rows, as a screen reader names them, with "*" for
// a changed one, and the index names under each box.
struct Picture {
    QStringList boxes;
    // Each as column:name, so "1:i" means i under column 1.
    QStringList indices;
};

QList<Picture> pictures(VariablesPanel& panel) {
    QList<Picture> all;
    for (ArrayPicture* p : panel.variables()->findChildren<ArrayPicture*>()) {
        Picture seen;
        // The cast is unchecked: it relies on ArrayPicture laying itself out in a QGridLayout.
        auto* grid = static_cast<QGridLayout*>(p->layout());
        for (int r = 0; r < grid->rowCount(); ++r)
            for (int c = 0; c < grid->columnCount(); ++c) {
                QLayoutItem* item = grid->itemAtPosition(r, c);
                // An empty cell has no item, and a cell that holds something other than a label
                // gives null here; both are skipped.
                auto* label = item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
                if (!label)
                    continue;
                // The object name tells a box from an index name, and its ending "changed" gives
                // the star.
                if (label->objectName().startsWith("debug.array_box"))
                    seen.boxes << label->accessibleName() +
                                      (label->objectName().endsWith("changed") ? "*" : "");
                else if (label->objectName() == "debug.array_index")
                    seen.indices << QString("%1:%2").arg(c).arg(label->text());
            }
        all << seen;
    }
    return all;
}

TEST(DebugPanelsTest, ArraysOfNumbersAreDrawnAsBoxesWithTheirIndexVariablesUnderThem) {
    VariablesPanel panel;
    StepperRow i = row(0, "i", "1");
    i.section = "local";
    StepperRow j = row(0, "j", "2");
    j.section = "local";
    StepperRow far = row(0, "far", "7"); // no index of a: nothing under the boxes
    far.section = "local";
    StepperRow a = row(0, "a", "int[3]");
    a.section = "local";
    panel.showRows({i,
                    j,
                    far,
                    a,
                    row(1, "a[0]", "5"),
                    row(1, "a[1]", "1", true),
                    row(1, "a[2]", "3", true),
                    row(0, "s", "String[1]"),
                    row(1, "s[0]", "\"x\""),
                    row(0, "c", "char[2]"),
                    row(1, "c[0]", "'h' (104)"),
                    row(1, "c[1]", "'i' (105)"),
                    row(0, "m", "int[2][]"),
                    row(1, "m[0]", "int[2]"),
                    row(2, "m[0][0]", "1"),
                    row(2, "m[0][1]", "2"),
                    row(1, "m[1]", "int[2]"),
                    row(2, "m[1][0]", "3"),
                    row(2, "m[1][1]", "4", true),
                    row(0, "big", "int[101]")});
    // Drawn when opened, as the pupil opens an array to look at it.
    EXPECT_TRUE(pictures(panel).isEmpty());
    // Opening the top-level rows is what creates the pictures; m[0] and m[1] stay closed and m is
    // still drawn whole.
    for (int i = 0; i < panel.variables()->topLevelItemCount(); ++i)
        panel.variables()->topLevelItem(i)->setExpanded(true);
    const QList<Picture> shown = pictures(panel);
    ASSERT_EQ(shown.size(), 3); // a, c and m; not the strings, not 101 elements
    EXPECT_EQ(shown[0].boxes, (QStringList{"a[0] = 5", "a[1] = 1*", "a[2] = 3*"}));
    // i = 1 and j = 2 stand under the columns of a[1] and a[2]; far = 7 is past the last index, 2.
    EXPECT_EQ(shown[0].indices, (QStringList{"1:i", "2:j"}));
    EXPECT_EQ(shown[1].boxes, (QStringList{"c[0] = 'h' (104)", "c[1] = 'i' (105)"}));
    // The table row by row: m[0][0] m[0][1], then m[1][0] m[1][1].
    EXPECT_EQ(shown[2].boxes,
              (QStringList{"m[0][0] = 1", "m[0][1] = 2", "m[1][0] = 3", "m[1][1] = 4*"}));
    // The picture is the array's first child, seen when the pupil opens the array.
    QTreeWidgetItem* array = panel.variables()->topLevelItem(3);
    ASSERT_EQ(array->text(0), "a = int[3]");
    EXPECT_NE(qobject_cast<ArrayPicture*>(panel.variables()->itemWidget(array->child(0), 0)),
              nullptr);
    // The picture takes child 0, so the elements' own rows start at child 1.
    EXPECT_EQ(array->child(1)->text(0), "a[0] = 5");
}

} // namespace
