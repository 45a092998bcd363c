#include "io/IoPanel.h"
#include "EnvironmentGuard.h"
#include "WindowFixture.h"

#include <QAction>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextCursor>
#include <QToolButton>
#include <ctime>
#include <gtest/gtest.h>

namespace {

// A program opened from the folder "prog"; its data files live there.
class IoPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        f.ide.makeDir("prog");
        source = f.ide.write("prog/Main.java", "public class Main {}\n");
        f.start({source});
    }
    IoPanel& panel() const { return *f.window->ioPanel(); }
    QString input() const { return panel().input()->toPlainText(); }
    QString output() const { return panel().output()->toPlainText(); }

    EnvironmentGuard guard;
    WindowFixture f;
    QString source;
};

TEST_F(IoPanelTest, ToggleShowsOrHidesAndReloadsBothTimes) {
    f.window->show();
    EXPECT_FALSE(panel().isVisible());
    EXPECT_FALSE(f.action("cmd.toggle_io")->isChecked());
    f.ide.write("prog/input.txt", "3 4\r\n5\n");
    panel().output()->setPlainText("stale");

    f.trigger("cmd.toggle_io");
    EXPECT_TRUE(f.action("cmd.toggle_io")->isChecked());
    EXPECT_TRUE(panel().isVisible());
    EXPECT_EQ(input(), "3 4\n5");
    EXPECT_EQ(output(), ""); // no output.txt yet
    EXPECT_EQ(panel().pages()->currentWidget(), panel().output());

    f.ide.write("prog/output.txt", "7\n");
    f.trigger("cmd.toggle_io");
    EXPECT_FALSE(panel().isVisible());
    EXPECT_EQ(output(), "7");
    EXPECT_EQ(input(), "3 4\n5");
}

TEST_F(IoPanelTest, SaveWritesBothPagesEveryTime) {
    f.trigger("cmd.io_save"); // both pages empty: two empty files
    EXPECT_EQ(f.ide.read("prog/input.txt"), "");
    EXPECT_EQ(f.ide.read("prog/output.txt"), "");
    ASSERT_TRUE(QFile::exists(f.ide.file("prog/output.txt")));

    panel().input()->setPlainText("1 2\nвсё");
    panel().output()->setPlainText("3\n");
    f.trigger("cmd.io_save");
    EXPECT_EQ(f.ide.read("prog/input.txt"), "1 2\nвсё\n");
    EXPECT_EQ(f.ide.read("prog/output.txt"), "3\n");

    f.trigger("cmd.io_reload"); // what was saved comes back unchanged
    EXPECT_EQ(input(), "1 2\nвсё");
    EXPECT_EQ(output(), "3");
}

TEST_F(IoPanelTest, DataFilesStayWithTheFileLastOpened) {
    f.ide.makeDir("copy");
    f.dialogs.fileToSave = f.ide.file("copy/Main.java");
    f.trigger("cmd.save_as");
    ASSERT_EQ(f.session.editing.ActiveFile, f.dialogs.fileToSave);

    panel().input()->setPlainText("9");
    f.trigger("cmd.io_save");
    EXPECT_EQ(f.ide.read("prog/input.txt"), "9\n");
    EXPECT_FALSE(QFile::exists(f.ide.file("copy/input.txt")));
}

TEST_F(IoPanelTest, FailuresGoToTheErrorDialog) {
    // input.txt cannot be written: output.txt is left alone.
    f.ide.makeDir("prog/input.txt");
    f.ide.write("prog/output.txt", "old\n");
    panel().output()->setPlainText("new");
    f.trigger("cmd.io_save");
    ASSERT_EQ(f.dialogs.errors.size(), 1);
    EXPECT_EQ(f.ide.read("prog/output.txt"), "old\n");

    // Nor can it be read: the output page is loaded, the input page stays empty.
    f.trigger("cmd.io_reload");
    EXPECT_EQ(f.dialogs.errors.size(), 2);
    EXPECT_EQ(output(), "old");
    EXPECT_EQ(input(), "");
}

