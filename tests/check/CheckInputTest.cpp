#include "check/CheckInput.h"
#include "app/Environment.h"
#include "app/JdkTool.h"

#include <gtest/gtest.h>

namespace {

TEST(CheckInputTest, SourceRootIsAboveThePackageFolders) {
    struct Case {
        const char* file;
        const char* package;
        const char* root;
    } cases[] = {
        {"/home/p/Hello.java", "", "/home/p"},
        {"/home/p/shop/Cart.java", "shop", "/home/p"},
        {"/home/p/a/b/C.java", "a.b", "/home/p"},
        // A package that the folders do not spell: javac is given the file's own folder.
        {"/home/p/work/C.java", "a.b", "/home/p/work"},
        {"/home/p/xa/b/C.java", "a.b", "/home/p/xa/b"},
        {"/C.java", "", "/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckSourceRoot(c.file, c.package), c.root) << c.file;
}

TEST(CheckInputTest, AnUnsavedTextIsCheckedUnderItsPublicClassName) {
    EXPECT_EQ(CheckFileName("/p/Hello.java", "public class Other {}"), "/p/Hello.java");
    EXPECT_EQ(CheckFileName("", "import java.util.*;\npublic final class Game {\n}"), "Game.java");
    EXPECT_EQ(CheckFileName("", "class Helper {}\npublic   interface Shape {}"), "Shape.java");
    EXPECT_EQ(CheckFileName("", "class Hidden {}"), "Main.java");
    EXPECT_EQ(CheckFileName("", "// notpublic class X"), "Main.java");
}

TEST(CheckInputTest, CheckerRunsOnThePupilsJava) {
    Environment env;
    const QString onPath = QStandardPaths::findExecutable("java");
    // The PATH's, not /bin/java; the bare name when the PATH has none.
    EXPECT_EQ(JdkToolPath(env, env.JavaTool), onPath.isEmpty() ? QString("java") : onPath);
    env.JdkDir = "/opt/jdk-17";
    EXPECT_EQ(JdkToolPath(env, env.JavaTool), "/opt/jdk-17/bin/java");
    env.IdeDir = "/ide/";
    EXPECT_EQ(CheckerJar(env), "/ide/ombrel-checker.jar");
    const QStringList arguments = CheckerArguments("/ide/ombrel-checker.jar");
    EXPECT_EQ(arguments.mid(arguments.size() - 2),
              (QStringList{"-jar", "/ide/ombrel-checker.jar"}));
}

TEST(CheckInputTest, MarkCoversTheTokenAtTheColumnOrTheOneBefore) {
    struct Case {
        const char* line;
        int column;
        int start;
        int end;
    } cases[] = {
        {"        System.out.println(y);", 28, 27, 28}, // a name
        {"        Strin name = \"x\";", 9, 8, 13},      // a word
        {"        int x = 5", 18, 16, 17},              // missing ";" after the line's text
        {"        int x = 5   ", 18, 16, 17},           // ...with blanks after it
        {"        x = count;", 13, 12, 17},             // the word that begins there
        {"        boolean b = \"a\" - 1;", 25, 24, 25}, // an operator
        {"        int x = \"пять\";", 17, 16, 26},      // a string with Cyrillic bytes
        {"        int y = \"пять\" + z;", 26, 29, 30},  // columns count characters, not bytes
        {"    return x", 13, 11, 12},
        {"", 5, 0, 0},
        {"   ", 1, 0, 0},
        {"   }", 1, 3, 4}, // only blanks before: the next token
        // javac counts a tab as reaching the next multiple of 8.
        {"\tint x = y;", 17, 9, 10},   // "y" after one tab
        {"\t\tx = count;", 21, 6, 11}, // two tabs
        {"  \tint\tx = 1", 17, 7, 8},  // blanks before a tab do not move its stop
    };
    for (const Case& c : cases) {
        const ByteRange range = MarkRange(QByteArray(c.line), c.column);
        EXPECT_EQ(range.start, c.start) << c.line;
        EXPECT_EQ(range.end, c.end) << c.line;
    }
}

TEST(CheckInputTest, ColumnsCountUtf16UnitsOfTheLine) {
    const QByteArray line = "a\xd0\xb1"
                            "c\xf0\x9f\x98\x80"
                            "d"; // a б c 😀 d
    EXPECT_EQ(ByteOffsetOfColumn(line, 1), 0);
    EXPECT_EQ(ByteOffsetOfColumn(line, 2), 1);
    EXPECT_EQ(ByteOffsetOfColumn(line, 3), 3);
    EXPECT_EQ(ByteOffsetOfColumn(line, 4), 4);
    EXPECT_EQ(ByteOffsetOfColumn(line, 6), 8); // the emoji is two units
    EXPECT_EQ(ByteOffsetOfColumn(line, 40), line.size());
    const QByteArray tabbed = "\tб\tc"; // б reaches column 9, c column 17
    EXPECT_EQ(ByteOffsetOfColumn(tabbed, 9), 1);
    EXPECT_EQ(ByteOffsetOfColumn(tabbed, 10), 3);
    EXPECT_EQ(ByteOffsetOfColumn(tabbed, 17), 4);
}

} // namespace
