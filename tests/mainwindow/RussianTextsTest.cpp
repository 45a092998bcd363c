#include "EnvironmentGuard.h"
#include "WindowFixture.h"
#include "app/CommandError.h"
#include "app/TextFiles.h"
#include "editor/JavaEditor.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Three Latin words in a row make an English sentence ("Could not detect"); a single name
// (Java, JDK, UTF-8, key_java.ini, Ombrel-mini) does not.
bool hasLatinSentence(const QString& text) {
    static const QRegularExpression sentence(
        QStringLiteral("\\b[A-Za-z]{2,}(?:[ ,]+[A-Za-z]{2,}){2,}\\b"));
    return sentence.match(text).hasMatch();
}

// Every text a widget shows or says: titles, captions, hints, names for screen readers, and
// the items of menus, lists and tabs. Edited texts (the editor, the message pane that shows
// commands as they run) are the pupil's or the system's, not ours, and are left out.
QStringList textsOf(QWidget* root) {
    QStringList texts;
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* w : widgets) {
        texts << w->windowTitle() << w->toolTip() << w->accessibleName() << w->whatsThis();
        for (QAction* a : w->actions())
            texts << a->text() << a->toolTip() << a->iconText();
        if (auto* label = qobject_cast<QLabel*>(w))
            texts << label->text();
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            texts << button->text();
        if (auto* box = qobject_cast<QGroupBox*>(w))
            texts << box->title();
        if (auto* line = qobject_cast<QLineEdit*>(w))
            texts << line->placeholderText();
        if (auto* combo = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < combo->count(); ++i)
                texts << combo->itemText(i);
        if (auto* tabs = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < tabs->count(); ++i)
                texts << tabs->tabText(i);
        if (auto* menu = qobject_cast<QMenu*>(w))
            texts << menu->title();
    }
    return texts;
}

QStringList latinSentences(const QStringList& texts) {
    QStringList found;
    for (const QString& t : texts)
        if (hasLatinSentence(t))
            found << t;
    found.removeDuplicates();
    return found;
}

TEST(RussianTextsTest, TheSentenceRuleTellsEnglishFromNames) {
    EXPECT_TRUE(hasLatinSentence("Could not detect X-Terminal program"));
    EXPECT_TRUE(hasLatinSentence("Ошибка: No such file or directory"));
    EXPECT_FALSE(hasLatinSentence("Не найдена программа \"/usr/lib/jvm/bin/javac\""));
    EXPECT_FALSE(hasLatinSentence("нужен JDK, а не только JRE; файл key_java.ini, UTF-8"));
}

// The main window and every window its commands open, and the messages of the failures
// known: no English sentence in front of the pupil.
TEST(RussianTextsTest, WindowsAndFailureMessagesHoldNoEnglishSentence) {
    EnvironmentGuard guard;
    WindowFixture f;
    f.ide.write("jdk.ini", QByteArray("/opt/j\0dk\nno-such-terminal-xyz\n", 32));
    ASSERT_EQ(::mkfifo(QFile::encodeName(f.ide.file("pipe.java")).constData(), 0644), 0);
    const QString source = f.ide.write("Main.java", "public class Main {}\n");
    f.start({source});
    f.window->show();
    QStringList texts = textsOf(f.window.get());
    texts << f.window->messagePane()->toPlainText(); // what start-up said about jdk.ini

    // Each window a command opens is read while it is open, then closed.
    for (const char* id : {"cmd.settings", "cmd.keywords", "cmd.templates", "cmd.jar_extra_files",
                           "cmd.about", "cmd.author", "cmd.run_tests"}) {
        QTimer::singleShot(200, [&texts, id] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->isVisible() && !qobject_cast<MainWindow*>(top)) {
                    texts << textsOf(top);
                    if (top->isModal() || top == QApplication::activeModalWidget())
                        top->close();
                }
            Q_UNUSED(id);
        });
        f.trigger(id);
        QTest::qWait(300);
    }

    // The failures: no terminal, a program that is not there, a pipe opened as a source, a
    // save into a folder that is gone.
    qputenv("PATH", f.ide.file("nothing-here").toLocal8Bit());
    f.window->editor()->setBytes("public class Main { }\n");
    f.trigger("cmd.compile");
    f.trigger("cmd.run_applet");
    f.dialogs.fileToOpen = f.ide.file("pipe.java");
    f.trigger("cmd.open");
    f.dialogs.fileToSave = f.ide.file("gone/Main.java");
    f.trigger("cmd.save_as");
    EXPECT_GE(f.dialogs.errors.size(), 3) << f.dialogs.errors.join('\n').toStdString();
    texts << f.dialogs.errors << f.dialogs.messages;
    for (const char* path : {"/nowhere/Main.java", "/dev/zero"})
        try {
            TextFiles::readBytes(path);
        } catch (const CommandError& e) {
            texts << e.text();
        }

    // The walk reached the windows and the failures it means to.
    for (const char* seen : {"Параметры", "Не найдена программа терминала", "не обычный файл",
                             "В файле «jdk.ini» пропущено", "такого файла нет"})
        EXPECT_TRUE(texts.filter(QString::fromUtf8(seen)).size() > 0) << seen;
    EXPECT_EQ(latinSentences(texts), QStringList());
}

} // namespace
