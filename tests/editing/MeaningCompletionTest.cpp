/*
 * Types into a real editor and checks the completion list, the parameter tip and the text written
 * when a row is taken. Each test builds its own CompletionWindow, puts the caret after "int n = "
 * and types. It then waits for the shown signal, because the answer comes from the checker and not
 * from the key press itself. What needs no new answer, such as filtering by further letters,
 * moving the tip or repeating a question, is checked straight after the keys with no wait.
 */
#include "editing/MeaningCompletion.h"
#include "WindowFixture.h"
#include "editing/CompletionList.h"
#include "editing/ParameterHint.h"
#include "editor/JavaEditor.h"

#include <QAction>
#include <QFile>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest.h>

// The list by meaning and the parameter tip in the real window, answered by the real checker
// on the Java of the PATH.
namespace {

// Each test here looks up "int n = " with its trailing blank and types there, so changing that
// line breaks them all. The caret then stands right before the line end, which several expected
// texts rely on. Both sc and args are in scope at that place.
const QByteArray kProgram = "import java.util.Scanner;\n"
                            "public class Main {\n"
                            "    public static void main(String[] args) {\n"
                            "        Scanner sc = new Scanner(System.in);\n"
                            "        int n = \n"
                            "    }\n"
                            "}\n";

// The base class is built first and destroyed last, so the window outlives the members added here.
struct CompletionWindow : WindowFixture {
    CompletionWindow() {
        // Copied before start(), so that the checker is already in the folder when the window
        // comes up.
        QFile::copy(QStringLiteral(OMBREL_CHECKER_JAR), ide.file("ombrel-checker.jar"));
        start({program.write("Main.java", kProgram)});
        window->show();
        window->activateWindow();
        // Belongs to the window; this is a borrowed pointer, null when there is no such child,
        // which the first test asserts against.
        completion = window->findChild<MeaningCompletion*>();
        editor().setFocus();
    }
    JavaEditor& editor() const { return *window->editor(); }
    // Puts the caret at the end of the first place of `at`.
    void caretAfter(const QByteArray& at) {
        // Both the search and SCI_GOTOPOS count bytes, so the sum needs no conversion to
        // characters.
        const qsizetype place = editor().bytes().indexOf(at);
        // Ends this helper only; the calling test goes on. ASSERT also needs a function that
        // returns void.
        ASSERT_GE(place, 0) << at.toStdString();
        editor().SendScintilla(QsciScintillaBase::SCI_GOTOPOS, long(place + at.size()));
    }
    // Types the keys and waits for the list or the tip the last of them asked for.
    bool typeAndWait(const char* keys) {
        // Set up before the keys are sent, because an answer that was kept can be shown while the
        // keys are still being handled.
        QSignalSpy shown(completion, &MeaningCompletion::shown);
        QTest::keyClicks(&editor(), QString::fromLatin1(keys));
        // Returns as soon as the signal has come; the minute is the upper limit for an answer from
        // the checker and not a fixed delay.
        return QTest::qWaitFor([&] { return shown.count() > 0; }, 60000);
    }
    QStringList rows() const {
        QStringList labels;
        QListWidget* list = completion->list()->list();
        for (int i = 0; i < list->count(); ++i)
            labels << list->item(i)->text();
        return labels;
    }
    QString selected() const {
        QListWidgetItem* item = completion->list()->list()->currentItem();
        // With no current row this is an empty string, so a comparison fails instead of reading
        // through a null item.
        return item ? item->text() : QString();
    }

    TempIdeFolder program;
    MeaningCompletion* completion = nullptr;
};

TEST(MeaningCompletionTest, TypingScDotAndChoosingNextIntWritesTheCall) {
    CompletionWindow w;
    ASSERT_NE(w.completion, nullptr);
    w.caretAfter("int n = ");
    ASSERT_TRUE(w.typeAndWait("sc."));
    ASSERT_TRUE(w.completion->list()->isVisible());
    EXPECT_TRUE(w.rows().contains("nextInt() : int"));
    EXPECT_TRUE(w.rows().contains("nextInt(int) : int"));
    // Filtering waits for no checker: the rows follow the letters at once.
    QTest::keyClicks(&w.editor(), "nI");
    EXPECT_EQ(w.selected(), "nextInt() : int");
    // Humps in a row before humps passed over: nextInt before nextBigInteger.
    ASSERT_EQ(w.rows().size(), 4);
    // The selected row is the first, so these are the second and third. Four rows are two forms of
    // nextInt and two of nextBigInteger, and the size check before keeps the indexes in range.
    EXPECT_TRUE(w.rows()[1].startsWith("nextInt("));
    EXPECT_TRUE(w.rows()[2].startsWith("nextBigInteger("));
    // Return goes to the list and not to the text: the typed "nI" is replaced by the whole call
    // and no line break appears.
    QTest::keyClick(&w.editor(), Qt::Key_Return);
    EXPECT_FALSE(w.completion->list()->isVisible());
    EXPECT_EQ(w.editor().bytes(), QByteArray(kProgram).replace("int n = ", "int n = sc.nextInt()"));
    // No parameters: the caret stands after the brackets.
    const QByteArray text = w.editor().bytes();
    // 12 is the length of "sc.nextInt()", which puts the expected caret behind the closing
    // bracket.
    EXPECT_EQ(w.editor().SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS),
              text.indexOf("sc.nextInt()") + 12);
}

