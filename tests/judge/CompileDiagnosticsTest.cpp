/*
 * Feeds raw javac output to ParseRaw and checks the kind, place, key, arguments or plain message
 * of each diagnostic found, then the row text RowText makes from two of them.
 */
#include "judge/CompileDiagnostics.h"

#include <gtest/gtest.h>

namespace {

// Output of javac -XDrawDiagnostics, as JDK 17 writes it.
TEST(CompileDiagnosticsTest, ReadsKeyArgumentsAndPlaceOfEveryDiagnostic) {
    // Seven lines give five diagnostics: the usage line and the closing count yield none. The
    // first path has Cyrillic letters and a blank, so the place cannot be found by splitting at
    // blanks.
    const QByteArray output =
        "/home/u/Мои программы/B.java:3:18: compiler.err.expected: ';'\n"
        "B.java:6:20: compiler.err.unclosed.str.lit\n"
        "W.java:2:91: compiler.err.cant.apply.symbol: kindname.method, foo, int,int, "
        "int,java.lang.String, kindname.class, W, (compiler.misc.no.conforming.assignment.exists: "
        "(compiler.misc.inconvertible.types: java.lang.String, int))\n"
        "- compiler.note.unchecked.filename: W.java\n"
        "error: file not found: Nope.java\n"
        "Usage: javac <options> <source files>\n"
        "3 errors\n";
    const QList<Diagnostic> d = CompileDiagnostics::ParseRaw(output);
    // Stops the test here on a wrong count, as the indexes below would run past the list.
    ASSERT_EQ(d.size(), 5);

    EXPECT_EQ(d[0].kind, "error");
    EXPECT_EQ(d[0].line, 3);
    EXPECT_EQ(d[0].column, 18);
    EXPECT_EQ(d[0].key, "compiler.err.expected");
    EXPECT_EQ(d[0].args, QStringList{"';'"});
    EXPECT_EQ(CompileDiagnostics::RowText(d[0]),
              "Строка 3: ошибка компиляции (compiler.err.expected: ';')");

    EXPECT_EQ(d[1].key, "compiler.err.unclosed.str.lit");
    EXPECT_TRUE(d[1].args.isEmpty());
    EXPECT_EQ(d[1].line, 6);

    // Arguments part at a comma followed by a blank, and just outside parentheses: "int,int" stays
    // one argument and the nested compiler.misc text stays whole, which gives seven. The
    // parentheses round the QStringList keep the macro from splitting at its commas.
    EXPECT_EQ(d[2].args, (QStringList{"kindname.method", "foo", "int,int", "int,java.lang.String",
                                      "kindname.class", "W",
                                      "(compiler.misc.no.conforming.assignment.exists: "
                                      "(compiler.misc.inconvertible.types: java.lang.String, "
                                      "int))"}));

    EXPECT_EQ(d[3].kind, "note");
    // A dash stands where the file and line would be, so the line is 0.
    EXPECT_EQ(d[3].line, 0);
    EXPECT_EQ(d[3].key, "compiler.note.unchecked.filename");

    EXPECT_EQ(d[4].kind, "error");
    EXPECT_EQ(d[4].line, 0);
    // This form has no key; the words after "error: " are kept as the message.
    EXPECT_EQ(d[4].message, "file not found: Nope.java");
    EXPECT_EQ(CompileDiagnostics::RowText(d[4]), "Ошибка компиляции (file not found: Nope.java)");
}

} // namespace
