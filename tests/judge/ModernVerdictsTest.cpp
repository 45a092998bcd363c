#include "JudgeFixture.h"
#include "ModernJava.h"
#include "judge/JudgeTexts.h"

namespace {

struct VerdictCase {
    const ModernJdk* jdk;
    const ModernProgram* program;
};

// Test listings name the case rather than dump its pointers.
void PrintTo(const VerdictCase& c, std::ostream* os) {
    *os << c.program->name << " on JDK " << c.jdk->name;
}

std::vector<VerdictCase> allCases() {
    std::vector<VerdictCase> cases;
    for (const ModernJdk& jdk : ModernJdks())
        for (const ModernProgram& program : ModernPrograms())
            cases.push_back({&jdk, &program});
    return cases;
}

class ModernVerdictsTest : public ::testing::TestWithParam<VerdictCase> {};

// Each program on its test, with the chosen JDK's java and its own compiler in the checker:
// the Java that knows the form passes it, the older one says why it cannot, and the broken
// twin is a compile error on both.
TEST_P(ModernVerdictsTest, ChosenJavaDecidesTheVerdict) {
    const ModernJdk& jdk = *GetParam().jdk;
    const ModernProgram& program = *GetParam().program;
    SKIP_WITHOUT(jdk);
    for (const bool broken : {false, true}) {
        SCOPED_TRACE(broken ? "broken" : "working");
        TempIdeFolder folder;
        JudgeJob job;
        job.java = jdk.tool("java");
        job.checkerJar = QStringLiteral(OMBREL_CHECKER_JAR);
        job.sourceFile = folder.write("Main.java", ModernSource(program, broken));
        job.runTarget = "Main";
        folder.write("tests/01", program.input);
        folder.write("tests/01.a", program.output);
        job.tests = TestDiscovery::discover(TestDiscovery::testsFolderOf(folder.path()));
        ASSERT_EQ(job.tests.size(), 1);
        TestRunner runner;
        const QList<TestResult> results = RunToEnd(runner, job);
        ASSERT_EQ(results.size(), 1);
        const TestResult& result = results.first();

        Verdict expected = Verdict::Ok;
        if (broken ||
            (jdk.release() < program.release && QByteArray(program.name) != "instance-main"))
            expected = Verdict::CompileError;
        else if (jdk.release() < program.release)
            expected = Verdict::RuntimeError; // it compiles; the old launcher cannot start it
        EXPECT_EQ(VerdictText(result.verdict), VerdictText(expected))
            << result.detail.toStdString();
        if (expected == Verdict::CompileError && !broken) {
            // The test says what the error list says: the Java that the form needs.
            EXPECT_TRUE(
                result.detail.startsWith(QString::fromUtf8(JudgeTexts::kCompileErrorDetail)));
            EXPECT_TRUE(result.detail.contains(QString("начиная с Java %1").arg(program.release)))
                << result.detail.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ProgramsOnJdks, ModernVerdictsTest, ::testing::ValuesIn(allCases()),
                         [](const auto& info) {
                             std::string name = std::string(info.param.program->name) + "_on_" +
                                                info.param.jdk->name;
                             for (char& c : name)
                                 if (c == '-')
                                     c = '_';
                             return name;
                         });

} // namespace
