#include "task/StatementView.h"
#include "TaskFixture.h"
#include "task/StatementPanel.h"
#include "task/TaskFolder.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTcpServer>
#include <QTest>
#include <QTextBlock>
#include <QTextFragment>
#include <QTextImageFormat>
#include <gtest/gtest.h>

namespace {

// The pictures the document holds, by name, with whether each one loaded.
QMap<QString, bool> pictures(StatementView& view) {
    QMap<QString, bool> found;
    QTextDocument* doc = view.document();
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat())
                continue;
            const QString name = format.toImageFormat().name();
            // Once laid out, a loaded picture is kept as an image; before, as its bytes.
            const QVariant resource = doc->resource(QTextDocument::ImageResource, QUrl(name));
            QImage image;
            if (resource.metaType().id() == QMetaType::QImage)
                image = resource.value<QImage>();
            else if (resource.metaType().id() == QMetaType::QPixmap)
                image = resource.value<QPixmap>().toImage();
            else
                image.loadFromData(resource.toByteArray());
            found[name] = !image.isNull();
        }
    return found;
}

TEST(StatementViewTest, AMarkdownStatementShowsItsTextAndItsPicture) {
    TaskCopy copy("sum");
    StatementPanel panel;
    panel.showTask(TaskFolders::Read(copy.folder));
    panel.resize(400, 500);
    panel.show();
    EXPECT_EQ(panel.accessibleName(), "Условие");
    EXPECT_EQ(panel.title()->text(), "Сумма двух чисел");
    const QString seen = panel.view()->toPlainText();
    EXPECT_TRUE(seen.contains("Даны два целых числа. Выведите их сумму.")) << seen.toStdString();
    EXPECT_FALSE(seen.contains("##")) << "Markdown is shown rendered";
    EXPECT_EQ(pictures(*panel.view()), (QMap<QString, bool>{{"рисунок.png", true}}));
}

// The teacher edits the statement while the panel shows it: each save shows, whether the file
// is written in place or replaced by a new one; a save of the solution beside it leaves the
// pupil's place in the statement alone.
TEST(StatementViewTest, TheStatementIsShownAgainWhenItsFileChanges) {
    TaskCopy copy("sum");
    StatementPanel panel;
    panel.showTask(TaskFolders::Read(copy.folder));
    const auto shows = [&panel](const char* words) {
        return QTest::qWaitFor(
            [&] { return panel.view()->toPlainText().contains(QString::fromUtf8(words)); }, 5000);
    };
    copy.parent.write("sum/условие.md", "# Сумма\n\nСложите три числа.\n");
    EXPECT_TRUE(shows("Сложите три числа."));

    const QString replacement = copy.file("условие.md.new");
    copy.parent.write("sum/условие.md.new", "# Сумма\n\nСложите четыре числа.\n");
    ASSERT_TRUE(QFile::remove(copy.file("условие.md")));
    ASSERT_TRUE(QFile::rename(replacement, copy.file("условие.md")));
    EXPECT_TRUE(shows("Сложите четыре числа."));
    copy.parent.write("sum/условие.md", "# Сумма\n\nСложите пять чисел.\n");
    EXPECT_TRUE(shows("Сложите пять чисел.")) << "the watch lasts past a replaced file";

    QTextCursor place(panel.view()->document());
    place.setPosition(5);
    panel.view()->setTextCursor(place);
    copy.parent.write("sum/Sum.java", "class Sum {}\n");
    QTest::qWait(400);
    EXPECT_EQ(panel.view()->textCursor().position(), 5) << "a save beside it reloaded it";
}

TEST(StatementViewTest, APackageStatementShowsItsHtmlWithItsPicture) {
    TaskCopy copy("package");
    StatementPanel panel;
    panel.showTask(TaskFolders::Read(copy.folder));
    const QString seen = panel.view()->toPlainText();
    EXPECT_TRUE(seen.contains("Дано целое число n. Выведите 2·n.")) << seen.toStdString();
    EXPECT_EQ(pictures(*panel.view()), (QMap<QString, bool>{{"picture.png", true}}));
}