TEST(MeaningCompletionTest, EscapeClosesAndTabTakesAMethodWithParametersCaretInside) {
    CompletionWindow w;
    w.caretAfter("int n = ");
    ASSERT_TRUE(w.typeAndWait("\"abc\"."));
    ASSERT_TRUE(w.completion->list()->isVisible());
    QTest::keyClick(&w.editor(), Qt::Key_Escape);
    EXPECT_FALSE(w.completion->list()->isVisible());
    // Escape drops the list but keeps what was typed, the dot included.
    EXPECT_EQ(w.editor().bytes(), QByteArray(kProgram).replace("int n = ", "int n = \"abc\"."));

    // The same text again: answered from what was kept, before any event loop runs.
    QTest::keyClick(&w.editor(), Qt::Key_Backspace);
    // A new spy, so that the answer to the first dot is not counted again.
    QSignalSpy shown(w.completion, &MeaningCompletion::shown);
    QTest::keyClicks(&w.editor(), ".");
    // Checked with no wait in between: a question sent to the checker could not have been answered
    // yet.
    EXPECT_EQ(shown.count(), 1);
    QTest::keyClicks(&w.editor(), "iO");
    EXPECT_EQ(w.selected(), "indexOf(int) : int");
    QTest::keyClick(&w.editor(), Qt::Key_Tab);
    const QByteArray text = w.editor().bytes();
    // The label's "(int)" is not written into the text, just an empty pair of brackets.
    EXPECT_TRUE(text.contains("int n = \"abc\".indexOf()\n"));
    EXPECT_EQ(w.editor().SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS),
              text.indexOf(".indexOf(") + 9);
    // Its tip at once, from the list's own answer: every indexOf, and nothing else.
    ParameterHint* hint = w.completion->hint();
    EXPECT_TRUE(hint->isVisible());
    // A lower bound, because the number of indexOf overloads in String depends on the Java version
    // that answers.
    EXPECT_GE(hint->variants().size(), 4);
    for (const MemberEntry& variant : hint->variants())
        EXPECT_EQ(variant.name, "indexOf");
}

TEST(MeaningCompletionTest, NamesInScopeBringTheirImport) {
    CompletionWindow w;
    w.caretAfter("int n = ");
    // Opening by itself is off here, so these letters bring no list; the command below does.
    QTest::keyClicks(&w.editor(), "ArrayLi");
    // Made after the letters, so it counts just what the command brings.
    QSignalSpy shown(w.completion, &MeaningCompletion::shown);
    w.trigger("cmd.complete_names");
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.count() > 0; }, 60000));
    ASSERT_TRUE(w.completion->list()->isVisible());
    EXPECT_EQ(w.selected(), "ArrayList (java.util)");
    QTest::keyClick(&w.editor(), Qt::Key_Return);
    // Two edits in one choice: the typed "ArrayLi" becomes the full name, and the import goes in
    // below the one already there.
    EXPECT_EQ(w.editor().bytes(),
              QByteArray(kProgram)
                  .replace("int n = ", "int n = ArrayList")
                  .replace("Scanner;\n", "Scanner;\nimport java.util.ArrayList;\n"));
    // The import is inserted above the caret, so the caret has to move along with the text. The
    // search cannot hit the import line, where the name is followed by a semicolon. 9 is the
    // length of "ArrayList".
    EXPECT_EQ(w.editor().SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS),
              w.editor().bytes().indexOf("ArrayList\n") + 9);
}

