/*
 * Runs the comment toggle on plain lists of lines, without an editor. The toggle only works out
 * changes; a small helper carries them out on a copy of the lines, and a table compares the
 * outcome with the text expected. Where the starting text holds no comment marks, a second toggle
 * must also restore it byte for byte.
 */
#include "editing/CommentToggle.h"

#include <gtest/gtest.h>

namespace {

// Each change replaces some bytes of one line at a byte column. No line is added or taken away, so
// the line numbers in the later changes stay right.
QList<QByteArray> applied(QList<QByteArray> lines, int tabWidth = 4) {
    const std::vector<LineChange> changes = CommentToggle::Toggle(lines, tabWidth);
    for (const LineChange& c : changes)
        lines[c.line].replace(c.column, c.removed, c.inserted);
    return lines;
}

TEST(CommentToggleTest, CommentsAtTheCommonIndentOrUncommentsWhenAllAre) {
    // Example with a tab across the smallest indent: at width 4 the lines are 2 and 4 columns
    // deep, so the marks belong at column 2. The tab covers columns 0 to 3 and cannot be split, so
    // they go before it.
    const struct {
        const char* name;
        QList<QByteArray> before;
        QList<QByteArray> after;
        int tabWidth = 4;
    } cases[] = {
        {"one line", {"    int a = 1;"}, {"    // int a = 1;"}},
        {"at the common indent",
         {"    if (a) {", "        b();", "    }"},
         {"    // if (a) {", "    //     b();", "    // }"}},
        {"blank lines stay",
         {"  a();", "", "   ", "  b();"},
         {"  // a();", "", "   ", "  // b();"}},
        {"uncomment with its blank",
         {"    // a();", "    //     b();"},
         {"    a();", "        b();"}},
        {"uncomment without a blank", {"//a();", "  //b();"}, {"a();", "  b();"}},
        {"uncomment each at its own indent",
         {"  // a();", "      // b();"},
         {"  a();", "      b();"}},
        {"mixed: all get commented", {"// a();", "b();"}, {"// // a();", "// b();"}},
        {"a comment in the line is not the line's", {"a(); // why"}, {"// a(); // why"}},
        {"Cyrillic", {"  // Привет", "  // мир"}, {"  Привет", "  мир"}},
        {"all blank: nothing", {"", "    "}, {"", "    "}},
        {"tab indent", {"\tx();"}, {"\t// x();"}},
        // The smallest indent is counted in columns, never in bytes: one tab is as deep as
        // eight blanks at a tab width of 8, and half as deep at 4.
        {"8 blanks and a tab, width 8",
         {"        a();", "\tb();"},
         {"        // a();", "\t// b();"},
         8},
        {"8 blanks and a tab, width 4",
         {"        a();", "\tb();"},
         {"    //     a();", "\t// b();"}},
        {"blanks then a tab", {"  \ta();", "    b();"}, {"  \t// a();", "    // b();"}},
        {"a tab across the smallest indent goes after the comment",
         {"  a();", "\tb();"},
         {"  // a();", "// \tb();"}},
        {"uncomment a tab and blanks", {"\t// a();", "    // b();"}, {"\ta();", "    b();"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(applied(c.before, c.tabWidth), c.after);
        // What was commented comes back as it was by the second toggle.
        if (!c.before.join().contains("//")) {
            // Texts that already hold marks are left out, as they need not come back the same:
            // "//a();" becomes "a();", which is then commented with a blank as "// a();".
            EXPECT_EQ(applied(applied(c.before, c.tabWidth), c.tabWidth), c.before);
        }
    }
}

} // namespace
