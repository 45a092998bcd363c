// The class check as a teacher does it: the real main window on a real X server with a real
// window manager, the command from the menu "Проверка", both folders chosen, the window
// "Работы класса" filling as the pupils are checked, and the results saved.

#include "../classroom/ClassFixture.h"
#include "WindowFixture.h"
#include "classroom/ClassWindow.h"
#include "editor/JavaEditor.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The codes of the rows filled so far that the table shows cut ("W…" for "WA").
QStringList cutCodes(const QTableWidget& table, int tests) {
    QStringList cut;
    const int margin =
        table.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &table) + 1;
    for (int row = 0; row < table.rowCount(); ++row)
        for (int column = 1; column <= tests; ++column)
            if (const QTableWidgetItem* cell = table.item(row, column)) {
                const int room = table.columnWidth(column) - 2 * margin;
                if (QFontMetrics(cell->font()).elidedText(cell->text(), Qt::ElideRight, room) !=
                    cell->text())
                    cut << cell->text();
            }
    return cut;
}

TEST(ClassOnDisplayTest, TheWindowFillsAsPupilsAreCheckedAndSavesBothFiles) {
    if (QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "Xvfb, openbox or xdotool is not installed: no run on a real X server";
    const ClassFixture fixture;
    WindowFixture f;
    QFile::copy(QStringLiteral(OMBREL_CHECKER_JAR), f.ide.file("ombrel-checker.jar"));
    f.start();
    f.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.window.get(), 10000));
    f.dialogs.foldersToChoose = {fixture.task(), fixture.work()};
    f.trigger("cmd.check_class");
    auto* window = f.window->findChild<ClassWindow*>();
    ASSERT_TRUE(window) << f.dialogs.messages.join('\n').toStdString();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->accessibleName(), "Работы класса");
    EXPECT_EQ(window->table()->rowCount(), 7);
    ASSERT_EQ(window->table()->columnCount(), 7); // the pupil, three tests, passed, time, report
    EXPECT_EQ(window->table()->item(5, 6)->text(), "1 из 1");

    // The bar moves while the class is checked, and its end fills every row.
    // At the window's default size every code stays whole, also while the rows fill.
    QList<int> seen;
    QStringList cut;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            if (seen.isEmpty() || seen.last() != window->progress()->value()) {
                seen << window->progress()->value();
                cut << cutCodes(*window->table(), 3);
            }
            return window->saveButton()->isEnabled();
        },
        180000));
    cut << cutCodes(*window->table(), 3);
    EXPECT_TRUE(cut.isEmpty()) << cut.join(' ').toStdString();
    EXPECT_EQ(window->progress()->value(), 7);
    EXPECT_GE(seen.size(), 3) << "the bar did not move on its way";
    EXPECT_FALSE(window->stopButton()->isEnabled());
    EXPECT_EQ(window->status()->text(), "Проверено работ: 7 из 7");
    QTableWidgetItem* wrong = window->table()->item(1, 1);
    EXPECT_EQ(wrong->text(), "WA");
    EXPECT_EQ(wrong->toolTip(), "Неверный ответ");
    EXPECT_EQ(wrong->background().color(), QColor("#f6c4c4"));
    EXPECT_EQ(window->table()->item(1, 4)->text(), "1 из 3");
    EXPECT_EQ(window->table()->item(5, 6)->text(), "1 из 1 (не совпадает: другие тесты)");
    EXPECT_TRUE(window->table()->item(5, 6)->font().bold());
    EXPECT_EQ(window->table()->item(0, 6)->text(), "3 из 3");
    EXPECT_FALSE(window->table()->item(0, 6)->font().bold());
    EXPECT_EQ(window->table()->item(3, 5)->text(), "1000");

    QTest::mouseClick(window->saveButton(), Qt::LeftButton);
    const QString csv = fixture.work() + "/итоги.csv";
    const QString html = fixture.work() + "/итоги.html";
    ASSERT_TRUE(QFileInfo::exists(csv));
    ASSERT_TRUE(QFileInfo::exists(html));
    QFile saved(csv);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().startsWith("\xEF\xBB\xBFУченик,01,02,03,"));
    EXPECT_EQ(window->status()->text(), "Итоги сохранены: " + csv + " и " + html);

    // A double click opens the pupil's work: the source, read-only, and the first failed test.
    const QRect cell = window->table()->visualItemRect(window->table()->item(1, 0));
    // As a real double click arrives: a press and release first, then the double click.
    QTest::mouseClick(window->table()->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(window->table()->viewport(), Qt::LeftButton, {}, cell.center());
    QDialog* work = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (work = window->findChild<QDialog*>("pupilWork")) != nullptr; }, 5000));
    EXPECT_EQ(work->windowTitle(), "Работа: Белова");
    QStringList labels;
    for (const QLabel* label : work->findChildren<QLabel*>())
        labels << label->text();
    EXPECT_TRUE(labels.contains("Первый непройденный тест: 01 (Неверный ответ)\nстрока 1: "
                                "ожидалось «5», получено «6»"))
        << labels.join(" | ").toStdString();
    QStringList texts;
    for (const QPlainTextEdit* view : work->findChildren<QPlainTextEdit*>())
        texts << view->toPlainText();
    texts.sort();
    EXPECT_EQ(texts, (QStringList{"2 3\n", "5\n", "6\n"}));

    const auto* editor = work->findChild<JavaEditor*>();
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->isReadOnly());
    EXPECT_TRUE(editor->bytes().contains("in.nextInt() * in.nextInt()"));
    EXPECT_FALSE(work->findChild<QPlainTextEdit*>("standardError")) << "Белова wrote none";

    // A program that crashed: the start of what it wrote to standard error is in its work.
    const QRect crashed = window->table()->visualItemRect(window->table()->item(2, 0));
    QTest::mouseClick(window->table()->viewport(), Qt::LeftButton, {}, crashed.center());
    QTest::mouseDClick(window->table()->viewport(), Qt::LeftButton, {}, crashed.center());
    QDialog* crash = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (QDialog* d : window->findChildren<QDialog*>("pupilWork"))
                if (d->windowTitle() == "Работа: Волков")
                    crash = d;
            return crash != nullptr;
        },
        5000));
    const auto* errors = crash->findChild<QPlainTextEdit*>("standardError");
    ASSERT_TRUE(errors);
    EXPECT_TRUE(errors->toPlainText().contains("ArrayIndexOutOfBoundsException"))
        << errors->toPlainText().toStdString();

    // The works belong to the class window: they close with it.
    const QPointer<QDialog> first(work), second(crash);
    window->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !first->isVisible() && !second->isVisible(); }, 5000));
    EXPECT_TRUE(f.dialogs.errors.isEmpty()) << f.dialogs.errors.join('\n').toStdString();
}

} // namespace