// A statement from outside with a script, a remote picture, a picture outside the folder and
// one as a data address: the text shows, none of them does, and no connection is made.
TEST(StatementViewTest, ScriptsAndResourcesFromOutsideTheFolderAreNeitherShownNorFetched) {
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    const QString remote = QString("http://127.0.0.1:%1/x.png").arg(server.serverPort());
    TaskCopy copy("sum");
    const QByteArray png = copy.read("рисунок.png");
    copy.parent.write("чужой.png", png);
    const QString dataUrl = "data:image/png;base64," + QString::fromLatin1(png.toBase64());
    const QString scripts = "<script>document.write('СКРИПТ')</script>\n"
                            "<SCRIPT type=\"text/javascript\">alert('ТРЕВОГА')</SCRIPT>\n";
    // The same pictures as HTML and in Markdown's own syntax.
    const QString html = QString("<p>Текст условия.</p>\n%1<iframe src=\"%2\">РАМКА</iframe>\n"
                                 "<p><img src=\"%2\"><img src=\"../чужой.png\">"
                                 "<img src=\"%3\"><img src=\"рисунок.png\"></p>\n")
                             .arg(scripts, remote, dataUrl);
    const QString markdown = QString("Текст условия.\n\n%1\n![a](%2)\n\n![b](../чужой.png)\n\n"
                                     "![c](%3)\n\n![d](рисунок.png)\n")
                                 .arg(scripts, remote, dataUrl);
    for (const char* name : {"условие.html", "условие.md"}) {
        QFile::remove(copy.file("условие.md"));
        QFile::remove(copy.file("условие.html"));
        copy.parent.write(QString("sum/") + name,
                          (QByteArray(name).endsWith(".md") ? markdown : html).toUtf8());
        StatementPanel panel;
        panel.showTask(TaskFolders::Read(copy.folder));
        panel.resize(400, 500);
        panel.show();
        QTest::qWait(100);
        const QString seen = panel.view()->toPlainText();
        EXPECT_TRUE(seen.contains("Текст условия.")) << name;
        for (const char* hidden : {"СКРИПТ", "ТРЕВОГА", "document", "alert", "РАМКА"})
            EXPECT_FALSE(seen.contains(hidden)) << name << ": " << hidden;
        const QMap<QString, bool> shown = pictures(*panel.view());
        EXPECT_EQ(shown.size(), 4) << name;
        EXPECT_EQ(shown.value("рисунок.png"), true) << name;
        EXPECT_EQ(shown.value(remote, true), false) << name;
        EXPECT_EQ(shown.value("../чужой.png", true), false) << name;
        EXPECT_EQ(shown.value(dataUrl, true), false) << name;
        EXPECT_FALSE(server.waitForNewConnection(200))
            << name << ": the remote picture was fetched";
    }
}

TEST(StatementViewTest, DefusingTakesOutActivePartsAndLeavesTheRest) {
    struct Case {
        const char* html;
        const char* left;
    } cases[] = {
        {"a<script>x()</script>b", "ab"},
        {"a< SCRIPT src='u.js' >x</ script >b", "ab"},
        {"a<script>never closed", "a"},
        {"a<script src=u.js/>b", "a"}, // a browser, too, reads on to </script>
        {"<p>1</p><noscript>2</noscript><p>3</p>", "<p>1</p><p>3</p>"},
        {"<object data=x>o</object><embed src=y><base href='http://x/'>ok", "ok"},
        {"<meta http-equiv=refresh content='0;url=http://x'>ok", "ok"},
        {"<p class=\"script\">описание</p>", "<p class=\"script\">описание</p>"},
        {"<scripted>x</scripted>", "<scripted>x</scripted>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StatementView::Defused(QString::fromUtf8(c.html)), QString::fromUtf8(c.left))
            << c.html;
}

} // namespace
