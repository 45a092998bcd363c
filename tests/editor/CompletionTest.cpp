/*
 * Checks word completion by sending keys to a real editor and reading back its popup and its
 * bytes. Ctrl+Space opens the list, or completes at once when there is a single entry; typing on
 * moves the selection, and Enter puts the selected entry into the text. Two stretches of text
 * matter throughout: the word, which runs back over dots and decides the selection, and the name,
 * which stops at a dot and is what gets replaced. The last test checks these boundaries directly,
 * without an editor.
 */
#include "app/Startup.h"
#include "editor/CompletionRules.h"
#include "editor/JavaEditor.h"

#include <QElapsedTimer>
#include <QListWidget>
#include <QTest>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

// The real editor, shown offscreen, with the text before the caret and after it.
struct CompletionFixture {
    CompletionFixture(const QStringList& words, const QByteArray& before,
                      const QByteArray& after = {}) {
        editor.resize(600, 400);
        editor.show();
        editor.setCompletionWords(words);
        editor.setBytes(before + after);
        editor.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, long(before.size()));
        editor.setFocus();
    }
    void ctrlSpace() { QTest::keyClick(&editor, Qt::Key_Space, Qt::ControlModifier); }
    void type(const char* text) { QTest::keyClicks(&editor, QString::fromUtf8(text)); }
    // -2 means no popup, which keeps it apart from the -1 Qt gives for a list without a current
    // row.
    int selectedRow() const {
        QListWidget* popup = editor.completionPopup();
        return popup ? popup->currentRow() : -2;
    }

    JavaEditor editor;
};

// The order is what the tests rest on: "p" and "pr" match private in row 0, "pu" matches public in
// row 1, and it takes "pro" to reach protected in row 2.
const QStringList kAccess = {"private", "public", "protected"};

TEST(CompletionTest, CtrlSpaceSelectsTheFirstEntryBeginningWithTheWord) {
    const struct {
        const char* name;
        QByteArray before;
        int selected;
    } cases[] = {
        {"pu selects public", "    pu", 1},
        {"letter case counts: Pu leaves the first entry", "    Pu", 0},
        {"the first of several matches", "x = p", 0},
        {"an empty word after '(' selects the first entry", "call(", 0},
        {"an empty word at the start of a line", "", 0},
        {"the word ends at a bracket", "a[pro", 2},
        {"a dot belongs to the word, so nothing matches", "this.pu", 0},
    };
    for (const auto& c : cases) {
        CompletionFixture f(kAccess, c.before);
        f.ctrlSpace();
        QListWidget* popup = f.editor.completionPopup();
        ASSERT_NE(popup, nullptr) << c.name;
        EXPECT_EQ(popup->count(), 3) << c.name; // never filtered
        EXPECT_EQ(popup->currentRow(), c.selected) << c.name;
        EXPECT_EQ(f.editor.bytes(), c.before) << c.name; // nothing inserted yet
    }
}

TEST(CompletionTest, PopupKeepsEntriesWholeAndInOrder) {
    // Blanks, an empty entry and a "?" must come through as they are; the blank and "?" are
    // separators by default in Scintilla's own completion lists.
    const QStringList words = {"zeta", "public static void", "alpha", "", "a?1"};
    CompletionFixture f(words, "");
    f.ctrlSpace();
    QListWidget* popup = f.editor.completionPopup();
    ASSERT_NE(popup, nullptr);
    QStringList shown;
    for (int i = 0; i < popup->count(); ++i)
        shown << popup->item(i)->text();
    EXPECT_EQ(shown, words);
    EXPECT_EQ(popup->width(), 262);

    // The grip in the corner resizes the popup.
    auto* grip = popup->findChild<QWidget*>("completionGrip");
    ASSERT_NE(grip, nullptr);
    const QSize before = popup->size();
    // The drag runs from (2, 2) to (42, 32), hence 40 wider and 30 higher.
    QTest::mousePress(grip, Qt::LeftButton, {}, QPoint(2, 2));
    QTest::mouseMove(grip, QPoint(42, 32));
    QTest::mouseRelease(grip, Qt::LeftButton, {}, QPoint(42, 32));
    EXPECT_EQ(popup->size(), before + QSize(40, 30));
}

