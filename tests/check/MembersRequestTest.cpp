/*
 * Asks the checker which names fit at a caret and compares the answer with tables of what must and
 * must not be offered. A text carries its caret as "|"; AnswerOn() strips it, sends the text with
 * the offset and the mode, and hands back the answer, whose members the tests search by name,
 * parameters or owner. The client belongs to the fixture, so the requests of one test go through
 * the same client, and later ones may meet entries the checker kept from earlier ones. The suite
 * is run for each JDK that ModernJdks() lists.
 */
#include "ModernJava.h"
#include "RealChecker.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A text with "|" where the caret stands (for "call": the call's bracket follows it).
struct MembersCase {
    // Shown by SCOPED_TRACE, so a failure tells which case it belongs to.
    const char* what;
    // "dot" asks for the members of what stands before the dot, "scope" for the names visible at
    // the caret, "call" for the variants of the method or constructor being called.
    const char* mode;
    const char* text;
    // The answer must hold these and may hold more. With "nI" already typed, "next" is expected
    // too: the checker does not narrow its list to the name begun.
    QStringList present;
    // Names that the language hides at that place, for instance a private field of a library
    // class, or an instance method after a class name.
    QStringList absent;
};

// The order is part of the table. A test below takes entries 0 and 9 by index, and the cases about
// kept entries need earlier ones to have asked about the same class, as ArrayList<String> after
// ArrayList<Integer>. New cases therefore belong at the end.
const std::vector<MembersCase>& Cases() {
    static const std::vector<MembersCase> cases = {
        {"a Scanner, the text ending at the dot",
         "dot",
         "import java.util.*;\npublic class Main {\n  public static void main(String[] a) {\n"
         "    Scanner sc = new Scanner(System.in);\n    int x = sc.|",
         {"nextInt", "nextLine", "hasNextInt", "close"},
         {"<init>", "Scanner", "buf", "clone"}},
        {"a Scanner with a name begun",
         "dot",
         "import java.util.*;\npublic class Main {\n  public static void main(String[] a) {\n"
         "    Scanner sc = new Scanner(System.in);\n    int x = sc.nI|\n  }\n}\n",
         {"nextInt", "next"},
         {}},
        {"a string literal",
         "dot",
         "public class Main {\n  public static void main(String[] a) {\n    \"abc\".|\n  }\n}\n",
         {"length", "substring", "charAt", "equals"},
         {"valueOf", "format", "CASE_INSENSITIVE_ORDER"}},
        {"an ArrayList<Integer>",
         "dot",
         "import java.util.ArrayList;\npublic class Main {\n  public static void main(String[] a) "
         "{\n    ArrayList<Integer> list = new ArrayList<>();\n    list.|\n  }\n}\n",
         {"add", "get", "size", "remove", "isEmpty"},
         {"elementData", "grow", "modCount"}},
        {"a class's static members",
         "dot",
         "public class Main {\n  public static void main(String[] a) {\n    Math.|\n  }\n}\n",
         {"max", "sqrt", "PI", "abs"},
         {"equals", "hashCode", "getClass"}},
        {"a field of the pupil's class",
         "dot",
         "public class Main {\n  static StringBuilder out = new StringBuilder();\n"
         "  public static void main(String[] a) {\n    out.|\n  }\n}\n",
         {"append", "reverse", "toString", "length"},
         {"out", "main"}},
        {"this, private members included",
         "dot",
         "public class Main {\n  private int count;\n  void add() {\n    this.|\n  }\n"
         "  static void helper() {}\n}\n",
         {"count", "add", "toString"},
         {"helper"}},
        {"a chain of calls",
         "dot",
         "public class Main {\n  public static void main(String[] a) {\n    String s = \" x \";\n"
         "    s.trim().|\n  }\n}\n",
         {"toUpperCase", "length", "isEmpty"},
         {"valueOf", "join"}},
        {"an unrelated error elsewhere",
         "dot",
         "public class Main {\n  public static void main(String[] a) {\n    int y = \"q\";\n"
         "    undefinedCall();\n    String s = \"x\";\n    s.|\n  }\n}\n",
         {"length", "indexOf"},
         {}},
        {"names in scope: a local shadows a field",
         "scope",
         "import java.util.ArrayList;\npublic class Main {\n  double count;\n  int total;\n"
         "  void f(int n) {\n    int count = 2;\n    |\n  }\n  void g() { int hidden = 1; }\n}\n",
         {"count", "n", "total", "f", "g", "Main", "String", "Math", "ArrayList", "Scanner",
          "BigInteger", "BufferedReader"},
         {"hidden", "this", "super", "ombrelPlace$"}},
        {"names in scope: a static method sees no instance field",
         "scope",
         "public class Main {\n  int total;\n  static int limit;\n"
         "  public static void main(String[] args) {\n    li|\n  }\n}\n",
         {"limit", "args", "main"},
         {"total"}},
        {"a call's variants",
         "call",
         "public class Main {\n  public static void main(String[] a) {\n    String s = \"x\";\n"
         "    s.substring|(\n  }\n}\n",
         {"substring"},
         {"length"}},
        {"a constructor's variants",
         "call",
         "import java.util.*;\npublic class Main {\n  public static void main(String[] a) {\n"
         "    Scanner sc = new Scanner|(\n  }\n}\n",
         {"Scanner"},
         {}},
        {"a field's initializer, methods around it",
         "dot",
         "import java.util.*;\npublic class Main {\n  static int twice(int x) { return x * 2; }\n"
         "  static List<String> names = new ArrayList<>();\n  static int n = names.|\n"
         "  public static void main(String[] a) { System.out.println(twice(names.size())); }\n}\n",
         {"size", "add", "isEmpty"},
         {"twice", "main"}},
        // The checker keeps the entries of a JDK class's members from one request to the next:
        // the cases above asked about the same classes from other places.
        {"an ArrayList<String> after an ArrayList<Integer>",
         "dot",
         "import java.util.ArrayList;\npublic class Main {\n  public static void main(String[] a) "
         "{\n    ArrayList<String> list = new ArrayList<>();\n    list.|\n  }\n}\n",
         {"add(String)", "get", "size"},
         {"add(Integer)"}},
        {"String's static members after a String's own",
         "dot",
         "public class Main {\n  public static void main(String[] a) {\n    String.|\n  }\n}\n",
         {"valueOf", "format", "join"},
         {"length", "charAt"}},
        {"a protected static member, in a subclass",
         "dot",
         "public class Main extends ClassLoader {\n  static void f() {\n    ClassLoader.|\n  "
         "}\n}\n",
         {"registerAsParallelCapable", "getSystemClassLoader"},
         {"loadClass"}},
        {"the same member, outside the subclass",
         "dot",
         "public class Main {\n  static void f() {\n    ClassLoader.|\n  }\n}\n",
         {"getSystemClassLoader"},
         {"registerAsParallelCapable"}},
    };
    return cases;
}

