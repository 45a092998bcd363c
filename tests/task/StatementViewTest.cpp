#include "task/StatementView.h"
#include "TaskFixture.h"
#include "task/StatementPanel.h"
#include "task/TaskFolder.h"

#include <QElapsedTimer>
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

#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// While it lives, the test's standard input is a pipe nobody writes, and every named pipe
// given is watched: whatever still waits on one after a second is let go (the pipe opened
// for writing and closed, so the reader gets its end), and said.
class PipeWatch {
public:
    explicit PipeWatch(QStringList fifos) : m_fifos(std::move(fifos)) {
        int ends[2];
        if (::pipe(ends) == 0) {
            m_savedStdin = ::dup(0);
            ::dup2(ends[0], 0);
            ::close(ends[0]);
            m_stdinWriter = ends[1];
        }
        m_thread = std::thread([this] {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            for (const QString& fifo : m_fifos) {
                // Opening for writing without waiting succeeds only when a reader waits.
                const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    m_stuck = true;
                    ::close(fd);
                }
            }
            if (m_stdinWriter >= 0)
                ::close(m_stdinWriter);
        });
    }
    ~PipeWatch() {
        m_thread.join();
        if (m_savedStdin >= 0) {
            ::dup2(m_savedStdin, 0);
            ::close(m_savedStdin);
        }
    }
    bool stuck() const { return m_stuck; }

private:
    QStringList m_fifos;
    int m_savedStdin = -1;
    int m_stdinWriter = -1;
    std::atomic<bool> m_stuck{false};
    std::thread m_thread;
};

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
            // A refused picture stands as a single clear pixel; the fixtures' are larger.
            found[name] = !image.isNull() && image.size() != QSize(1, 1);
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
    // The title stands out above the statement: bold, a fifth larger than the panel's font.
    EXPECT_TRUE(panel.title()->font().bold());
    EXPECT_DOUBLE_EQ(panel.title()->font().pointSizeF(), panel.font().pointSizeF() * 1.2);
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
    // The same good PNG serves as the outside file and as the data address, so those two cannot
    // fail merely because the picture is damaged.
    const QByteArray png = copy.read("рисунок.png");
    copy.parent.write("чужой.png", png);
    const QString dataUrl = "data:image/png;base64," + QString::fromLatin1(png.toBase64());
    // Two spellings of the tag, one in capitals and with an attribute, so that matching only a
    // plain lower-case tag would let the second through.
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
    // Both forms are removed first, so each pass reads a folder holding just the one statement it
    // writes.
    for (const char* name : {"условие.html", "условие.md"}) {
        QFile::remove(copy.file("условие.md"));
        QFile::remove(copy.file("условие.html"));
        copy.parent.write(QString("sum/") + name,
                          (QByteArray(name).endsWith(".md") ? markdown : html).toUtf8());
        StatementPanel panel;
        panel.showTask(TaskFolders::Read(copy.folder));
        panel.resize(400, 500);
        panel.show();
        // Runs the event loop after the panel is shown, giving layout and any request it might
        // cause time to happen.
        QTest::qWait(100);
        const QString seen = panel.view()->toPlainText();
        EXPECT_TRUE(seen.contains("Текст условия.")) << name;
        for (const char* hidden : {"СКРИПТ", "ТРЕВОГА", "document", "alert", "РАМКА"})
            EXPECT_FALSE(seen.contains(hidden)) << name << ": " << hidden;
        const QMap<QString, bool> shown = pictures(*panel.view());
        // All four pictures remain in the document by name; the three from outside simply have no
        // image behind them.
        EXPECT_EQ(shown.size(), 4) << name;
        EXPECT_EQ(shown.value("рисунок.png"), true) << name;
        // The default is true, so a name missing from the map fails the check instead of passing
        // as "not loaded".
        EXPECT_EQ(shown.value(remote, true), false) << name;
        EXPECT_EQ(shown.value("../чужой.png", true), false) << name;
        EXPECT_EQ(shown.value(dataUrl, true), false) << name;
        EXPECT_FALSE(server.waitForNewConnection(200))
            << name << ": the remote picture was fetched";
    }
}

// Pictures named by an absolute path, through a link, as a device, a named pipe or a file of
// the system: none of them is loaded, and nothing waits on a pipe or on standard input.
TEST(StatementViewTest, PicturesOutsideTheFolderOrNotRegularFilesAreNeverLoaded) {
    TaskCopy copy("sum");
    const QByteArray png = copy.read("рисунок.png");
    const QString outside = copy.parent.write("чужой.png", png);
    ASSERT_EQ(::symlink(QFile::encodeName(outside).constData(),
                        QFile::encodeName(copy.file("ссылка.png")).constData()),
              0);
    const QString fifo = copy.file("канал.png");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    const QStringList sources = {
        outside,     "ссылка.png",         "канал.png",         fifo,         "/dev/stdin",
        "/dev/zero", "/proc/self/environ", "file://" + outside, "рисунок.png"};
    for (const char* name : {"условие.html", "условие.md"}) {
        const bool md = QByteArray(name).endsWith(".md");
        QString statement = "Текст условия.\n\n";
        for (const QString& src : sources)
            statement +=
                md ? QString("![x](<%1>)\n\n").arg(src) : QString("<img src=\"%1\">").arg(src);
        QFile::remove(copy.file("условие.md"));
        QFile::remove(copy.file("условие.html"));
        copy.parent.write(QString("sum/") + name, statement.toUtf8());
        PipeWatch watch({fifo});
        QElapsedTimer clock;
        clock.start();
        StatementPanel panel;
        panel.showTask(TaskFolders::Read(copy.folder));
        panel.resize(400, 500);
        panel.show();
        QTest::qWait(50);
        const QMap<QString, bool> shown = pictures(*panel.view());
        EXPECT_LT(clock.elapsed(), 1000) << name;
        EXPECT_FALSE(watch.stuck()) << name << ": a picture waited on a pipe";
        for (const QString& src : sources)
            EXPECT_EQ(shown.value(src, true), src == "рисунок.png")
                << name << ": " << src.toStdString();
    }
}

// An unclosed script takes everything after it, and so does one written as self-closing: "a<script
// src=u.js/>b" leaves only "a". For noscript and object the content goes with the tags, while
// embed, base and meta lose just the tag, so the "ok" after them stays. The last two cases guard
// against matching too much: "script" as a class value, or as the start of the longer name
// "scripted", must not be touched.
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