TEST(CompletionTest, PopupShowsEighteenRows) {
    QStringList words;
    for (int i = 0; i < 40; ++i)
        words << QString("word%1").arg(i, 2, 10, QChar('0'));
    words << "public static void main(String[] args)"; // wider than the popup
    CompletionFixture f(words, "");
    f.ctrlSpace();
    QListWidget* popup = f.editor.completionPopup();
    ASSERT_NE(popup, nullptr);
    // The viewport leaves out scroll bars, so one brought up by the wide entry must not cost a
    // row. The integer division drops any remainder smaller than a row.
    EXPECT_EQ(popup->viewport()->height() / popup->sizeHintForRow(0), 18);
}

TEST(CompletionTest, SingleOrNoEntryNeedsNoPopup) {
    const struct {
        const char* name;
        QStringList words;
        QByteArray before, after, expected;
    } cases[] = {
        {"one entry completes its prefix",
         {"System.out.println"},
         "  Sys",
         "",
         "  System.out.println"},
        {"one entry replaces a word that is not its prefix",
         {"public"},
         "x = abc",
         ";",
         "x = public;"},
        {"one entry replaces only the name part of a dotted word",
         {"out"},
         "System.ou",
         "",
         "System.out"},
        {"one entry after a bracket is inserted", {"args"}, "main(", ")", "main(args)"},
        {"no entries: nothing happens", {}, "pu", "", "pu"},
    };
    for (const auto& c : cases) {
        // A single entry is taken without being matched against the word: "abc" gives way to
        // "public". Still, only the name is replaced, so "System." stays in front of "out".
        CompletionFixture f(c.words, c.before, c.after);
        f.ctrlSpace();
        EXPECT_EQ(f.editor.completionPopup(), nullptr) << c.name;
        EXPECT_EQ(f.editor.bytes(), c.expected) << c.name;
    }
}

TEST(CompletionTest, BeyondTheLineEndTheWordIsEmptyAndTheEntryGoesWhereTheCaretIs) {
    CompletionFixture f({"args"}, "main");
    // Caret and anchor both move two columns past the line end, or the space between them would be
    // a selection. Inserting turns those columns into the two real blanks expected below.
    f.editor.SendScintilla(QsciScintillaBase::SCI_SETSELECTIONNCARETVIRTUALSPACE, 0UL, 2L);
    f.editor.SendScintilla(QsciScintillaBase::SCI_SETSELECTIONNANCHORVIRTUALSPACE, 0UL, 2L);
    f.ctrlSpace();
    EXPECT_EQ(f.editor.bytes(), "main  args");

    CompletionFixture several(kAccess, "    pu");
    several.editor.SendScintilla(QsciScintillaBase::SCI_SETSELECTIONNCARETVIRTUALSPACE, 0UL, 1L);
    several.editor.SendScintilla(QsciScintillaBase::SCI_SETSELECTIONNANCHORVIRTUALSPACE, 0UL, 1L);
    several.ctrlSpace();
    EXPECT_EQ(several.selectedRow(), 0); // an empty word, not "pu"
}

TEST(CompletionTest, TypingOnMovesTheSelectionByTheLongerWord) {
    CompletionFixture f(kAccess, "    p");
    f.ctrlSpace();
    EXPECT_EQ(f.selectedRow(), 0);
    f.type("u");
    EXPECT_EQ(f.selectedRow(), 1);
    f.type("x"); // "pux" begins no entry: the selection stays
    EXPECT_EQ(f.selectedRow(), 1);
    // Two Backspaces take "pux" back to "p", and "ro" makes it "pro", which only protected begins
    // with.
    QTest::keyClick(&f.editor, Qt::Key_Backspace);
    QTest::keyClick(&f.editor, Qt::Key_Backspace);
    f.type("ro");
    EXPECT_EQ(f.selectedRow(), 2);
    QTest::keyClick(&f.editor, Qt::Key_Up); // moving in the list is the pupil's choice
    EXPECT_EQ(f.selectedRow(), 1);
    // Enter takes the row chosen with Up, although the word "pro" does not begin public.
    QTest::keyClick(&f.editor, Qt::Key_Return);
    EXPECT_EQ(f.editor.completionPopup(), nullptr);
    EXPECT_EQ(f.editor.bytes(), "    public");
}