// What the checker answers for the case on the JDK, with the caret where "|" stands.
CheckAnswer AnswerOn(CheckerClient& client, const QString& file, const char* text,
                     const char* mode) {
    QByteArray bytes(text);
    // The bar's offset becomes the caret's once the bar is gone: in a text "sc.|" it would be 3,
    // right behind the dot. It is counted in bytes, which equal characters in these ASCII texts.
    const int at = int(bytes.indexOf('|'));
    // Takes out the first bar and no other, so a text has to hold exactly one; a second would
    // reach javac as an operator.
    bytes.remove(at, 1);
    CheckRequest request = requestFor(file, bytes);
    request.membersMode = QString::fromLatin1(mode);
    request.membersAt = at;
    const CheckOutcome outcome = checkAndWait(client, request);
    // A missing answer is recorded as a failure without stopping. The caller then gets an empty
    // answer and can go on without touching a value that is not there.
    EXPECT_TRUE(outcome.answer) << outcome.unavailable.toStdString();
    return outcome.answer.value_or(CheckAnswer());
}

class MembersRequestTest : public ::testing::TestWithParam<ModernJdk> {
protected:
    // GoogleTest makes a new fixture for each test and JDK, so entries kept for one test cannot
    // help or spoil another.
    void SetUp() override {
        SKIP_WITHOUT(GetParam());
        client.setCommand(GetParam().tool("java"),
                          CheckerArguments(QStringLiteral(OMBREL_CHECKER_JAR)));
        // A name for the requests and no more: the tests do not write this file, the text travels
        // in the request. It has to be Main.java because the texts declare a public class Main.
        file = dir.filePath("Main.java");
    }
    CheckerClient client;
    QTemporaryDir dir;
    QString file;
};

// An entry is told by its name, or by "name(parameters)" when the case names them.
bool Offers(const CheckAnswer& answer, const QString& wanted) {
    // An entry "add" with the parameters "String" answers to "add" and to "add(String)" but not to
    // "add(Integer)". That is how the table tells the two ArrayList cases apart.
    for (const MemberEntry& e : answer.members)
        if (e.name == wanted || e.name + '(' + e.parameters + ')' == wanted)
            return true;
    return false;
}

TEST_P(MembersRequestTest, EachPlaceOffersItsNamesAndNoOthers) {
    for (const MembersCase& c : Cases()) {
        SCOPED_TRACE(c.what);
        const CheckAnswer answer = AnswerOn(client, file, c.text, c.mode);
        // Asked separately from the names, since an empty answer would satisfy each check of an
        // absent name.
        EXPECT_TRUE(answer.handled);
        for (const QString& name : c.present)
            EXPECT_TRUE(Offers(answer, name)) << name.toStdString();
        for (const QString& name : c.absent)
            EXPECT_FALSE(Offers(answer, name)) << name.toStdString();
    }
}

