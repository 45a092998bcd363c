/*
 * Pins the rules behind completion as plain functions on strings, with no window and no checker.
 * Order and MatchRank decide which names stay for the typed letters and in what sequence, Label
 * and InsertionFor what an entry shows and writes, and ImportOffset where its import goes. For the
 * parameter tip, OpenCall finds a bracket, ArgumentAt takes that bracket and counts the arguments
 * up to the caret, and HintHtml marks the parameter with that number. Positions are offsets into
 * the text given.
 */
#include "editing/MemberCompletionRules.h"

#include <gtest/gtest.h>

namespace {

using namespace MemberCompletionRules;

// A hump is a part of a name that starts with a capital. Typed letters may take several from one
// hump before going on to the next: "nexI" uses "nex" and then the "I" of "Int". A capital typed
// first puts names with that capital ahead, so "Next" brings NextOne to the top and "next" leaves
// it last.
TEST(MemberCompletionRulesTest, TypedLettersPickAndOrderTheNames) {
    const QStringList names = {"hasNext",  "hasNextInt", "next",  "nextInt",
                               "nextLine", "NextOne",    "close", "toString"};
    const struct {
        const char* typed;
        QStringList expected;
    } table[] = {
        {"", names},
        // Same case first, then another case, then humps; the given order within each.
        {"next", {"next", "nextInt", "nextLine", "NextOne"}},
        {"NEXT", {"next", "nextInt", "nextLine", "NextOne"}},
        {"Next", {"NextOne", "next", "nextInt", "nextLine"}},
        {"nI", {"nextInt"}},
        {"ni", {"nextInt"}},
        {"hNI", {"hasNextInt"}},
        {"hN", {"hasNext", "hasNextInt"}},
        {"nexI", {"nextInt"}},
        {"tS", {"toString"}},
        {"xyz", {}},
        {"sing", {}}, // letters inside a hump are no match
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.typed);
        QStringList got;
        // Order gives indexes into the list and not the names, so rows with equal names can still
        // be told apart.
        for (int i : Order(names, QString::fromLatin1(row.typed)))
            got << names[i];
        EXPECT_EQ(got, row.expected);
    }
    // The better match wins over the given order: nextInt, index 1, comes before nextBigInteger,
    // whose "Big" has to be skipped, and nextLong drops out.
    EXPECT_EQ(Order({"nextBigInteger", "nextInt", "nextLong"}, "nI"), QList<int>({1, 0}));
    EXPECT_EQ(MatchRank("StringBuilder", "sB"), 2);
    // An underscore starts a new hump just as a capital does, so "mV" takes the M of MAX and the V
    // of VALUE.
    EXPECT_EQ(MatchRank("MAX_VALUE", "mV"), 2);
}

// Parameters come as one string with commas, the form that the Parameters function splits. The
// owner matters to the label of a class, so the other entries can leave it empty.
MemberEntry Entry(const char* kind, const char* name, const char* parameters, const char* result,
                  const char* owner = "") {
    MemberEntry e;
    e.kind = kind;
    e.name = name;
    e.parameters = parameters;
    e.result = result;
    e.owner = owner;
    return e;
}

TEST(MemberCompletionRulesTest, EntriesShowTheirSignatureAndInsertTheirCall) {
    const struct {
        MemberEntry entry;
        const char* label;
        const char* inserted;
        // Offset within the inserted text. With parameters it falls between the brackets, 10 of
        // the 11 characters of "substring()"; without any it is the full length, 9 for
        // "nextInt()".
        int caret;
    } table[] = {
        {Entry("method", "nextInt", "", "int"), "nextInt() : int", "nextInt()", 9},
        {Entry("method", "substring", "int begin, int end", "String"),
         "substring(int begin, int end) : String", "substring()", 10},
        {Entry("field", "length", "", "int"), "length : int", "length", 6},
        {Entry("variable", "count", "", "int"), "count : int", "count", 5},
        {Entry("class", "Scanner", "", "", "java.util.Scanner"), "Scanner (java.util)", "Scanner",
         7},
        {Entry("class", "Main", "", "", "Main"), "Main", "Main", 4},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.label);
        // A class shows its package, taken from the owner's full name. For Main that name has no
        // package part, so the label has no brackets.
        EXPECT_EQ(Label(row.entry), row.label);
        const Insertion insertion = InsertionFor(row.entry);
        EXPECT_EQ(insertion.text, row.inserted);
        EXPECT_EQ(insertion.caret, row.caret);
    }
}

