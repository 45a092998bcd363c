/*
 * Checks how the jar command line and the two manifest texts are built, without starting jar. Each
 * table case fills a temporary folder with class files, hands names, source text and extra entries
 * to BuildJarInvocation, and compares the program, the argument list and the echoed line. The echo
 * is checked on its own because it is not the arguments joined by spaces. The remaining tests
 * cover the tool path without a JDK, the bytes of both manifests and the top folder of a package.
 */
#include "packaging/JarRules.h"
#include "TempIdeFolder.h"
#include "app/TextFiles.h"

#include <gtest/gtest.h>

namespace {

using JarRules::BuildJarInvocation;

// The cases fill the members by position, so their order matters; source stands last so that its
// default covers the cases that leave it out.
struct JarCase {
    const char* name;
    QStringList classFiles; // present in the program's folder
    QString packageName;
    QStringList extraEntries;
    // Compared as an ordered list, so a case fixes the packing order as well as the set of files.
    QStringList expectedArguments; // after -cvfm Main.jar MYMANIFEST.MF
    // With img and data as extras the arguments hold two entries, but the echo ends in "*.class
    // imgdata". Without extras the space after *.class stays.
    QString expectedEchoTail;      // after "MYMANIFEST.MF "
    // The default text declares only Main, so a case that expects another top-level class in the
    // jar has to bring its own source.
    QString source = QStringLiteral("class Main {}\n");
};

// Test listings name the case rather than dump its bytes.
void PrintTo(const JarCase& c, std::ostream* os) {
    *os << c.name;
}

class JarArgumentsTest : public ::testing::TestWithParam<JarCase> {};

TEST_P(JarArgumentsTest, PacksTheProgramsClassesAndExtraEntries) {
    const JarCase& c = GetParam();
    TempIdeFolder folder;
    // Only the file names matter here: each file holds the word "class", not bytecode.
    for (const QString& name : c.classFiles)
        folder.write(name, "class");
    Environment env;
    env.JdkDir = "/opt/jdk";
    ProgramNames names;
    names.ActiveFileName = "Main.java";
    names.MainClassName = "Main";
    names.PackageName = c.packageName;

    const auto jar = BuildJarInvocation(env, names, c.extraEntries, folder.path(), c.source);

    EXPECT_EQ(jar.program, "/opt/jdk/bin/jar");
    EXPECT_EQ(jar.arguments,
              QStringList({"-cvfm", "Main.jar", "MYMANIFEST.MF"}) + c.expectedArguments);
    EXPECT_EQ(jar.echo, "/opt/jdk/bin/jar -cvfm Main.jar MYMANIFEST.MF " + c.expectedEchoTail);
}

// The lambda at the end makes the case name part of the test name, so names must be unique, not
// empty, and built from letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, JarArgumentsTest,
    ::testing::Values(
        JarCase{"AnonymousClasses",
                {"Main.class", "Main$1.class", "Main$2.class"},
                "",
                {},
                {"Main.class", "Main$1.class", "Main$2.class"},
                "*.class "},
        // The first ten anonymous classes keep their places; the rest of the program follows.
        JarCase{"NamedNestedAndOtherTopLevelClassesFollow",
                {"Main.class", "Main$1.class", "Main$Inner.class", "Main$Inner$1.class",
                 "Other.class", "Other$1.class", "Other$Leaf.class"},
                "",
                {},
                {"Main.class", "Main$1.class", "Main$Inner$1.class", "Main$Inner.class",
                 "Other.class", "Other$1.class", "Other$Leaf.class"},
                "*.class ",
                "public class Main {}\nrecord Other(int x) {}\n"},
        JarCase{"EachNumberTestedOnItsOwn",
                {"Main.class", "Main$1.class", "Main$3.class", "Main$11.class"},
                "",
                {},
                {"Main.class", "Main$1.class", "Main$3.class", "Main$11.class"},
                "*.class "},
        JarCase{"BeyondTenInNumberOrder",
                {"Main.class", "Main$1.class", "Main$2.class", "Main$3.class", "Main$4.class",
                 "Main$5.class", "Main$6.class", "Main$7.class", "Main$8.class", "Main$9.class",
                 "Main$10.class", "Main$11.class", "Main$12.class", "Main$1Local.class"},
                "",
                {},
                {"Main.class", "Main$1.class", "Main$2.class", "Main$3.class", "Main$4.class",
                 "Main$5.class", "Main$6.class", "Main$7.class", "Main$8.class", "Main$9.class",
                 "Main$10.class", "Main$11.class", "Main$12.class", "Main$1Local.class"},
                "*.class "},
        // Classes of other programs in the same folder stay out: this source declares no
        // Helper, and a compact source file's Point is Main$Point.
        JarCase{"OtherProgramsClassesStayOut",
                {"Main.class", "Helper.class", "MainTest.class", "Point.class"},
                "",
                {},
                {"Main.class"},
                "*.class "},
        JarCase{
            "CompactSourceFile",
            {"Main.class", "Main$Point.class", "Point.class"},
            "",
            {},
            {"Main.class", "Main$Point.class"},
            "*.class ",
            "record Point(int x, int y) {}\nvoid main() {\n    IO.println(new Point(1, 2));\n}\n"},
        // The jar tool reports a missing class itself; the editor does not look further.
        JarCase{"NoClassesYet", {}, "", {}, {}, "*.class "},
        JarCase{"PackageGivesItsTopFolder",
                {"Main.class", "Main$1.class"},
                "app.demo",
                {},
                {"app"},
                "app"},
        JarCase{"OnePartPackage", {}, "app", {}, {"app"}, "app"},
        JarCase{"ExtraEntriesWithoutPackage",
                {"Main.class"},
                "",
                {"img", "data"},
                {"Main.class", "img", "data"},
                "*.class imgdata"},
        JarCase{"ExtraEntriesWithPackage",
                {},
                "app.demo.util",
                {"img", "sub/read me.txt", ""},
                {"app", "img", "sub/read me.txt", ""},
                "appimgsub/read me.txt"}),
    [](const auto& info) { return std::string(info.param.name); });

