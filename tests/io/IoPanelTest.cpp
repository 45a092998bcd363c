#include "io/IoPanel.h"
#include "EnvironmentGuard.h"
#include "WaitUntil.h"
#include "WindowFixture.h"
#include "check/DiagnosticsPanel.h"
#include "editor/JavaEditor.h"

#include <QAction>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QTest>
#include <QTextCursor>
#include <QToolButton>
#include <ctime>
#include <gtest/gtest.h>

namespace {

// What the pupil types over a page's whole text; setPlainText would leave it unmodified.
void type(QPlainTextEdit& page, const QString& text) {
    page.selectAll();
    page.insertPlainText(text);
}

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

// The widgets the Tab key stops at, in its order, starting after the window itself.
QList<QWidget*> tabStops(QWidget& window) {
    QList<QWidget*> stops;
    for (QWidget* w = window.nextInFocusChain(); w != &window; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled() &&
            !w->focusProxy())
            stops << w;
    return stops;
}

// The panel's contents are made only when the pupil first shows it, yet it stands where it
// always stood: between the error list and the message pane, at its height, and Tab reaches it
// between the editor and the message pane. Showing it takes no focus.
TEST_F(IoPanelTest, MadeOnFirstShowInItsPlaceAndTabOrder) {
    f.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.window.get()));
    auto* shown = f.window->findChild<IoPanel*>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->findChild<QWidget*>(), nullptr) << "its contents made before it was shown";
    QWidget* focused = f.window->focusWidget();
    ASSERT_NE(focused, nullptr);

    f.trigger("cmd.toggle_io");
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->pages()->currentWidget(), shown->output());
    EXPECT_EQ(f.window->focusWidget(), focused);

    auto* splitter = qobject_cast<QSplitter*>(shown->parentWidget());
    ASSERT_NE(splitter, nullptr);
    // The error list, made when first needed, comes right above it.
    DiagnosticsPanel* errors = f.window->diagnosticsPanel();
    const int at = splitter->indexOf(shown);
    EXPECT_EQ(splitter->widget(at - 1), errors);
    EXPECT_TRUE(splitter->widget(at + 1)->isAncestorOf(f.window->messagePane()));
    ASSERT_TRUE(WaitUntil([shown] { return shown->height() > 0; }, 5000)); // laid out
    EXPECT_EQ(shown->height(), 100);
    EXPECT_EQ(shown->width(), splitter->width());

    const QList<QWidget*> stops = tabStops(*f.window);
    QList<int> inPanel;
    for (int i = 0; i < stops.size(); ++i)
        if (shown->isAncestorOf(stops[i]))
            inPanel << i;
    ASSERT_FALSE(inPanel.isEmpty());
    EXPECT_EQ(inPanel.last() - inPanel.first() + 1, inPanel.size()) << "Tab leaves the panel";
    ASSERT_GT(inPanel.first(), 0);
    ASSERT_LT(inPanel.last() + 1, stops.size());
    EXPECT_EQ(stops[inPanel.first() - 1], f.window->editor());
    EXPECT_EQ(stops[inPanel.last() + 1], f.window->messagePane());
}

TEST_F(IoPanelTest, SaveWritesOnlyThePagesThePupilChanged) {
    f.trigger("cmd.io_save"); // both pages empty and untouched: no file appears
    EXPECT_FALSE(QFile::exists(f.ide.file("prog/input.txt")));
    EXPECT_FALSE(QFile::exists(f.ide.file("prog/output.txt")));

    // A cp1251 input with CR LF would not survive the trip through its page: untouched, it
    // keeps every byte, and the missing output.txt stays missing.
    const QByteArray cp1251 = "\xCF\xF0\xE8\xE2\xE5\xF2 3 4\r\n5\r\n";
    f.ide.write("prog/input.txt", cp1251);
    f.trigger("cmd.io_reload");
    f.trigger("cmd.io_save");
    EXPECT_EQ(f.ide.read("prog/input.txt"), cp1251);
    EXPECT_FALSE(QFile::exists(f.ide.file("prog/output.txt")));

    type(*panel().output(), "3\n"); // only the page the pupil changed is written
    f.trigger("cmd.io_save");
    EXPECT_EQ(f.ide.read("prog/input.txt"), cp1251);
    EXPECT_EQ(f.ide.read("prog/output.txt"), "3\n");

    type(*panel().input(), "1 2\nвсё");
    f.trigger("cmd.io_save");
    EXPECT_EQ(f.ide.read("prog/input.txt"), "1 2\nвсё\n");
    type(*panel().output(), ""); // emptied by the pupil: an empty file
    f.trigger("cmd.io_save");
    EXPECT_EQ(f.ide.read("prog/output.txt"), "");
    EXPECT_TRUE(f.dialogs.errors.isEmpty());

    f.trigger("cmd.io_reload"); // what was saved comes back unchanged
    EXPECT_EQ(input(), "1 2\nвсё");
    EXPECT_EQ(output(), "");
}

