/*
 * Checks both directions of the text protocol spoken with the checker. A request becomes one
 * header line, made of a command word, an id and byte lengths, followed by the fields' bytes with
 * nothing between them; the optional fields that are set choose the command. Answers come back as
 * lines of tab-separated fields. CheckAnswerReader gathers the detail lines of an id and hands out
 * a CheckAnswer once that id's "done" or "fail" line is complete, so a reader has to be kept for
 * as long as its stream lasts.
 */
#include "check/CheckProtocol.h"

#include <gtest/gtest.h>

namespace {

// The file name holds a tab, spaces and Cyrillic letters on purpose: fields are cut by length, so
// no character in them needs escaping.
TEST(CheckProtocolTest, RequestCarriesByteLengthsSoAnyNameAndAnyBytesTravel) {
    CheckRequest request;
    request.file = QString::fromUtf8("/home/pupil/мои программы/A\tB.java");
    request.sourcePath = "/home/pupil/мои программы";
    request.classPath = "";
    request.text = QByteArray("class A {}\n// \xea\xee\xf2\n", 18); // cp1251 bytes stay bytes
    // Lengths are taken after the conversion to UTF-8. A Cyrillic letter is one QString unit but
    // two bytes, so the string's own size would be too small.
    const QByteArray file = request.file.toUtf8();
    const QByteArray folder = request.sourcePath.toUtf8();
    EXPECT_EQ(EncodeCheckRequest(7, request), "check 7 " + QByteArray::number(file.size()) + ' ' +
                                                  QByteArray::number(folder.size()) + " 0 18\n" +
                                                  file + folder + request.text);

    // An output folder turns the same request into "compile". Its length, 12 bytes for "/tmp/out
    // dir", joins the end of the header, and its bytes follow the text.
    request.outputDir = "/tmp/out dir";
    EXPECT_TRUE(EncodeCheckRequest(8, request)
                    .startsWith("compile 8 " + QByteArray::number(file.size()) + ' ' +
                                QByteArray::number(folder.size()) + " 0 18 12\n"));
    EXPECT_TRUE(EncodeCheckRequest(8, request).endsWith(request.text + "/tmp/out dir"));
}

TEST(CheckProtocolTest, AnswersAreHandedOutWhenTheirLastLineArrivesEvenInPieces) {
    const QByteArray output = "diag 3\terror\t4\t18\tcompiler.err.expected\t';' expected\t\t;\n"
                              "diag 3\twarning\t11\t19\tcompiler.warn.empty.if\tempty\\tstatement"
                              "\\nafter \\\\if\t/p/B.java\n"
                              "done 3\tfailed\n"
                              "done 4\tok\n";
    // Every split point, so that no line or escape cut in two is misread.
    for (int cut = 0; cut <= output.size(); ++cut) {
        // A new reader for each cut, so that no half line left from the previous split leaks into
        // this one. The first and last cuts also feed an empty piece.
        CheckAnswerReader reader;
        QList<CheckAnswer> answers = reader.feed(output.left(cut));
        answers += reader.feed(output.mid(cut));
        ASSERT_EQ(answers.size(), 2) << cut;
        const CheckAnswer& first = answers[0];
        EXPECT_EQ(first.id, 3);
        // "done" with "failed" still counts as handled: the check ran and the source has errors.
        // Only compiled turns false.
        EXPECT_TRUE(first.handled);
        EXPECT_FALSE(first.compiled);
        ASSERT_EQ(first.diagnostics.size(), 2);
        const Diagnostic& d = first.diagnostics[0];
        EXPECT_EQ(d.kind, "error");
        EXPECT_EQ(d.line, 4);
        EXPECT_EQ(d.column, 18);
        EXPECT_EQ(d.key, "compiler.err.expected");
        EXPECT_EQ(d.message, "';' expected");
        EXPECT_EQ(d.file, "");
        EXPECT_EQ(d.args, QStringList{";"});
        const Diagnostic& w = first.diagnostics[1];
        EXPECT_FALSE(w.isError());
        // Escapes are undone after the line is split at its tabs, so an escaped tab stays inside
        // the message instead of starting a new field.
        EXPECT_EQ(w.message, "empty\tstatement\nafter \\if");
        EXPECT_EQ(w.file, "/p/B.java");
        EXPECT_TRUE(w.args.isEmpty());
        EXPECT_EQ(answers[1].id, 4);
        EXPECT_TRUE(answers[1].compiled);
        EXPECT_TRUE(answers[1].diagnostics.isEmpty());
    }
}

TEST(CheckProtocolTest, RenameAsksAtAByteOffsetAndGetsSitesOrAReason) {
    CheckRequest request;
    request.file = "/p/Main.java";
    request.sourcePath = "/p";
    request.classPath = "/p";
    request.text = "class Main {}\n";
    // Offset 6 is where "Main" begins in "class Main {}". It travels as the decimal text "6",
    // hence the length 1 in the header, and the new name's four Cyrillic letters make 8.
    request.renameAt = 6;
    request.newName = QString::fromUtf8("Счёт");
    EXPECT_EQ(EncodeCheckRequest(9, request), "rename 9 12 2 2 14 1 8\n/p/Main.java/p/p" +
                                                  request.text + "6" + request.newName.toUtf8());

    const QByteArray output = "site 9\t6\t10\nsite 9\t20\t24\ndone 9\tok\t\tMain\n"
                              "done 10\trefused\ttaken\tx\\ty\n";
    CheckAnswerReader reader;
    const QList<CheckAnswer> answers = reader.feed(output);
    ASSERT_EQ(answers.size(), 2);
    // A site is a start and an exclusive end: 6 to 10 spans the four bytes of "Main".
    EXPECT_EQ(answers[0].sites, (QList<QPair<int, int>>{{6, 10}, {20, 24}}));
    EXPECT_EQ(answers[0].refusal, QString());
    EXPECT_EQ(answers[0].symbol, "Main");
    // A refusal is an answer too, so handled stays true and the reason goes into refusal.
    EXPECT_TRUE(answers[1].handled);
    EXPECT_TRUE(answers[1].sites.isEmpty());
    EXPECT_EQ(answers[1].refusal, "taken");
    EXPECT_EQ(answers[1].symbol, "x\ty");
}

TEST(CheckProtocolTest, SymbolAsksAtAByteOffsetAndGetsTheDeclaringClassAndMember) {
    CheckRequest request;
    request.file = "/p/Main.java";
    request.sourcePath = "/p";
    request.classPath = "/p";
    request.text = "class Main {}\n";
    request.symbolAt = 12;
    EXPECT_EQ(EncodeCheckRequest(4, request),
              "symbol 4 12 2 2 14 2\n/p/Main.java/p/p" + request.text + "12");

    // Fields after the signature are parameter types, one per field, so the field entry without
    // any gives an empty list.
    const QByteArray output = "symbol 4\tmethod\tjava.io.PrintStream\tprintln\tvoid println(String)"
                              "\tjava.lang.String\ndone 4\tok\n"
                              "symbol 5\tfield\tMain$Box\tx\\ty\tint x\\ty\ndone 5\tok\n"
                              "done 6\tnone\n";
    CheckAnswerReader reader;
    const QList<CheckAnswer> answers = reader.feed(output);
    ASSERT_EQ(answers.size(), 3);
    EXPECT_EQ(answers[0].element.kind, "method");
    EXPECT_EQ(answers[0].element.owner, "java.io.PrintStream");
    EXPECT_EQ(answers[0].element.name, "println");
    EXPECT_EQ(answers[0].element.signature, "void println(String)");
    EXPECT_EQ(answers[0].element.params, QStringList{"java.lang.String"});
    EXPECT_EQ(answers[1].element.owner, "Main$Box");
    EXPECT_EQ(answers[1].element.name, "x\ty");
    EXPECT_TRUE(answers[1].element.params.isEmpty());
    // "none" means the question was handled but no symbol was found, which leaves the element
    // empty.
    EXPECT_TRUE(answers[2].handled);
    EXPECT_EQ(answers[2].element.kind, QString());
}

TEST(CheckProtocolTest, FailuresAndForeignLines) {
    CheckAnswerReader reader;
    const QList<CheckAnswer> answers =
        reader.feed("Picked up JAVA_TOOL_OPTIONS: -Xmx1g\n"
                    "diag x\terror\n"
                    "fail 0\tno-compiler\n"
                    "diag 5\terror\t1\t1\tcompiler.err.x\tx\t\targ\\\n"
                    "fail 5\tjava.lang.OutOfMemoryError\n");
    // The JVM's own notice and the "diag" line whose id is no number are passed over without
    // disturbing the answers after them.
    ASSERT_EQ(answers.size(), 2);
    EXPECT_EQ(answers[0].id, 0);
    EXPECT_FALSE(answers[0].handled);
    EXPECT_EQ(answers[0].failure, "no-compiler");
    EXPECT_EQ(answers[1].id, 5);
    EXPECT_FALSE(answers[1].handled);
    // A failure keeps the diagnostics that arrived before it under the same id.
    EXPECT_EQ(answers[1].failure, "java.lang.OutOfMemoryError");
    // A lone backslash at a field's end is kept, not swallowed.
    ASSERT_EQ(answers[1].diagnostics.size(), 1);
    EXPECT_EQ(answers[1].diagnostics[0].args, QStringList{"arg\\"});
}

TEST(CheckProtocolTest, AMembersRequestAndItsEntries) {
    CheckRequest request;
    request.file = "/p/Main.java";
    request.text = "class Main {}";
    request.membersMode = "dot";
    request.membersAt = 11;
    // The offset goes before the mode: 2 bytes for "11", then 3 for "dot". The two zeros are the
    // source and class paths left unset.
    EXPECT_EQ(EncodeCheckRequest(5, request),
              "members 5 12 0 0 13 2 3\n/p/Main.javaclass Main {}11dot");

    CheckAnswerReader reader;
    const QList<CheckAnswer> answers =
        reader.feed("member 5\tmethod\tsubstring\tint, int\tString\tjava.lang.String\tint,int\t\n"
                    "member 5\tclass\tScanner\t\t\tjava.util.Scanner\t\tjava.util.Scanner\n"
                    "member 5\tfield\tshort\n" // too few fields: passed over
                    "done 5\tok\n");
    ASSERT_EQ(answers.size(), 1);
    const CheckAnswer& a = answers[0];
    EXPECT_TRUE(a.handled);
    ASSERT_EQ(a.members.size(), 2);
    EXPECT_EQ(a.members[0].kind, "method");
    EXPECT_EQ(a.members[0].name, "substring");
    EXPECT_EQ(a.members[0].parameters, "int, int");
    EXPECT_EQ(a.members[0].result, "String");
    EXPECT_EQ(a.members[0].owner, "java.lang.String");
    // The shown parameters stay one string, while the types field is split at its commas into a
    // list.
    EXPECT_EQ(a.members[0].parameterTypes, QStringList({"int", "int"}));
    EXPECT_EQ(a.members[0].import, "");
    EXPECT_TRUE(a.members[1].parameterTypes.isEmpty());
    EXPECT_EQ(a.members[1].import, "java.util.Scanner");
}

} // namespace