TEST(CompletionTest, AcceptingReplacesTheNameLeftOfTheCaretAndWithShiftAlsoRight) {
    const struct {
        const char* name;
        QByteArray before, after;
        Qt::KeyboardModifiers modifiers;
        QByteArray expected;
    } cases[] = {
        {"Enter keeps the rest of the name", "int pu", "xyz;", Qt::NoModifier, "int publicxyz;"},
        {"Shift+Enter replaces the whole name", "int pu", "xyz;", Qt::ShiftModifier, "int public;"},
        {"the name part of a dotted word", "this.pu", "", Qt::NoModifier, "this.private"},
        {"Cyrillic letters are part of the name", "int puё", "ж = 1;", Qt::ShiftModifier,
         "int private = 1;"},
    };
    // Where the word matches no entry, row 0 is accepted: "this.pu" and "puё" both end in private.
    // With Shift the replacement runs on through "ж" and stops at the blank.
    for (const auto& c : cases) {
        CompletionFixture f(kAccess, c.before, c.after);
        f.ctrlSpace();
        ASSERT_NE(f.editor.completionPopup(), nullptr) << c.name;
        QTest::keyClick(&f.editor, Qt::Key_Return, c.modifiers);
        EXPECT_EQ(f.editor.completionPopup(), nullptr) << c.name;
        EXPECT_EQ(f.editor.bytes(), c.expected) << c.name;
    }
}

TEST(CompletionTest, TypingABlankOrBracketClosesThePopup) {
    CompletionFixture f(kAccess, "pu");
    f.ctrlSpace();
    // The bracket is typed as it is and accepts nothing: "pu(" and not "public(".
    f.type("(");
    EXPECT_EQ(f.editor.completionPopup(), nullptr);
    EXPECT_EQ(f.editor.bytes(), "pu(");
}

// The largest list key_java.ini may give, every entry as long as allowed: the popup opens and
// follows typing without a wait the pupil would notice.
TEST(CompletionTest, TheLargestListAllowedStaysQuick) {
    QStringList words;
    // Five zero-padded digits make the row follow from the text: "w01" first matches row 1000,
    // "w015" row 1500, and "w0150" stays there, as w01500 is the first of its ten matches.
    for (int i = 0; i < kKeywordBounds.maxLines; ++i)
        words << QString("w%1")
                     .arg(i, 5, 10, QChar('0'))
                     .leftJustified(kKeywordBounds.maxLineLength, 'x');
    CompletionFixture f(words, "    w");
    QElapsedTimer clock;
    clock.start();
    f.ctrlSpace();
    const qint64 shown = clock.elapsed();
    ASSERT_NE(f.editor.completionPopup(), nullptr);
    // Restarted so that opening the list and following four keys are held to their limits
    // separately.
    clock.restart();
    f.type("0150");
    const qint64 followed = clock.elapsed();
    std::printf("completion of %d entries: shown in %lld ms, four letters followed in %lld ms\n",
                int(words.size()), shown, followed);
    EXPECT_LT(shown, 500);
    EXPECT_LT(followed, 500);
    EXPECT_EQ(f.selectedRow(), 1500);
}

TEST(CompletionRulesTest, WordAndNameBoundaries) {
    using namespace CompletionRules;
    EXPECT_EQ(wordStart("  System.out.pr"), 2);
    EXPECT_EQ(wordStart("a\tb"), 2);
    EXPECT_EQ(wordStart("f(x){y}[z]w"), 10);
    EXPECT_EQ(wordStart("x;y"), 0); // ';' is part of the word
    EXPECT_EQ(wordStart(""), 0);
    // Offsets are in bytes and Ж takes two, so the name runs from b at 2 to the + at 8, and the
    // line is 10 bytes long.
    const QByteArray line = "a.bЖ_$9+c";
    EXPECT_EQ(nameStart(line, 7), 2);
    EXPECT_EQ(nameEnd(line, 2), 8);
    // A caret outside the line is taken at its nearer end.
    EXPECT_EQ(nameStart(line, 40), 9);
    EXPECT_EQ(nameEnd(line, 40), 10);
    EXPECT_EQ(nameStart(line, -3), 0);
    EXPECT_EQ(nameEnd(line, -3), 1);
    EXPECT_EQ(selectionFor({"ab", "Abc"}, "Ab", 0), 1);
    // With no match the row passed in comes back; it is 1 here so that a fall back to row 0 would
    // show.
    EXPECT_EQ(selectionFor({"ab", "Abc"}, "x", 1), 1);
}

} // namespace
