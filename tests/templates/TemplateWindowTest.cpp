/*
 * Drives the template window through its real widgets: typing in the filter, mouse clicks on
 * titles and button presses, then checks the preview, the clipboard and the target editor. The
 * fixture tests build the window directly over a bare editor, while the last test opens it from
 * the application's menu action. Expected texts come from the catalogue, so a changed sample
 * mostly needs no change here, but the entry indices, the count of 49 lines and the Benchmark
 * selection are fixed by hand.
 */
#include "templates/TemplateWindow.h"
#include "WindowFixture.h"
#include "editor/JavaEditor.h"
#include "editor/JavaLexer.h"
#include "templates/TemplateCatalogue.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTest>
#include <QTimer>
#include <Qsci/qsciscintilla.h>
#include <gtest/gtest.h>

namespace {

QString sample(int entry) {
    // Joining puts newlines between lines and none after the last: lines "a" and "b" give "a\nb".
    // That is the preview's form; the text appended to an editor has a newline after its last line
    // as well.
    return TemplateCatalogue::entries()[entry].lines.join('\n');
}

class TemplateWindowTest : public ::testing::Test {
protected:
    QStringList shownTitles() const {
        QStringList titles;
        for (int i = 0; i < window.titles()->count(); ++i)
            titles << window.titles()->item(i)->text();
        return titles;
    }
    // The title must be in the list as currently filtered, and the window needs a size and a
    // layout first, so callers resize and show it. A failed ASSERT leaves this helper but not the
    // calling test.
    void clickTitle(const QString& title) {
        const auto found = window.titles()->findItems(title, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << title.toStdString();
        // The item's rectangle is in viewport coordinates, so the click goes to the viewport and
        // not to the list widget.
        const QRect rect = window.titles()->visualItemRect(found.first());
        QTest::mouseClick(window.titles()->viewport(), Qt::LeftButton, {}, rect.center());
    }
    // Hits empty space only while the titles end above the bottom of the list, so the window must
    // be tall enough for them.
    void clickBelowTheTitles() {
        QWidget* viewport = window.titles()->viewport();
        QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(10, viewport->height() - 5));
    }

