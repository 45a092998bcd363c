// The window "Работы класса" says in a pupil's row what the CSV says only by its code: a
// solution too large to read, and the other names of a work that links stand for.

#include "classroom/ClassWindow.h"
#include "TempIdeFolder.h"
#include "app/Environment.h"
#include "app/JdkTool.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(ClassWindowTest, ATooLargeSolutionAndLinkedNamesAreSaidInTheirRows) {
    TempIdeFolder root;
    root.write("task/задача.ini", "решение = Main.java\n");
    root.write("task/tests/01", "1\n");
    root.write("task/tests/01.a", "1\n");
    root.write("work/Иванов.java",
               "public class Main {\n    public static void main(String[] a) {\n"
               "        System.out.println(1);\n    }\n}\n");
    // The link gives the one solution a second name, so three entries in work/ come out as two
    // rows below.
    ASSERT_TRUE(QFile::link(root.file("work/Иванов.java"), root.file("work/Близнец.java")));
    QFile large(root.write("work/Большой/Main.java", ""));
    // 2 << 20 is 2097152 bytes, past the 1 МБ named in the expected texts; resizing gets there
    // without writing any source.
    ASSERT_TRUE(large.resize(2 << 20));
    const ClassJob job =
        MakeClassJob(root.file("task"), root.file("work"), JdkToolPath(Environment(), "java"),
                     QStringLiteral(OMBREL_CHECKER_JAR));
    ClassWindow window(nullptr);
    window.show();
    window.check(job, root.file("work"));
    // Waiting this way keeps the event loop turning while the check runs; the save button becoming
    // enabled is taken as its end, so the table is read only afterwards.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.saveButton()->isEnabled(); }, 120000));
    QTableWidget& table = *window.table();
    // Fatal on a mismatch, because item() returns null for a missing row and the lines below
    // dereference it.
    ASSERT_EQ(table.rowCount(), 2);
    EXPECT_EQ(table.item(0, 0)->text(), "Большой — файл решения больше 1 МБ");
    EXPECT_EQ(table.item(0, 1)->text(), "CE");
    EXPECT_EQ(table.item(0, 1)->toolTip(),
              "Ошибка компиляции: программа не собралась: файл решения больше 1 МБ");
    EXPECT_EQ(table.item(1, 0)->text(), "Иванов (та же работа, что у Близнец)");
    EXPECT_EQ(table.item(1, 1)->text(), "OK");

    // The signal is emitted directly instead of simulating a mouse. The dialog is looked up right
    // after, so the slot has to open it without blocking.
    emit table.cellDoubleClicked(0, 0);
    auto* work = window.findChild<QDialog*>("pupilWork");
    ASSERT_TRUE(work);
    QStringList labels;
    for (const QLabel* label : work->findChildren<QLabel*>())
        labels << label->text();
    // QStringList::contains compares whole strings, so verdict and reason must share one label,
    // split by the line break.
    EXPECT_TRUE(labels.contains("Первый непройденный тест: 01 (Ошибка компиляции: программа не "
                                "собралась)\nфайл решения больше 1 МБ"))
        << labels.join(" | ").toStdString();
}

} // namespace
