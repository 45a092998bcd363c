#include "app/QtTranslation.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

QString cancel() {
    return QCoreApplication::translate("QPlatformTheme", "Cancel");
}

bool russianInstalled() {
    return QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_ru.qm");
}

// Each test runs in a process of its own, so each starts with Qt's English texts.
TEST(QtTranslationTest, QtsTextsTurnRussianAtTheFirstPressNotBefore) {
    if (!russianInstalled())
        GTEST_SKIP() << "no qtbase_ru.qm on this machine";
    QtTranslation::LoadOnFirstInput();
    QWidget window;
    window.show();
    QCoreApplication::processEvents();
    QTest::mouseMove(&window, QPoint(5, 5)); // a move presses nothing
    EXPECT_EQ(cancel(), "Cancel");
    QTest::keyClick(&window, Qt::Key_A);
    EXPECT_EQ(cancel(), QString::fromUtf8("Отмена"));
    QtTranslation::Load(); // once is enough
    EXPECT_EQ(cancel(), QString::fromUtf8("Отмена"));
}

TEST(QtTranslationTest, ADialogAsksForThemAtOnce) {
    if (!russianInstalled())
        GTEST_SKIP() << "no qtbase_ru.qm on this machine";
    QtTranslation::LoadOnFirstInput();
    EXPECT_EQ(cancel(), "Cancel");
    QtTranslation::Load();
    EXPECT_EQ(cancel(), QString::fromUtf8("Отмена"));
}

} // namespace