TEST(MeaningCompletionTest, NamesOpenByThemselvesOnlyWhenSwitchedOn) {
    CompletionWindow w;
    QAction* toggle = w.action("cmd.toggle_name_hints");
    ASSERT_TRUE(toggle->isCheckable());
    EXPECT_FALSE(toggle->isChecked());
    w.caretAfter("int n = ");
    QSignalSpy shown(w.completion, &MeaningCompletion::shown);
    QTest::keyClicks(&w.editor(), "arg");
    // That something does not happen can only be seen by giving it time; the wait also lets events
    // run that could open the list.
    QTest::qWait(300);
    EXPECT_EQ(shown.count(), 0);
    toggle->trigger();
    EXPECT_TRUE(toggle->isChecked());
    // Ends the name typed so far, so that the next "arg" starts a new one.
    QTest::keyClicks(&w.editor(), " + ");
    ASSERT_TRUE(w.typeAndWait("arg"));
    EXPECT_TRUE(w.rows().contains("args : String[]"));
    // Puts the switch back to off, as the test found it.
    toggle->trigger();
}

TEST(MeaningCompletionTest, TheTipFollowsTheArgumentsAndSwitchesVariants) {
    CompletionWindow w;
    w.caretAfter("int n = ");
    ASSERT_TRUE(w.typeAndWait("Math.max("));
    ParameterHint* hint = w.completion->hint();
    ASSERT_TRUE(hint->isVisible());
    // Math.max comes in four forms, for int, long, float and double; the modulo below relies on
    // this number.
    ASSERT_EQ(hint->variants().size(), 4);
    // Bold directly behind the bracket means the first parameter is current; after "1, " the bold
    // part has to follow a comma.
    EXPECT_TRUE(hint->text().contains("(<b>"));
    QTest::keyClicks(&w.editor(), "1, ");
    EXPECT_TRUE(hint->isVisible());
    EXPECT_TRUE(hint->text().contains(", <b>"));
    // Which form is shown first is not pinned, so the next checks are relative to it. Down wraps
    // round, from 3 to 0.
    const int variant = hint->variant();
    QTest::keyClick(&w.editor(), Qt::Key_Down);
    EXPECT_EQ(hint->variant(), (variant + 1) % 4);
    QTest::keyClick(&w.editor(), Qt::Key_Up);
    EXPECT_EQ(hint->variant(), variant);
    // Up and Down went to the tip, not to the caret.
    EXPECT_TRUE(w.editor().bytes().contains("Math.max(1, \n"));
    // The closing bracket ends the call, and the tip goes with it.
    QTest::keyClicks(&w.editor(), "2)");
    EXPECT_FALSE(hint->isVisible());
}

TEST(MeaningCompletionTest, TheSideShowsTheDescriptionGivenOrElseTheSignature) {
    CompletionWindow w;
    w.caretAfter("int n = ");
    ASSERT_TRUE(w.typeAndWait("sc."));
    QTest::keyClicks(&w.editor(), "nextInt");
    // The window's own Russian reference describes the entry.
    EXPECT_TRUE(
        w.completion->list()->side()->toPlainText().contains("Читает следующее целое число."))
        << w.completion->list()->side()->toPlainText().toStdString();
    // Where there is no description, the entry's signature stands there.
    w.completion->setDescribe(
        [](const QString&, const QString&, const QStringList&) { return QString(); });
    // Replacing the callback is not expected to redraw the side by itself; going down and up again
    // selects the row anew, which asks for its text.
    QTest::keyClick(&w.editor(), Qt::Key_Down);
    QTest::keyClick(&w.editor(), Qt::Key_Up);
    EXPECT_TRUE(w.completion->list()->side()->toPlainText().contains("nextInt() : int"));
    QStringList asked;
    w.completion->setDescribe(
        [&](const QString& owner, const QString& member, const QStringList& types) {
            // The parameter types are part of the question because overloads share owner and name:
            // without them nextInt() and nextInt(int) could not be told apart.
            asked << owner + ' ' + member + '(' + types.join(',') + ')';
            return QStringLiteral("<p>Читает целое число.</p>");
        });
    QTest::keyClick(&w.editor(), Qt::Key_Down); // nextInt(int)
    // Looks at the latest question alone, as other rows may have been asked about before. With
    // nothing asked, value(-1) gives an empty string and the check fails cleanly.
    EXPECT_EQ(asked.value(asked.size() - 1), "java.util.Scanner nextInt(int)");
    EXPECT_EQ(w.completion->list()->side()->toPlainText(), "Читает целое число.");
}

} // namespace