TEST_P(MembersRequestTest, EntriesCarryWhatTheListShows) {
    CheckAnswer answer = AnswerOn(client, file, Cases()[0].text, "dot");
    // Looks into answer by reference, so it searches whatever was assigned last. Without a match
    // it returns a default entry, on which the comparisons of kind, result and owner fail.
    const auto find = [&](const QString& name, const QString& parameters) {
        for (const MemberEntry& e : answer.members)
            if (e.name == name && e.parameters == parameters)
                return e;
        return MemberEntry();
    };
    // nextInt is overloaded, so the parameters pick the variant: none here, "int" further down.
    const MemberEntry nextInt = find("nextInt", "");
    EXPECT_EQ(nextInt.kind, "method");
    EXPECT_EQ(nextInt.result, "int");
    EXPECT_EQ(nextInt.owner, "java.util.Scanner");
    EXPECT_TRUE(nextInt.parameterTypes.isEmpty());
    EXPECT_EQ(find("nextInt", "int").parameterTypes, QStringList{"int"});

    // The shadowing local comes once, as the local it is; a class of java.util not imported
    // brings its import.
    answer = AnswerOn(client, file, Cases()[9].text, "scope");
    int counts = 0;
    for (const MemberEntry& e : answer.members) {
        if (e.name == "count") {
            ++counts;
            EXPECT_EQ(e.kind, "variable");
            EXPECT_EQ(e.result, "int");
        }
        if (e.name == "Scanner") {
            EXPECT_EQ(e.import, "java.util.Scanner");
        }
        // The text imports ArrayList itself, and String is in java.lang, so neither needs an
        // import line.
        if (e.name == "ArrayList" || e.name == "String") {
            EXPECT_EQ(e.import, "");
        }
    }
    EXPECT_EQ(counts, 1);
}

TEST_P(MembersRequestTest, ACallGivesEveryOverloadWithItsParameters) {
    // Two carets share one text, and each request removes the other's bar. Both calls are left
    // open, and twice stands among the arguments of max, so the checker has to answer for code
    // that does not parse.
    const char* text = "public class Main {\n  static int twice(int x) { return 2 * x; }\n"
                       "  static int twice(int x, String why) { return 2 * x; }\n"
                       "  public static void main(String[] a) {\n    int m = Math.max|(1, \n"
                       "    twice|(\n  }\n}\n";
    QByteArray first(text);
    // Leaves the caret behind Math.max.
    first.remove(first.lastIndexOf('|'), 1);
    CheckAnswer answer = AnswerOn(client, file, first.constData(), "call");
    QStringList variants;
    for (const MemberEntry& e : answer.members)
        variants << e.name + '(' + e.parameters + ')' + ':' + e.result;
    // Sorted, so the order in which the checker lists the overloads does not matter. The argument
    // 1 already typed narrows nothing: the variants for long, float and double come as well.
    variants.sort();
    EXPECT_EQ(variants, QStringList({"max(double, double):double", "max(float, float):float",
                                     "max(int, int):int", "max(long, long):long"}));

    QByteArray second(text);
    // Leaves the caret behind twice, the inner call.
    second.remove(second.indexOf('|'), 1);
    answer = AnswerOn(client, file, second.constData(), "call");
    variants.clear();
    for (const MemberEntry& e : answer.members)
        variants << e.name + '(' + e.parameters + ')';
    variants.sort();
    // The pupil's own methods keep their parameters' names.
    EXPECT_EQ(variants, QStringList({"twice(int x)", "twice(int x, String why)"}));
}

// The other methods' statements are not attributed for a members request, save those that
// declare a class: javac numbers anonymous and local classes as it attributes them, and the
// numbers are in the owners' names.
TEST_P(MembersRequestTest, ClassesInOtherMethodsKeepTheirNumbers) {
    // In both texts a() declares a class before b() does. The anonymous ones are Main$1 and
    // Main$2, the local ones Main$1Local and Main$2Local; if a() were passed over, the class in
    // b() would get the number 1. two() declares no class and so does not affect the count.
    const struct {
        const char* text;
        const char* mode;
        const char* name;
        const char* owner;
    } cases[] = {
        {"public class Main {\n  void a() { Runnable r = new Runnable() { public void run() {} }; "
         "}\n"
         "  int two(int x) { int y = x * 2; return y; }\n"
         "  void b() { Runnable q = new Runnable() { int z; public void run() { | } }; }\n}\n",
         "scope", "z", "Main$2"},
        {"public class Main {\n  void a() { class Local { int w; } new Local().w++; }\n"
         "  int two(int x) { int y = x * 2; return y; }\n"
         "  void b() { class Local { int v; } Local l = new Local(); l.| }\n}\n",
         "dot", "v", "Main$2Local"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const CheckAnswer answer = AnswerOn(client, file, c.text, c.mode);
        // Stays empty when the name is not offered, which fails the comparison too.
        QString owner;
        for (const MemberEntry& e : answer.members)
            if (e.name == QLatin1String(c.name))
                owner = e.owner;
        EXPECT_EQ(owner.toStdString(), c.owner);
    }
}

// Gives each JDK its own named copy of the tests, such as Jdk17. GoogleTest wants these suffixes
// to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Jdks, MembersRequestTest, ::testing::ValuesIn(ModernJdks()),
                         [](const auto& info) { return std::string("Jdk") + info.param.name; });

} // namespace
