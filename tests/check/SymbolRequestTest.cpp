/*
 * Asks the real checker what the name under a caret means and compares the reply with a table of
 * expected symbols. For each installed JDK one client is set up, and the cases go through it one
 * after another, each waiting for its answer before the next is sent. The program text stays the
 * same throughout; only the caret offset changes. A name that cannot be resolved must still give a
 * handled answer, with an empty symbol.
 */
#include "ModernJava.h"
#include "RealChecker.h"

#include <gtest/gtest.h>

// The checker's symbol request: what the name at an offset means, on each JDK, in a text that
// also holds an unrelated error (as a text does while the pupil types).
namespace {

// The cases find their places by searching this text, so an edit that adds an earlier match moves
// a caret. The assignment to undefinedThing is the deliberate error.
const QByteArray kProgram = R"(import java.util.Scanner;

public class Main {
    static int count = 0;

    static int twice(int v) { return v * 2; }

    public static void main(String[] args) {
        Scanner sc = new Scanner(System.in);
        int n = sc.nextInt();
        int len = "абв".length();
        int m = Math.max(n, len);
        System.out.println(m);
        System.out.println("x" + twice(count));
        undefinedThing = 3;
    }
}
)";

struct SymbolCase {
    const char* at; // the caret stands `offset` bytes into the first place of this
    int offset;
    const char* kind; // '' : no symbol
    // For a class this holds the class itself and the name stays empty; for a local variable it is
    // empty.
    const char* owner;
    const char* name;
    // Full type names, while the signature shortens them: java.lang.String here, println(String)
    // there.
    QStringList params;
    const char* signature;
};

// Offset 10 in "sc.nextInt" is just past the last letter and must still find the method. In
// "Math.max" offset 1 falls in Math and gives the class, offset 6 falls in max and gives the
// method.
TEST(SymbolRequestTest, NamesTheDeclaringClassAndMember) {
    const SymbolCase cases[] = {
        {"sc.nextInt", 5, "method", "java.util.Scanner", "nextInt", {}, "int nextInt()"},
        {"sc.nextInt", 10, "method", "java.util.Scanner", "nextInt", {}, "int nextInt()"},
        {"length()", 0, "method", "java.lang.String", "length", {}, "int length()"},
        {"Math.max",
         6,
         "method",
         "java.lang.Math",
         "max",
         {"int", "int"},
         "static int max(int, int)"},
        {"Math.max", 1, "class", "java.lang.Math", "", {}, "class java.lang.Math"},
        {"System.out.println(m",
         8,
         "field",
         "java.lang.System",
         "out",
         {},
         "static PrintStream out"},
        {"println(m", 2, "method", "java.io.PrintStream", "println", {"int"}, "void println(int)"},
        {"println(\"x",
         2,
         "method",
         "java.io.PrintStream",
         "println",
         {"java.lang.String"},
         "void println(String)"},
        {"twice(count", 1, "method", "Main", "twice", {"int"}, "static int twice(int)"},
        {"twice(int", 1, "method", "Main", "twice", {"int"}, "static int twice(int)"},
        {"count)", 2, "field", "Main", "count", {}, "static int count"},
        {"new Scanner",
         6,
         "constructor",
         "java.util.Scanner",
         "Scanner",
         {"java.io.InputStream"},
         "Scanner(InputStream)"},
        {"Scanner sc", 3, "class", "java.util.Scanner", "", {}, "class java.util.Scanner"},
        {"n = sc", 0, "variable", "", "n", {}, "int n"},
        {"undefinedThing", 3, "", "", "", {}, ""},
        {"    static int count", 1, "", "", "", {}, ""},
    };
    for (const ModernJdk& jdk : ModernJdks()) {
        // A missing JDK is only reported, so with none installed the test passes without checking
        // anything.
        if (!jdk.installed()) {
            std::cout << "JDK " << jdk.name << " is not installed at " << jdk.home << "\n";
            continue;
        }
        CheckerClient client;
        client.setCommand(jdk.tool("java"), CheckerArguments(QStringLiteral(OMBREL_CHECKER_JAR)));
        for (const SymbolCase& c : cases) {
            SCOPED_TRACE(std::string("JDK ") + jdk.name + ", at " + c.at + " + " +
                         std::to_string(c.offset));
            CheckRequest request = requestFor("/tmp/Main.java", kProgram);
            // A missing text would give -1, and adding the offset could turn that into a plausible
            // but wrong place.
            ASSERT_GE(kProgram.indexOf(c.at), 0);
            // Counted in UTF-8 bytes: "абв" takes six, so places after it lie three further on
            // than a count of letters.
            request.symbolAt = int(kProgram.indexOf(c.at)) + c.offset;
            const CheckOutcome outcome = checkAndWait(client, request);
            ASSERT_TRUE(outcome.answer) << outcome.unavailable.toStdString();
            ASSERT_TRUE(outcome.answer->handled) << outcome.answer->failure.toStdString();
            const CheckSymbol& s = outcome.answer->element;
            EXPECT_EQ(s.kind, QString::fromUtf8(c.kind));
            EXPECT_EQ(s.owner, QString::fromUtf8(c.owner));
            EXPECT_EQ(s.name, QString::fromUtf8(c.name));
            EXPECT_EQ(s.params, c.params);
            EXPECT_EQ(s.signature, QString::fromUtf8(c.signature));
        }
    }
}

} // namespace
