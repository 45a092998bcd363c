/*
 * Checks how a program's compiled files are told from their neighbours. TopLevelTypes takes the
 * type names from a source text, and Existing and Remove turn such a list into .class files on
 * disk, so a name missed or invented in the first step would leave files behind or take another
 * program's. ClassFolder gives the folder where the files of a package lie. The first part runs
 * one parameterized test over a table of source texts; the last works on real files in a
 * throw-away folder.
 */
#include "app/ProgramClassFiles.h"
#include "TempIdeFolder.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

struct TypesCase {
    const char* name;
    const char* text;
    // In order of declaration, since the lists are compared whole. Empty both for an empty text
    // and for a compact source file.
    QStringList types;
};

// GoogleTest finds this overload by the argument's type and prints the case's name in failure
// messages; without it the struct would be shown as raw bytes.
void PrintTo(const TypesCase& c, std::ostream* os) {
    *os << c.name;
}

class TopLevelTypesTest : public ::testing::TestWithParam<TypesCase> {};

TEST_P(TopLevelTypesTest, FindsTheTypesOutsideAllBraces) {
    EXPECT_EQ(ProgramClassFiles::TopLevelTypes(QString::fromUtf8(GetParam().text)),
              GetParam().types);
}

// The last argument makes each case's name part of the test's name, so the names must be unique
// and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, TopLevelTypesTest,
    ::testing::Values(
        TypesCase{"OneClass",
                  "public class Main {\n  public static void main(String[] a) {}\n}\n",
                  {"Main"}},
        TypesCase{"EveryKindAndModifier",
                  "package a.b;\nimport java.util.*;\n"
                  "public sealed interface Shape permits Circle, Square {}\n"
                  "record Circle(double r) implements Shape {}\n"
                  "final class Square implements Shape { class Inner {} }\n"
                  "enum Color { RED, GREEN; void f() {} }\n"
                  "@interface Mark {}\n"
                  "record Pair<A, B>(A a, B b) {}\n",
                  {"Shape", "Circle", "Square", "Color", "Mark", "Pair"}},
        // Words in comments, strings, text blocks and characters declare nothing; nor does
        // Foo.class in an annotation.
        TypesCase{"WordsThatDeclareNothing",
                  "// class Fake {}\n/* class Fake2 {} */\n"
                  "@Deprecated(since = \"class X {\")\n"
                  "class Main {\n  String s = \"\"\"\n    class Y { \\\"\"\" \n  \"\"\";\n"
                  "  char c = '{';\n}\n"
                  "@SuppressWarnings({\"a\", \"b\"}) class Second {}\n",
                  {"Main", "Second"}},
        // A method or field outside any class makes a compact source file: its types are
        // members of the implicit class.
        TypesCase{"CompactSourceFile",
                  "record Point(int x, int y) {}\nvoid main() {\n  IO.println(\"Привет\");\n}\n",
                  {}},
        TypesCase{"CompactSourceFileWithAField", "int count = 0;\nclass Box {}\n", {}},
        TypesCase{
            "CompactSourceFileWithAnImport", "import module java.base;\nvoid main() {}\n", {}},
        // A text the pupil is still typing: an unclosed class, an extra brace.
        TypesCase{"UnclosedClass", "class Main {\n  void f() {\n", {"Main"}},
        TypesCase{"ExtraBrace", "class Main {\n}\n}\nclass Other {}\n", {"Main", "Other"}},
        TypesCase{"Empty", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProgramClassFilesTest, ClassFolderFollowsThePackage) {
    EXPECT_EQ(ProgramClassFiles::ClassFolder("/w", ""), "/w");
    EXPECT_EQ(ProgramClassFiles::ClassFolder("/w", "a.b"), "/w/a/b");
}

TEST(ProgramClassFilesTest, ExistingListsTheProgramsFilesAndRemoveTakesExactlyThem) {
    TempIdeFolder folder;
    // The order is part of the check: types in the order given, each type's own file first, and $2
    // before $10, which a plain string sort would reverse.
    const QStringList program = {"Main.class",    "Main$1.class",     "Main$2.class",
                                 "Main$10.class", "Main$Point.class", "Shape.class",
                                 "Shape$1.class"};
    // Each fails by one detail: no "." or "$" right after "Main", a type that is not in the list,
    // or another extension.
    const QStringList others = {"MainTest.class", "Mainly.class", "Helper.class", "Main.java",
                                "Main$X.txt"};
    for (const QString& name : program + others)
        folder.write(name, "x");
    // The name fits a nested class of Shape, but it is a folder, so Existing must not list it.
    folder.makeDir("Shape$Dir.class");
    const QStringList types = {"Main", "Shape"};

    // "Main" is passed by itself and again in types, yet Main.class may appear only once.
    EXPECT_EQ(ProgramClassFiles::Existing(folder.path(), "Main", types), program);
    // The result is empty although seven files go, so it is not a list of what was removed.
    EXPECT_TRUE(ProgramClassFiles::Remove(folder.path(), "Main", types).isEmpty());
    for (const QString& name : program)
        EXPECT_FALSE(QFile::exists(folder.file(name))) << name.toStdString();
    for (const QString& name : others)
        EXPECT_TRUE(QFile::exists(folder.file(name))) << name.toStdString();
    EXPECT_TRUE(ProgramClassFiles::Existing(folder.path(), "Main", types).isEmpty());
}

} // namespace