// output.txt of 100 MB, as a program that printed in a loop leaves it.
class LargeDataFileTest : public IoPanelTest {
protected:
    void SetUp() override {
        IoPanelTest::SetUp();
        QByteArray block;
        for (int i = 0; block.size() < 1024 * 1024; ++i)
            block += "строка " + QByteArray::number(i) + "\n";
        block.truncate(1024 * 1024);
        QFile file(f.ide.file("prog/output.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (int i = 0; i < 100; ++i)
            ASSERT_EQ(file.write(block), block.size());
        file.close();
        original = hash();
    }
    QByteArray hash() const {
        QFile file(f.ide.file("prog/output.txt"));
        QCryptographicHash sum(QCryptographicHash::Sha1);
        return file.open(QIODevice::ReadOnly) && sum.addData(&file) ? sum.result() : QByteArray();
    }
    QString lastLine() const { return output().section('\n', -1); }

    QByteArray original;
    const QString notice = "… (показаны только первые 2 МБ из 100 МБ, остальное не загружено)";
};

TEST_F(LargeDataFileTest, PanelShowsTheBeginningQuicklyAndSaysSo) {
    f.window->show();
    // The GUI thread's own time is what the pupil waits for on an idle machine, however busy
    // the machine running the tests is.
    const auto cpuMs = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
    };
    const qint64 before = cpuMs();
    f.trigger("cmd.toggle_io");
    QCoreApplication::processEvents();
    const qint64 spent = cpuMs() - before;
    RecordProperty("gui_thread_cpu_ms", int(spent));
#ifdef __SANITIZE_ADDRESS__
    const qint64 limit = 3000; // the sanitizer build runs the same code several times slower
#else
    const qint64 limit = 1000;
#endif
    EXPECT_LT(spent, limit);
    EXPECT_TRUE(panel().isVisible());
    EXPECT_TRUE(output().startsWith("строка 0\nстрока 1\n"));
    EXPECT_LE(output().toUtf8().size(), 2 * 1024 * 1024 + notice.toUtf8().size());
    EXPECT_EQ(lastLine(), notice);
}

TEST_F(LargeDataFileTest, SaveLeavesTheFileAloneUnlessThePupilChangedItAndAgrees) {
    f.trigger("cmd.io_reload");
    panel().input()->setPlainText("1 2");
    f.trigger("cmd.io_save"); // the output page is unchanged: only input.txt is written
    EXPECT_TRUE(f.dialogs.questions.empty());
    EXPECT_EQ(f.ide.read("prog/input.txt"), "1 2\n");
    EXPECT_EQ(hash(), original);

    panel().output()->moveCursor(QTextCursor::Start);
    panel().output()->insertPlainText("новое ");
    f.trigger("cmd.io_save"); // changed, and the pupil declines
    ASSERT_EQ(f.dialogs.questions.size(), 1u);
    EXPECT_TRUE(f.dialogs.questions[0].text.contains("output.txt"));
    EXPECT_TRUE(f.dialogs.questions[0].text.contains("100 МБ"));
    EXPECT_EQ(f.dialogs.questions[0].yes, "Сохранить и укоротить файл");
    EXPECT_EQ(f.dialogs.questions[0].no, "Не сохранять");
    EXPECT_EQ(hash(), original);
    EXPECT_TRUE(f.dialogs.errors.isEmpty());

    f.dialogs.answerYes = true; // agrees: the file holds what the page shows, notice left out
    const QString shown = output().section('\n', 0, -2);
    f.trigger("cmd.io_save");
    EXPECT_EQ(f.dialogs.questions.size(), 2u);
    EXPECT_EQ(f.ide.read("prog/output.txt"), (shown + "\n").toUtf8());
    EXPECT_TRUE(shown.startsWith("новое строка 0\n"));
    EXPECT_EQ(output(), shown); // the notice went with the rest of the file

    f.trigger("cmd.io_save"); // the page now shows the whole file
    EXPECT_EQ(f.dialogs.questions.size(), 2u);
    EXPECT_EQ(f.ide.read("prog/output.txt"), (shown + "\n").toUtf8());
}

TEST_F(IoPanelTest, ButtonsRunTheirCommandsAndHaveNames) {
    for (const char* id : {"cmd.compile", "cmd.io_run", "cmd.io_save", "cmd.io_reload"}) {
        auto* button = panel().findChild<QToolButton*>(id);
        ASSERT_TRUE(button) << id;
        EXPECT_TRUE(button->text().isEmpty());
        EXPECT_TRUE(button->toolTip().isEmpty()) << button->objectName().toStdString();
        EXPECT_FALSE(button->accessibleName().isEmpty()) << button->objectName().toStdString();
        EXPECT_FALSE(button->icon().isNull());
        EXPECT_TRUE(button->isEnabled());
    }
    f.ide.write("prog/output.txt", "42\n");
    panel().findChild<QToolButton*>("cmd.io_reload")->click();
    EXPECT_EQ(output(), "42");
}

} // namespace