// The expected path is what remains when "/bin/jar" follows an empty setting. It is absolute, so
// PATH plays no part.
TEST(JarRulesTest, JarToolComesFromTheJdkSettingWithoutSearch) {
    Environment env; // no JDK set: /bin/jar, as the pupil's other tools
    ProgramNames names{"Main.java", "Main", ""};
    TempIdeFolder folder;
    EXPECT_EQ(BuildJarInvocation(env, names, {}, folder.path(), "").program, "/bin/jar");
}

// The files are read back whole, so line ends count, and so does the blank line that closes
// MYMANIFEST.MF. That file is the one handed to jar, which needs its last attribute line to end in
// a newline.
TEST(JarRulesTest, ManifestsAreByteExact) {
    TempIdeFolder folder;
    TextFiles::writeLines(folder.file("MANIFEST.MF"), JarRules::ManifestLines("app.demo.Main"));
    TextFiles::writeLines(folder.file("MYMANIFEST.MF"),
                          JarRules::JarManifestLines("app.demo.Main"));
    EXPECT_EQ(folder.read("MANIFEST.MF"), "Manifest-Version: 1.0\nmain-class: app.demo.Main\n");
    EXPECT_EQ(folder.read("MYMANIFEST.MF"), "main-class: app.demo.Main\n\n");
}

// The part before the first dot is kept, and a name without a dot comes back whole. The jar tool
// walks into a folder it is given, so "app" alone brings in app/demo/util.
TEST(JarRulesTest, TopPackageFolder) {
    EXPECT_EQ(JarRules::TopPackageFolder("app.demo.util"), "app");
    EXPECT_EQ(JarRules::TopPackageFolder("app"), "app");
}

} // namespace
