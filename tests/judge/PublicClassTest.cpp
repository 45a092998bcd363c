#include "judge/PublicClass.h"

#include <gtest/gtest.h>

// The public class a solution declares, as judges find it: past comments, strings, text
// blocks and characters that mention one, with modifiers before "class".
TEST(PublicClassTest, FindsTheDeclaredPublicClassOnly) {
    struct Case {
        const char* source;
        const char* name;
    };
    const Case cases[] = {
        {"public class hello {}", "hello"},
        {"import java.util.*;\n\npublic final class Solution {\n}", "Solution"},
        {"class Helper {}\npublic class Main { }", "Main"},
        {"// public class Wrong\npublic class Right {}", "Right"},
        {"/* public class Wrong */ public class Right {}", "Right"},
        {"class A { String s = \"public class Wrong\"; }", ""},
        {"class A { String s = \"\"\"\n  public class Wrong\n\"\"\"; char c = '\"'; }", ""},
        {"class Main { public static void main(String[] a) {} }", ""},
        {"public record Point(int x) {}", "Point"},
        {"publicclass X {}", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PublicClassName(c.source), QString::fromUtf8(c.name)) << c.source;
    EXPECT_EQ(SolutionFileName("public class Solution {}", "Main.java"), "Solution.java");
    EXPECT_EQ(SolutionFileName("class Solution {}", "Main.java"), "Main.java");
}
