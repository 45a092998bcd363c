/*
 * Checks the ready-made Java snippets at three levels: their wording against a fixture file, the
 * pure calculation that inserts them into a byte text, and the menu commands that do it in a
 * window. The calculation has two steps, insertionsFor() choosing positions and line ends and
 * applied() building the result. Fixture entries, menu captions, snippets and actions are matched
 * by position, so a change of order in one of them must be made in the others. The skeleton
 * commands, which replace the whole text, are tested at the end.
 */
#include "templates/Snippets.h"
#include "WindowFixture.h"
#include "app/TextFiles.h"
#include "commands/CommandTable.h"
#include "editor/JavaEditor.h"
#include "io/IoPanel.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <limits>

namespace {

// One snippet of tests/fixtures/snippets.txt: a header "@@ <placement letter> <caption>"
// followed by the snippet's lines, typed from the course material.
struct ExpectedSnippet {
    // 'A', 'B' or 'C', the letters that letterOf() gives for the three placements.
    char placement;
    QString caption;
    QStringList lines;
};

// Every line that is not a header is added to the latest snippet, so the fixture has to begin with
// a header. Blank lines count as snippet lines and are kept.
std::vector<ExpectedSnippet> expectedSnippets() {
    QFile file(OMBREL_FIXTURES_DIR "/snippets.txt");
    // Thrown because ASSERT cannot be used in a function that returns a value. The test framework
    // reports the exception as a failure.
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("missing fixture snippets.txt");
    QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    // "a\n" splits into "a" and "", and that last piece is no line. The fixture must therefore end
    // in a line end, or its last real line would be dropped here.
    lines.removeLast(); // after the last line end
    std::vector<ExpectedSnippet> snippets;
    for (const QString& line : lines) {
        // In "@@ B Some caption" the letter is at index 3 and the caption begins at index 5.
        if (line.startsWith("@@ "))
            snippets.push_back({char(line[3].toLatin1()), line.mid(5), {}});
        else
            snippets.back().lines << line;
    }
    return snippets;
}

// The switch has no default, so a compiler can warn about a placement added later. The '?' matches
// no letter in use and would make the comparison fail.
char letterOf(Placement placement) {
    switch (placement) {
    case Placement::BelowCaretLine:
        return 'A';
    case Placement::BelowNextLine:
        return 'B';
    case Placement::BelowFirstLine:
        return 'C';
    }
    return '?';
}

// The last line gets a line end too, so the result can be joined directly with the text that
// follows it.
QByteArray bytesOf(const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + '\n';
    return bytes;
}

TEST(SnippetsTest, EverySnippetIsExactAndBelongsToItsMenuItem) {
    const auto expected = expectedSnippets();
    // These counts are asserted, not merely expected, because the loop below indexes all three
    // lists with the same number.
    ASSERT_EQ(expected.size(), 20u);
    QStringList captions;
    // Entries of "-" carry no snippet and are skipped, which keeps the captions in step with the
    // snippets.
    for (const char* caption : CommandTable::snippets())
        if (QByteArray(caption) != "-")
            captions << QString::fromUtf8(caption);
    const auto& snippets = Snippets::insertMenu();
    ASSERT_EQ(snippets.size(), 19u);
    ASSERT_EQ(captions.size(), 19);
    for (int i = 0; i < 19; ++i) {
        EXPECT_EQ(captions[i], expected[i].caption) << i;
        EXPECT_EQ(letterOf(snippets[i].placement), expected[i].placement) << i;
        EXPECT_EQ(snippets[i].lines, expected[i].lines) << i;
    }
    // The twentieth fixture entry is the sum program. It is not part of insertMenu(), so its
    // caption is compared with a literal.
    EXPECT_EQ(expected[19].caption, "Шаблон (Сумма двух целых чисел)");
    EXPECT_EQ(letterOf(Snippets::sumProgram().placement), expected[19].placement);
    EXPECT_EQ(Snippets::sumProgram().lines, expected[19].lines);
}

QByteArray numberedLines(int count) {
    QByteArray text;
    for (int i = 1; i <= count; ++i)
        text += "line " + QByteArray::number(i) + "\n";
    return text;
}

TEST(SnippetsTest, InsertionPlacesTheLinesAndAppendsOneEmptyLine) {
    // Picked by menu position, which the test above ties to the fixture's order.
    const auto& menu = Snippets::insertMenu();
    const Snippet& comment = menu[0];
    const Snippet& scanner = menu[1];
    const Snippet& main = menu[4];
    const Snippet& ifSnippet = menu[7];
    const Snippet& nums2 = menu[14];
    const QByteArray ten = numberedLines(10);
    const QByteArray ifBlock = bytesOf(ifSnippet.lines);
    const struct {
        const char* name;
        QByteArray text;
        // The line after the last line end is a valid position, and a larger number counts as the
        // end of the text. Adding one to the largest int would overflow, so "one line lower" needs
        // its limit before the sum.
        int caretLine; // 0-based
        const Snippet& snippet;
        QByteArray expected;
    } cases[] = {
        {"main() into an empty editor", "", 0, main,
         "\n  public static void main(String[] args){ }\n   \n\n"},
        {"if below line 3 of ten", ten, 2, ifSnippet,
         numberedLines(3) + ifBlock + ten.mid(numberedLines(3).size()) + "\n"},
        {"array one line lower", ten, 2, nums2,
         numberedLines(4) + bytesOf(nums2.lines) + ten.mid(numberedLines(4).size()) + "\n"},
        {"import on line 2 from line 7", ten, 6, scanner,
         "line 1\nimport java.util.Scanner;\n   \n" + ten.mid(7) + "\n"},
        {"import on line 2 from line 1", ten, 0, scanner,
         "line 1\nimport java.util.Scanner;\n   \n" + ten.mid(7) + "\n"},
        {"import into a one-line text", "x", 0, scanner, "x\nimport java.util.Scanner;\n   \n\n"},
        {"one line lower from the last line", "a\nb\n", 1, comment, "a\nb\n\n/*\n   \n*/\n"},
        {"from the line after the last line end", "a\nb\n", 2, main,
         "a\nb\n\n  public static void main(String[] args){ }\n   \n"},
        {"a last line without line end", "a\nb", 0, main,
         "a\n  public static void main(String[] args){ }\n   \nb\n\n"},
        {"caret line too far down for a sum", "a\nb\n", std::numeric_limits<int>::max(), comment,
         "a\nb\n\n/*\n   \n*/\n"},
        // Mixed line ends: no inserted line end may pair up with the text's own into a CR LF.
        {"text ending in a lone CR, LF first", "a\nb\r", 0, main,
         "a\n  public static void main(String[] args){ }\n   \nb\r\r\n"},
        {"lone CR first, snippet before a LF line", "x\ra\n\n", 1, main,
         "x\ra\n  public static void main(String[] args){ }\r   \r\n\n\r"},
        {"windows line ends", "a\r\nb\r\n", 0, main,
         "a\r\n  public static void main(String[] args){ }\r\n   \r\nb\r\n\r\n"},
    };
    for (const auto& c : cases) {
        const QByteArray result =
            Snippets::applied(c.text, Snippets::insertionsFor(c.text, c.caretLine, c.snippet));
        EXPECT_EQ(result, c.expected) << c.name;
    }

    // The lines as the pupil counts them.
    const auto linesAfter = [](const QByteArray& text, int caret, const Snippet& snippet) {
        // A final line end does not open another line in this count, so four line ends make four
        // lines.
        return TextFiles::splitLines(QString::fromUtf8(
            Snippets::applied(text, Snippets::insertionsFor(text, caret, snippet))));
    };
    // The editor's one empty line, the two lines of main and the appended empty line.
    EXPECT_EQ(linesAfter("", 0, main).size(), 4);
    const QStringList afterIf = linesAfter(ten, 2, ifSnippet);
    EXPECT_EQ(afterIf.size(), 16);
    EXPECT_EQ(afterIf.mid(3, 5), ifSnippet.lines);
    EXPECT_EQ(afterIf[8], "line 4");
    const QStringList afterNums = linesAfter(ten, 2, nums2);
    EXPECT_EQ(afterNums[3], "line 4");
    EXPECT_EQ(afterNums.mid(4, 2), nums2.lines);
    // A snippet ending in an empty line, put before a LF line of a text whose first line ends
    // in a lone CR, keeps that empty line.
    const Snippet& sum = Snippets::sumProgram();
    const QStringList afterSum = linesAfter("x\ra\n\n", 1, sum);
    // The text has three lines, "x", "a" and an empty one, and the insertion appends a fourth.
    EXPECT_EQ(afterSum.size(), 4 + sum.lines.size());
    EXPECT_EQ(afterSum.mid(2, sum.lines.size()), sum.lines);
}

// Each test begins with a window started without a file. Calling start() again inside a test
// replaces that with a window on a given file.
class SnippetCommandsTest : public ::testing::Test {
protected:
    void SetUp() override { f.start(); }
    JavaEditor* editor() const { return f.window->editor(); }
    // Line and index both count from 0.
    QPair<int, int> caret() const {
        int line = 0, index = 0;
        editor()->getCursorPosition(&line, &index);
        return {line, index};
    }
    WindowFixture f;
};

TEST_F(SnippetCommandsTest, EveryMenuItemInsertsItsSnippetIntoAnEmptyEditor) {
    const auto expected = expectedSnippets();
    const auto& actions = f.window->commands().snippetActions();
    ASSERT_EQ(actions.size(), 19);
    for (int i = 0; i < 19; ++i) {
        // Empties the editor, so that no insertion builds on the one before it.
        editor()->setBytes("");
        ASSERT_TRUE(actions[i]->isEnabled()) << i;
        actions[i]->trigger();
        // An empty editor has one empty line and gets another; one line lower means below it.
        const QByteArray front = expected[i].placement == 'B' ? "\n\n" : "\n";
        const QByteArray back = expected[i].placement == 'B' ? "" : "\n";
        EXPECT_EQ(editor()->bytes(), front + bytesOf(expected[i].lines) + back)
            << expected[i].caption.toStdString();
        EXPECT_EQ(caret(), qMakePair(0, 0)) << i;
    }
    EXPECT_TRUE(f.dialogs.errors.isEmpty());

    editor()->setBytes("");
    f.trigger("cmd.new_sum");
    EXPECT_EQ(editor()->bytes(), "\n" + bytesOf(expected[19].lines) + "\n");
}

TEST_F(SnippetCommandsTest, RepeatedInsertionsAddAnEmptyLineEachAndTheCaretStays) {
    QAction* main = f.window->commands().snippetActions().at(4);
    QAction* scanner = f.window->commands().snippetActions().at(1);
    editor()->setBytes("class A {\n  int x;\n}\n");
    // Behind the closing brace, on the last line that has text.
    editor()->setCursorPosition(2, 1);
    main->trigger();
    main->trigger();
    // The second insertion lands directly below the caret's line and so above the first. The two
    // empty lines gather at the end: 3 + 2 + 2 + 2 = 9 lines.
    EXPECT_EQ(editor()->bytes(), QByteArray("class A {\n  int x;\n}\n"
                                            "  public static void main(String[] args){ }\n   \n"
                                            "  public static void main(String[] args){ }\n   \n"
                                            "\n\n"));
    EXPECT_EQ(caret(), qMakePair(2, 1));

    // Lines above the caret do not carry it down: it keeps its line number.
    scanner->trigger();
    // The import went in above, so this same position is now in the snippet's blank line and no
    // longer behind the brace.
    EXPECT_EQ(caret(), qMakePair(2, 1));
    // The nine lines, two for the import and one more empty line.
    EXPECT_EQ(editor()->textLines().size(), 12);
    EXPECT_EQ(editor()->textLines().at(1), "import java.util.Scanner;");

    // Each insertion is one undo step.
    editor()->undo();
    // A single undo takes back the import and its appended empty line together, from 12 lines to
    // 9.
    EXPECT_EQ(editor()->textLines().size(), 9);
    EXPECT_EQ(editor()->textLines().at(1), "  int x;");
}

TEST_F(SnippetCommandsTest, InsertedBlankLinesSurviveTheTrimOfTheLineThePupilTypedIn) {
    editor()->setBytes("a\nb\nc\n");
    f.window->show();
    editor()->setFocus();
    editor()->setCursorPosition(2, 1);
    QTest::keyClicks(editor(), "x  ");
    // Lets queued work from the typing finish before the insertion, and likewise after the steps
    // below.
    QCoreApplication::processEvents();
    f.window->commands().snippetActions().at(1)->trigger(); // the import goes above the caret
    QCoreApplication::processEvents();
    QTest::keyClick(editor(), Qt::Key_Down);
    QCoreApplication::processEvents();
    EXPECT_EQ(editor()->bytes(), QByteArray("a\nimport java.util.Scanner;\n   \nb\ncx\n\n"));
}

TEST_F(SnippetCommandsTest, SkeletonsReplaceTheTextAndSaveNothing) {
    const QString path = f.ide.write("Old.java", "class Old {}\n");
    f.start({path});
    editor()->setBytes("class Old { int edited; }\n");
    const struct {
        const char* id;
        const char* fixture;
    } cases[] = {
        {"cmd.new_console", "Shablon.java"},
        {"cmd.new_window", "HelloWorldGUI.java"},
        {"cmd.new_fx", "HelloWorldApplicationFX.java"},
        {"cmd.new_io", "Main.java"},
        {"cmd.new_applet", "BasicAppletExample.java"},
    };
    for (const auto& c : cases) {
        f.trigger(c.id);
        QFile fixture(QString(OMBREL_FIXTURES_DIR "/skeletons/") + c.fixture);
        ASSERT_TRUE(fixture.open(QIODevice::ReadOnly)) << c.fixture;
        // Compared as bytes, so a change of encoding or line ends in a skeleton shows up as well.
        EXPECT_EQ(editor()->bytes(), fixture.readAll()) << c.id;
        EXPECT_EQ(f.session.editing.ActiveFile, path) << c.id;
        EXPECT_EQ(f.window->windowTitle(), path) << c.id;
        // Read from disk after each command: the skeleton is in the editor and the file still has
        // its old text.
        EXPECT_EQ(f.ide.read("Old.java"), "class Old {}\n") << c.id;
    }
    // The file stays the one in charge: the next save overwrites it with the skeleton.
    f.trigger("cmd.new_console");
    f.trigger("cmd.save");
    QFile console(OMBREL_FIXTURES_DIR "/skeletons/Shablon.java");
    ASSERT_TRUE(console.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.ide.read("Old.java"), console.readAll());
    EXPECT_TRUE(f.dialogs.errors.isEmpty());
}

TEST_F(SnippetCommandsTest, InputOutputSkeletonShowsThePanelWithoutReloadingIt) {
    const QString path = f.ide.write("Main.java", "");
    f.ide.write("input.txt", "3 4\n");
    f.ide.write("output.txt", "7\n");
    f.start({path});
    IoPanel* panel = f.window->ioPanel();
    // Differs from input.txt on disk, so a reload of the panel would be noticed.
    panel->input()->setPlainText("typed, not saved");
    // Without this starting state the checks after the command would prove nothing. isHidden()
    // looks at the panel's own flag and so does not depend on the window being on screen.
    ASSERT_TRUE(panel->isHidden());
    ASSERT_FALSE(f.action("cmd.toggle_io")->isChecked());

    f.trigger("cmd.new_io");
    EXPECT_FALSE(panel->isHidden());
    EXPECT_TRUE(f.action("cmd.toggle_io")->isChecked());
    EXPECT_EQ(panel->input()->toPlainText(), "typed, not saved");
    EXPECT_EQ(editor()->textLines().first(), "//Требуется сложить два целых числа А и В. ");
}

} // namespace