TEST(MemberCompletionRulesTest, AnImportGoesAfterTheOthersUnlessTheClassIsKnown) {
    // The offset is the start of the line after the last import, or else after the package line,
    // or else 0. In the third row that is 11 + 21 + 23 = 55. A static import brings in members and
    // not the class, so it does not count as having it. Names are compared whole, so ScannerX is
    // not Scanner.
    const struct {
        const char* text;
        const char* name;
        int offset; // -1: already imported
    } table[] = {
        {"public class Main {}\n", "java.util.Scanner", 0},
        {"package a.b;\npublic class Main {}\n", "java.util.Scanner", 13},
        {"package a;\nimport java.io.File;\nimport java.util.List;\n\nclass M {}\n",
         "java.util.Scanner", 55},
        {"import java.util.Scanner;\nclass M {}\n", "java.util.Scanner", -1},
        {"import java.util.*;\nclass M {}\n", "java.util.Scanner", -1},
        {"import  java . util . Scanner ;\nclass M {}\n", "java.util.Scanner", -1},
        {"import static java.util.Scanner.*;\nclass M {}\n", "java.util.Scanner", 35},
        {"import java.util.ScannerX;\nclass M {}\n", "java.util.Scanner", 27},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(ImportOffset(row.text, row.name), row.offset);
    }
}

TEST(MemberCompletionRulesTest, TheOpenCallAndTheArgumentTheCaretIsIn) {
    const struct {
        const char* text; // up to the caret
        const char* call; // the text from the open call's bracket; nullptr: none
        // Counts from zero: the number of commas at the call's own level. Commas in nested calls,
        // index brackets, literals and comments are passed over, so "(f(2, 3), " gives 1.
        int argument;
    } table[] = {
        {"x = Math.max(", "(", 0},
        {"x = Math.max(1, ", "(1, ", 1},
        {"x = Math.max(f(2, 3), ", "(f(2, 3), ", 1},
        {"x = Math.max(f(2, ", "(2, ", 1},
        {"s.indexOf(\",(\", ", "(\",(\", ", 1},
        {"s.indexOf(',', ", "(',', ", 1},
        {"f(a[1, 2], ", "(a[1, 2], ", 1},
        {"f(1); g", nullptr, 0},
        {"if (", nullptr, 0},
        {"while (x > f(1)", nullptr, 0},
        {"int[] a = (", nullptr, 0},
        {"f(1, // a comment, with commas\n  ", "(1, // a comment, with commas\n  ", 1},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.text);
        const QByteArray text(row.text);
        const int bracket = OpenCall(text);
        if (!row.call) {
            // No tip belongs here: the call is already closed, or the open bracket follows a
            // keyword or an operator and not a name.
            EXPECT_EQ(bracket, -1);
            continue;
        }
        // Stops before the two checks below, which need a real position.
        ASSERT_GE(bracket, 0);
        EXPECT_EQ(text.mid(bracket), row.call);
        EXPECT_EQ(ArgumentAt(text, bracket), row.argument);
    }
    // The bracket at 1 is closed before the text ends, so the caret is in none of its arguments.
    EXPECT_EQ(ArgumentAt("f(1, 2)", 1), -1);
}

TEST(MemberCompletionRulesTest, TheHintShowsTheCurrentParameterInBold) {
    const MemberEntry max = Entry("method", "max", "int a, int b", "int");
    EXPECT_EQ(HintHtml(max, 0), "max(<b>int a</b>, int b) : int");
    EXPECT_EQ(HintHtml(max, 1), "max(int a, <b>int b</b>) : int");
    // An index past the last parameter marks nothing.
    EXPECT_EQ(HintHtml(max, 2), "max(int a, int b) : int");
    const MemberEntry put = Entry("method", "put", "Map<String, Integer> m, K key", "V");
    // The comma inside the angle brackets belongs to the type and does not split the parameter.
    EXPECT_EQ(Parameters(put), QStringList({"Map<String, Integer> m", "K key"}));
    // The angle brackets of types are escaped, so the <b> pair is the only real markup in the
    // hint.
    EXPECT_EQ(HintHtml(put, 1), "put(Map&lt;String, Integer&gt; m, <b>K key</b>) : V");
    const MemberEntry printf = Entry("method", "printf", "String, Object...", "PrintStream");
    // A parameter with dots takes all further arguments, so index 3 still marks the second and
    // last one.
    EXPECT_EQ(HintHtml(printf, 3), "printf(String, <b>Object...</b>) : PrintStream");
    // With an empty result, as for a constructor, the " : " goes too.
    EXPECT_EQ(HintHtml(Entry("constructor", "Scanner", "InputStream", ""), 0),
              "Scanner(<b>InputStream</b>)");
    // No parameters must give an empty list, not a list with one empty string.
    EXPECT_TRUE(Parameters(Entry("method", "nextInt", "", "int")).isEmpty());
}

} // namespace
