/*
 * Pins down how a program's names follow from the path and text of its source file, odd results
 * included. The path gives the file name and, less five characters, the main class; the first line
 * that contains "package" gives the package, and RunTarget() joins the two. The tests of the line
 * search and of character removal cover the steps below DeriveProgramNames, so a failure there
 * often explains one in the package cases.
 */
#include "app/ClassNames.h"
#include "app/TextFiles.h"

#include <gtest/gtest.h>

namespace {

// The name becomes part of the test's name, so gtest needs it unique and made of letters and
// digits alone.
struct PackageCase {
    const char* name;
    QStringList lines;
    const char* expected;
};

class PackageNameTest : public ::testing::TestWithParam<PackageCase> {};

TEST_P(PackageNameTest, FirstLineWithKeywordGivesThePackage) {
    const PackageCase& c = GetParam();
    const ProgramNames names = DeriveProgramNames("/home/u/Hello.java", c.lines.join('\n'));
    EXPECT_EQ(names.PackageName, QString::fromUtf8(c.expected));
}

// The keyword is matched as bare text, and blanks and semicolons are dropped from what follows it:
// "package a.b; int x;" leaves "a.bintx". A line with "//" gives an empty name yet still counts as
// the match, so in CommentFirst the later "package b;" is not reached.
INSTANTIATE_TEST_SUITE_P(
    Cases, PackageNameTest,
    ::testing::Values(PackageCase{"Plain", {"package com.example;", "class A {}"}, "com.example"},
                      PackageCase{"ExtraBlanks", {"  package   com.example  ;  "}, "com.example"},
                      PackageCase{"LaterLine", {"// hello", "import x;", "package a.b;"}, "a.b"},
                      PackageCase{"CommentFirst", {"// package a;", "", "package b;"}, ""},
                      PackageCase{"TrailingComment", {"package a.b; // mine"}, ""},
                      PackageCase{"NoPackage", {"public class Hello {}", "}"}, ""},
                      PackageCase{"NoLines", {}, ""},
                      PackageCase{"CapitalNotFound", {"Package a.b;"}, ""},
                      PackageCase{"TabStays", {"package\ta.b;"}, "\ta.b"},
                      PackageCase{"InsideLongerWord", {"import mypackage.Util;"}, ".Util"},
                      PackageCase{"TextAfterSemicolon", {"package a.b; int x;"}, "a.bintx"},
                      PackageCase{"BlockComment", {"/* package p; */"}, "p*/"}),
    [](const auto& info) { return std::string(info.param.name); });

// The line found in the whole text is the one the index picks among the text's lines, for
// every kind of line end and wherever the keyword stands.
TEST(PackageLineTest, SameLineAsTheIndexOverTheSplitLines) {
    const char* const texts[] = {
        "",
        "\n",
        "\r\n\r\n",
        "class A {}",
        "class A {}\n",
        "package a;",
        "package a;\nclass A {}\n",
        "// hi\npackage a.b;\nclass A {}\n",
        "// hi\r\npackage a.b;\r\nclass A {}\r\n",
        "// hi\rpackage a.b;\rclass A {}",
        "// hi\n\r\npackage c;",
        "x\n  package d ; // x\npackage e;\n",
        "a\nb\nmypackage.Util\n",
        "one\ntwo\nthree package",
        "\npackage\n",
        "Package A;\npackage\tb;\r",
        "первая\nпакет package ё;\n",
    };
    for (const char* utf8 : texts) {
        const QString text = QString::fromUtf8(utf8);
        const QStringList lines = TextFiles::splitLines(text);
        // With no match the index is 0, so the first line is expected; for an empty list value()
        // gives an empty string instead of failing.
        EXPECT_EQ(PackageLine(text), lines.value(PackageLineIndex(lines))) << utf8;
        // The overload for UTF-8 bytes must find the same line, which the Cyrillic text checks
        // beyond ASCII.
        EXPECT_EQ(PackageLine(QByteArray(utf8)), lines.value(PackageLineIndex(lines))) << utf8;
    }
}

TEST(PackageLineIndexTest, FirstMatchOrZero) {
    // A result of 0 can mean a match in the first line or none at all, so callers must still look
    // for the keyword in it.
    EXPECT_EQ(PackageLineIndex({"a", "b package", "package c"}), 1);
    EXPECT_EQ(PackageLineIndex({"a", "b"}), 0);
    EXPECT_EQ(PackageLineIndex({}), 0);
}

TEST(RemoveAllCharsTest, RemovesEveryOccurrence) {
    EXPECT_EQ(RemoveAllChars(" a ; b ;; ", ' '), "a;b;;");
    EXPECT_EQ(RemoveAllChars(";;;", ';'), "");
    EXPECT_EQ(RemoveAllChars("abc", 'x'), "abc");
}

struct FileNameCase {
    const char* activeFile;
    const char* fileName;
    const char* mainClass;
};

TEST(MainClassNameTest, FileNameLessFiveCharacters) {
    // Five is the length of ".java", but the ending itself is not checked: "A.j" has three
    // characters and gives an empty class, not "A".
    const FileNameCase cases[] = {
        {"/home/u/Hello.java", "Hello.java", "Hello"},
        {"Hello.java", "Hello.java", "Hello"},
        {"/a/Привет.java", "Привет.java", "Привет"},
        {"/a/.java", ".java", ""},
        {"/a/A.j", "A.j", ""},
        {"", "", ""},
    };
    for (const FileNameCase& c : cases) {
        const ProgramNames names = DeriveProgramNames(QString::fromUtf8(c.activeFile), {});
        EXPECT_EQ(names.ActiveFileName, QString::fromUtf8(c.fileName)) << c.activeFile;
        EXPECT_EQ(names.MainClassName, QString::fromUtf8(c.mainClass)) << c.activeFile;
    }
}

TEST(RunTargetTest, PackageJoinsWithDot) {
    EXPECT_EQ(DeriveProgramNames("/x/Hello.java", "package a.b;\n").RunTarget(), "a.b.Hello");
    EXPECT_EQ(DeriveProgramNames("/x/Hello.java", "class Hello{}\n").RunTarget(), "Hello");
}

} // namespace