    // Declared before the window, which is constructed with a reference to it: members are built
    // in this order and destroyed in reverse, so the editor outlives the window.
    JavaEditor mainEditor;
    TemplateWindow window{mainEditor};
};

TEST_F(TemplateWindowTest, ShowsEveryTitleAndAnEmptyReadOnlyHighlightedPreview) {
    window.resize(1000, 700);
    window.show();
    EXPECT_EQ(window.windowTitle(), "Шаблоны проектов");
    auto* label = window.findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Фильтр:  ");
    EXPECT_TRUE(label->font().bold());
    EXPECT_EQ(window.useButton()->text(), "Использовать");
    EXPECT_EQ(window.copyButton()->text(), "Копировать");
    EXPECT_TRUE(window.filter()->text().isEmpty());
    QStringList all;
    for (const CatalogueEntry& entry : TemplateCatalogue::entries())
        all << entry.title;
    EXPECT_EQ(shownTitles(), all);

    // The list left of a splitter, the preview right of it.
    auto* splitter = window.findChild<QSplitter*>();
    ASSERT_NE(splitter, nullptr);
    EXPECT_EQ(splitter->widget(0), window.titles());
    EXPECT_EQ(splitter->widget(1), window.preview());
    EXPECT_TRUE(window.preview()->isReadOnly());
    EXPECT_NE(qobject_cast<JavaLexer*>(window.preview()->lexer()), nullptr);
    EXPECT_GT(window.preview()->marginWidth(0), 0); // line numbers
    EXPECT_EQ(window.preview()->text(), "");
}

TEST_F(TemplateWindowTest, FilterShowsTheTitlesThatContainItInCatalogueOrder) {
    const auto& entries = TemplateCatalogue::entries();
    // Matching is case-sensitive: "Swing" finds entries 0, 1 and 4, "swing" just 4. The empty
    // filter comes after one with no match, which also shows that an emptied list fills again.
    const struct {
        const char* filter;
        QList<int> entries;
    } cases[] = {
        {"Swing", {0, 1, 4}}, {"swing", {4}},        {"JavaFX", {3}},
        {"Нет такого", {}},   {"", {0, 1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        window.filter()->setText(QString::fromUtf8(c.filter));
        QStringList expected;
        for (int entry : c.entries)
            expected << entries[entry].title;
        EXPECT_EQ(shownTitles(), expected) << c.filter;
    }
}

TEST_F(TemplateWindowTest, ClickPreviewsTheSampleAndTheSameClickGivesTheSameText) {
    window.resize(1000, 700);
    window.show();
    clickTitle(TemplateCatalogue::entries()[2].title);
    EXPECT_EQ(window.preview()->text(), sample(2));
    clickTitle(TemplateCatalogue::entries()[2].title);
    EXPECT_EQ(window.preview()->text(), sample(2)); // emptied first, not written twice
    clickTitle(TemplateCatalogue::entries()[3].title);
    EXPECT_EQ(window.preview()->text(), sample(3));
    EXPECT_EQ(window.preview()->lines(), 49);
}

TEST_F(TemplateWindowTest, ChangingTheFilterKeepsThePreviewAndUseAppendsIt) {
    window.resize(1000, 700);
    window.show();
    clickTitle(TemplateCatalogue::entries()[4].title);
    // Entry 4 does not match this filter, so its title leaves the list while its text stays in the
    // preview. Use must therefore take the preview, not the selected title.
    window.filter()->setText("JavaFX");
    EXPECT_TRUE(window.titles()->selectedItems().isEmpty());
    EXPECT_EQ(window.preview()->text(), sample(4));

    mainEditor.setBytes("class Open {}"); // the pupil's text stays in front
    window.useButton()->click();
    // The open last line is ended first, so the sample starts on a line of its own.
    QByteArray expected = "class Open {}\n";
    for (const QString& line : TemplateCatalogue::entries()[4].lines)
        expected += line.toUtf8() + "\n";
    EXPECT_EQ(mainEditor.bytes(), expected);
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(TemplateWindowTest, UseBeforeAnyChoiceAppendsOneEmptyLine) {
    // An empty preview counts as one empty line. "x" gains two newlines, one to end its line and
    // one for the empty line; "x\n" needs just the second. Text with \r\n endings gets \r\n.
    const struct {
        QByteArray before, after;
    } cases[] = {{"", "\n"}, {"x\n", "x\n\n"}, {"x", "x\n\n"}, {"a\r\nb\r\n", "a\r\nb\r\n\r\n"}};
    for (const auto& c : cases) {
        mainEditor.setBytes(c.before);
        // Use closed the window in the previous round, so it is shown again.
        window.show();
        window.useButton()->click();
        EXPECT_EQ(mainEditor.bytes(), c.after) << c.before.toStdString();
        EXPECT_FALSE(window.isVisible());
    }
}

TEST_F(TemplateWindowTest, ClickThatLeavesNoTitleSelectedEmptiesThePreview) {
    window.resize(1000, 700);
    window.show();
    clickTitle(TemplateCatalogue::entries()[0].title);
    ASSERT_EQ(window.preview()->text(), sample(0));
    window.filter()->setText("Swing"); // refilled: nothing selected, the preview stays
    ASSERT_EQ(window.preview()->text(), sample(0));
    // Unlike refilling the list, a click that selects nothing does clear the preview.
    clickBelowTheTitles();
    EXPECT_TRUE(window.titles()->selectedItems().isEmpty());
    EXPECT_EQ(window.preview()->text(), "");
}

TEST_F(TemplateWindowTest, CopyTakesThePreviewSelectionOnly) {
    window.resize(1000, 700);
    window.show();
    QApplication::clipboard()->setText("before");
    clickTitle(TemplateCatalogue::entries()[2].title);
    window.copyButton()->click(); // nothing selected
    EXPECT_EQ(QApplication::clipboard()->text(), "before");

    // Lines and columns count from 0 and the end column is exclusive: columns 0 to 23 of the
    // fourth line cover the 23 characters expected below.
    window.preview()->setSelection(3, 0, 3, 23);
    window.copyButton()->click();
    EXPECT_EQ(QApplication::clipboard()->text(), "public class Benchmark{");
    EXPECT_TRUE(window.isVisible()); // copying leaves the window open
    EXPECT_EQ(window.preview()->text(), sample(2));
}

TEST(TemplateCommandTest, OpensTheOneWindowMaximisedAndUseLeavesTheFileAlone) {
    WindowFixture f;
    const QString path = f.ide.write("Mine.java", "class Mine {}\n");
    f.start({path});
    ASSERT_TRUE(f.action("cmd.templates")->isEnabled());

    int opened = 0;
    // Runs inside the modal window's event loop. Its ASSERT leaves just the lambda, so the counter
    // is what tells the test that the window was really found.
    auto useWhenOpen = [&] {
        auto* window = qobject_cast<TemplateWindow*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        ++opened;
        EXPECT_TRUE(window->windowState() & Qt::WindowMaximized);
        EXPECT_EQ(window->parent(), f.window.get());
        window->useButton()->click();
    };
    // Queued before the trigger, because the trigger does not return until the modal window
    // closes, and the click on Use is what closes it.
    QTimer::singleShot(0, useWhenOpen);
    f.trigger("cmd.templates");
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(f.window->editor()->bytes(), QByteArray("class Mine {}\n\n"));

    // Both menu entries hold this one action; the window and its state live on between
    // openings.
    QTimer::singleShot(0, useWhenOpen);
    f.trigger("cmd.templates");
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(f.window->findChildren<TemplateWindow*>().size(), 1);
    // No title was chosen in either round, so each Use adds one empty line: one newline after the
    // first, two after the second.
    EXPECT_EQ(f.window->editor()->bytes(), QByteArray("class Mine {}\n\n\n"));
    EXPECT_EQ(f.session.editing.ActiveFile, path);
    EXPECT_EQ(f.window->windowTitle(), path);
    // Use changes the text in the editor; the file on disk keeps its single newline.
    EXPECT_EQ(f.ide.read("Mine.java"), QByteArray("class Mine {}\n"));
}

} // namespace