TEST_F(IoPanelTest, SaveAsksBeforeOverwritingADataFileChangedSinceItWasLoaded) {
    const struct {
        const char* name;
        int answer;
        QByteArray inputAfter;
        QString pageAfter;
        bool outputWritten;
    } answers[] = {
        {"Перезаписать", 0, "typed\n", "typed", true},
        {"Загрузить с диска", 1, "by the program\n", "by the program", true},
        {"Отмена", 2, "by the program\n", "typed", false},
    };
    for (const auto& a : answers) {
        SCOPED_TRACE(a.name);
        f.ide.write("prog/input.txt", "loaded\n");
        QFile::remove(f.ide.file("prog/output.txt"));
        f.start({source});
        f.trigger("cmd.io_reload");
        type(*panel().input(), "typed");
        type(*panel().output(), "result");
        f.ide.write("prog/input.txt", "by the program\n");
        f.dialogs.answerIndex = a.answer;
        f.trigger("cmd.io_save");
        ASSERT_EQ(f.dialogs.choices.size(), 1u);
        EXPECT_TRUE(f.dialogs.choices[0] == ScriptedDialogs::changedFileQuestion("input.txt"))
            << f.dialogs.choices[0].text.toStdString();
        EXPECT_EQ(f.ide.read("prog/input.txt"), a.inputAfter);
        EXPECT_EQ(input(), a.pageAfter);
        EXPECT_EQ(QFile::exists(f.ide.file("prog/output.txt")), a.outputWritten);
        EXPECT_TRUE(f.dialogs.errors.isEmpty());
        f.dialogs.choices.clear();

        // What the panel wrote or loaded is what it now knows: no second question. A cancel
        // knows nothing new and asks again.
        f.dialogs.answerIndex = -1;
        type(*panel().input(), "again");
        f.trigger("cmd.io_save");
        const bool cancelled = a.answer == 2;
        EXPECT_EQ(f.dialogs.choices.size(), cancelled ? 1u : 0u);
        EXPECT_EQ(f.ide.read("prog/input.txt"), cancelled ? "by the program\n" : "again\n");
        f.dialogs.choices.clear();
    }
}

TEST_F(IoPanelTest, DataFilesStayWithTheFileLastOpened) {
    f.ide.makeDir("copy");
    f.dialogs.fileToSave = f.ide.file("copy/Main.java");
    f.trigger("cmd.save_as");
    ASSERT_EQ(f.session.editing.ActiveFile, f.dialogs.fileToSave);

    type(*panel().input(), "9");
    f.trigger("cmd.io_save");
    EXPECT_EQ(f.ide.read("prog/input.txt"), "9\n");
    EXPECT_FALSE(QFile::exists(f.ide.file("copy/input.txt")));
}

TEST_F(IoPanelTest, FailuresGoToTheErrorDialog) {
    // input.txt cannot be written: output.txt is left alone.
    f.ide.makeDir("prog/input.txt");
    f.ide.write("prog/output.txt", "old\n");
    type(*panel().input(), "1 2");
    type(*panel().output(), "new");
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
    type(*panel().input(), "1 2");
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

TEST_F(LargeDataFileTest, TheNoticeIsNeverWrittenEvenWithTextTypedAfterIt) {
    const struct {
        const char* name;
        QString typed;
        QByteArray fileEnd; // after the lines shown
        QString pageEnd;
    } cases[] = {
        {"on a line below it", "\nмоё", "\nмоё\n", "\nмоё"},
        {"on its own line", " моё", "\n моё\n", "\n моё"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (&c != cases)
            SetUp(); // the case before cut the file
        f.trigger("cmd.io_reload");
        const QString shown = output().section('\n', 0, -2);
        panel().output()->moveCursor(QTextCursor::End);
        panel().output()->insertPlainText(c.typed);
        f.dialogs.answerYes = true;
        f.trigger("cmd.io_save");
        const QByteArray written = f.ide.read("prog/output.txt");
        EXPECT_FALSE(written.contains("показаны только")) << written.right(100).toStdString();
        EXPECT_EQ(written, shown.toUtf8() + c.fileEnd);
        EXPECT_EQ(output(), shown + c.pageEnd);
    }
}

TEST_F(IoPanelTest, ButtonsRunTheirCommandsAndHaveNames) {
    f.trigger("cmd.toggle_io"); // the buttons are made when the panel is first shown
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
