// The class check as a teacher does it: the real main window on a real X server with a real
// window manager, the command from the menu "Проверка", both folders chosen, the window
// "Работы класса" filling as the pupils are checked, and the results saved.

#include "../classroom/ClassFixture.h"
#include "../classroom/SimilarClass.h"
#include "WindowFixture.h"
#include "classroom/ClassWindow.h"
#include "classroom/SimilarWorksTab.h"
#include "editor/JavaEditor.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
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

// The similar works of a class as the teacher sees them: the tab with the pairs over the
// threshold, the threshold moved, a pair side by side with its stretches marked alike on both
// sides, and the CSV and the page saved with them.
TEST(ClassOnDisplayTest, SimilarWorksAreListedAndShownSideBySide) {
    if (QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "Xvfb, openbox or xdotool is not installed: no run on a real X server";
    const ClassFixture fixture;
    TempIdeFolder work;
    for (const SimilarClass::Pupil& p : SimilarClass::Works())
        work.write(QString::fromUtf8(p.name) + "/Main.java", p.source);
    fixture.root.write("task/заготовка.java", SimilarClass::kSkeleton);
    WindowFixture f;
    QFile::copy(QStringLiteral(OMBREL_CHECKER_JAR), f.ide.file("ombrel-checker.jar"));
    f.start();
    f.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.window.get(), 10000));
    f.dialogs.foldersToChoose = {fixture.task(), work.path()};
    f.trigger("cmd.check_class");
    auto* window = f.window->findChild<ClassWindow*>();
    ASSERT_TRUE(window) << f.dialogs.messages.join('\n').toStdString();
    auto* tabs = window->findChild<QTabWidget*>();
    ASSERT_TRUE(tabs);
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(1), "Похожие работы");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return window->saveButton()->isEnabled() && window->similarWorks().isDone(); },
        180000));
    tabs->setCurrentIndex(1);
    SimilarWorksTab* tab = window->similarTab();
    QTableWidget* pairs = tab->table();
    EXPECT_EQ(tab->threshold(), 70);
    // The three copies with Аня and with each other; nobody else.
    ASSERT_EQ(pairs->rowCount(), 6) << tab->status()->text().toStdString();
    EXPECT_EQ(tab->status()->text(), "Похожих пар (общее от 70 %): 6 из 21");
    EXPECT_EQ(pairs->item(0, 0)->text() + " " + pairs->item(0, 1)->text(), "Аня Борис");
    EXPECT_EQ(pairs->item(0, 2)->text(), "100");
    for (int row = 1; row < pairs->rowCount(); ++row)
        EXPECT_LE(pairs->item(row, 2)->text().toInt(), pairs->item(row - 1, 2)->text().toInt());
    tab->thresholdBox()->setValue(88);
    EXPECT_EQ(pairs->rowCount(), 3);
    tab->thresholdBox()->setValue(70);

    const QRect cell = pairs->visualItemRect(pairs->item(1, 0));
    QTest::mouseClick(pairs->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(pairs->viewport(), Qt::LeftButton, {}, cell.center());
    QDialog* side = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (side = tab->findChild<QDialog*>("similarPair")) != nullptr; }, 5000));
    EXPECT_TRUE(side->windowTitle().startsWith("Похожи: "));
    EXPECT_FALSE(side->windowTitle().contains("списал"));
    auto* left = side->findChild<JavaEditor*>("similarLeft");
    auto* right = side->findChild<JavaEditor*>("similarRight");
    ASSERT_TRUE(left && right);
    EXPECT_TRUE(left->isReadOnly() && right->isReadOnly());
    // The first line of a copied method lies in a stretch on both sides, in one colour.
    const auto colourAt = [](JavaEditor* editor, const QByteArray& what) {
        const int at = int(editor->bytes().indexOf(what));
        const long on = editor->SendScintilla(QsciScintillaBase::SCI_INDICATORALLONFOR, at);
        return at < 0 ? -2 : on;
    };
    const long colour = colourAt(left, "for (int i = 1;");
    EXPECT_GT(colour, 0);
    bool alike = false;
    for (int at = 0; at < right->bytes().size() && !alike; ++at)
        alike = right->SendScintilla(QsciScintillaBase::SCI_INDICATORALLONFOR, at) == colour;
    EXPECT_TRUE(alike) << "no stretch on the right has the left one's colour";
    EXPECT_TRUE(QTest::qWaitForWindowExposed(side, 5000));

    QTest::mouseClick(window->saveButton(), Qt::LeftButton);
    QFile csv(work.file("итоги.csv")), html(work.file("итоги.html"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    const QStringList rows = QString::fromUtf8(csv.readAll().mid(3)).split("\r\n");
    EXPECT_TRUE(rows[0].endsWith(",Похожа на"));
    EXPECT_TRUE(rows[1].startsWith("Аня,") && rows[1].endsWith(",Борис (100 %)"))
        << rows[1].toStdString();
    const QString page = QString::fromUtf8(html.readAll());
    EXPECT_TRUE(page.contains("<h2>Похожие работы</h2>"));
    EXPECT_TRUE(page.contains("<td>Аня</td><td>Борис</td><td>100</td>"));
    EXPECT_TRUE(f.dialogs.errors.isEmpty()) << f.dialogs.errors.join('\n').toStdString();
}

// The teacher's own errors in the window: a checker that does not compile is said with
// javac's first error before any pupil is checked, and nothing can be saved; a checker that
// works gives PE and CF cells, coloured and explained.
TEST(ClassOnDisplayTest, TheWindowSaysABrokenCheckerAndShowsPEAndCF) {
    if (QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "Xvfb, openbox or xdotool is not installed: no run on a real X server";
    TempIdeFolder root;
    root.write("task/задача.ini", "проверщик = Check.java\n");
    root.write("task/Check.java", "public class Check { int x = ; }\n");
    for (const char* name : {"01", "02", "03"}) {
        root.write(QString("task/tests/") + name, QByteArray(name) + "\n");
        root.write(QString("task/tests/") + name + ".a", "x\n");
    }
    root.write("work/Иванов/Main.java",
               "public class Main { public static void main(String[] a) {"
               " System.out.println(new java.util.Scanner(System.in).nextLine()); } }\n");
    WindowFixture f;
    QFile::copy(QStringLiteral(OMBREL_CHECKER_JAR), f.ide.file("ombrel-checker.jar"));
    f.start();
    f.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.window.get(), 10000));
    f.dialogs.foldersToChoose = {root.file("task"), root.file("work")};
    f.trigger("cmd.check_class");
    auto* window = f.window->findChild<ClassWindow*>();
    ASSERT_TRUE(window) << f.dialogs.messages.join('\n').toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->stopButton()->isEnabled(); }, 180000));
    EXPECT_TRUE(window->status()->text().startsWith(
        "Проверщик задачи «Check.java» не компилируется: Строка 1"))
        << window->status()->text().toStdString();
    EXPECT_FALSE(window->saveButton()->isEnabled());
    EXPECT_EQ(window->table()->item(0, 1), nullptr) << "no pupil's cell claims anything";

    // 01 accepted, 02 in the wrong form, 03 the checker's own failure.
    root.write(
        "task/Check.java",
        "import java.nio.file.*;\npublic class Check {\n"
        "    public static void main(String[] a) throws Exception {\n"
        "        System.exit(Integer.parseInt(Files.readString(Path.of(a[0])).trim()) * 2 - 2);\n"
        "    }\n}\n");
    f.dialogs.foldersToChoose = {root.file("task"), root.file("work")};
    f.trigger("cmd.check_class");
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->saveButton()->isEnabled(); }, 180000));
    EXPECT_EQ(window->status()->text(), "Проверено работ: 1 из 1");
    QStringList codes, colours;
    for (int column = 1; column <= 3; ++column) {
        codes << window->table()->item(0, column)->text();
        colours << window->table()->item(0, column)->background().color().name();
    }
    EXPECT_EQ(codes, (QStringList{"OK", "PE", "CF"}));
    EXPECT_EQ(colours, (QStringList{"#c8f0c8", "#f8f0a8", "#a8a8a8"}));
    EXPECT_TRUE(window->table()->item(0, 3)->toolTip().startsWith("Ошибка проверщика"));
    EXPECT_TRUE(f.dialogs.errors.isEmpty()) << f.dialogs.errors.join('\n').toStdString();
}

} // namespace
