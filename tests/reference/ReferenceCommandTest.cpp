#include "editing/ReferenceCommand.h"
#include "WindowFixture.h"
#include "editor/JavaEditor.h"
#include "reference/ReferencePanel.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QSplitter>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

// F1 in the real window, through the real checker on the Java of the PATH.
namespace {

const QByteArray kProgram = R"(import java.util.Scanner;

public class Main {
    static int twice(int v) { return v * 2; }

    public static void main(String[] args) {
        Scanner sc = new Scanner(System.in);
        int n = sc.nextInt();
        System.out.println(twice(n));
    }
}
)";

struct ReferenceWindow : WindowFixture {
    ReferenceWindow() {
        QFile::copy(QStringLiteral(OMBREL_CHECKER_JAR), ide.file("ombrel-checker.jar"));
        start({program.write("Main.java", kProgram)});
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        command = window->findChild<ReferenceCommand*>();
    }
    // Presses F1 in the editor with the caret `offset` bytes into the first place of `at`;
    // true once the answer has been dealt with.
    bool pressF1At(const char* at, int offset) {
        JavaEditor& editor = *window->editor();
        const qsizetype place = kProgram.indexOf(at);
        EXPECT_GE(place, 0) << at;
        editor.setFocus();
        editor.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, long(place + offset));
        QSignalSpy finished(command, &ReferenceCommand::finished);
        QTest::keyClick(&editor, Qt::Key_F1);
        return QTest::qWaitFor([&] { return finished.count() > 0; }, 60000);
    }
    QString page() const { return command->panel()->view()->toPlainText(); }

    TempIdeFolder program;
    ReferenceCommand* command = nullptr;
};

TEST(ReferenceCommandTest, F1OnANameShowsItsRussianPageBesideTheEditor) {
    ReferenceWindow w;
    ASSERT_NE(w.command, nullptr);
    EXPECT_EQ(w.window->findChild<ReferencePanel*>(), nullptr) << "made before the first F1";
    EXPECT_EQ(w.action("cmd.reference")->shortcut(), QKeySequence("F1"));

    ASSERT_TRUE(w.pressF1At("sc.nextInt", 4));
    ReferencePanel* panel = w.window->findChild<ReferencePanel*>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel, w.command->panel());
    EXPECT_TRUE(panel->isVisible());
    EXPECT_GT(panel->width(), 100);
    // Beside the editor, in the same row.
    auto* row = qobject_cast<QSplitter*>(panel->parentWidget());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->orientation(), Qt::Horizontal);
    EXPECT_TRUE(row->isAncestorOf(w.window->editor()));
    EXPECT_TRUE(w.page().contains("int nextInt()")) << w.page().toStdString();
    EXPECT_TRUE(w.page().contains("Читает следующее целое число")) << w.page().toStdString();
    EXPECT_TRUE(w.page().contains("InputMismatchException")) << w.page().toStdString();

    // The pupil's own method: its declaration, and no Russian text yet.
    ASSERT_TRUE(w.pressF1At("twice(n)", 2));
    EXPECT_TRUE(w.page().contains("static int twice(int)")) << w.page().toStdString();
    EXPECT_TRUE(w.page().contains("описания на русском пока нет")) << w.page().toStdString();

    // Closed by its own button; the next F1 brings it back.
    panel->closeButton()->click();
    EXPECT_FALSE(panel->isVisible());
    ASSERT_TRUE(w.pressF1At("println", 3));
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(w.page().contains("void println(int)")) << w.page().toStdString();

    // A word of the language and a name Java does not know: said in the message pane.
    const QString shown = w.page();
    w.window->messagePane()->clear();
    ASSERT_TRUE(w.pressF1At("new Scanner", 1));
    EXPECT_TRUE(w.window->messagePane()->toPlainText().contains("поставьте курсор на имя"));
    EXPECT_EQ(w.page(), shown);

    // Blanks are no name: said in the message pane, the page stays.
    const QString before = w.page();
    w.window->messagePane()->clear();
    w.window->editor()->setBytes(" " + kProgram);
    w.window->editor()->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 0L);
    w.trigger("cmd.reference");
    EXPECT_TRUE(w.window->messagePane()->toPlainText().contains("поставьте курсор на имя"));
    EXPECT_EQ(w.page(), before);
}

} // namespace
