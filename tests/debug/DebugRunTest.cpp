#include "debug/DebugRun.h"
#include "TempIdeFolder.h"
#include "debug/DebugTexts.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Kind = StepperMessage::Kind;

struct Recorder {
    explicit Recorder(DebugRun& run) {
        QObject::connect(&run, &DebugRun::received, [this](const StepperMessage& m) { got << m; });
        QObject::connect(&run, &DebugRun::compileFailed,
                         [this](const QList<Diagnostic>& d, const QString& f) {
                             diagnostics = d;
                             failure = f;
                             compileFailed = true;
                             ++said;
                         });
        QObject::connect(&run, &DebugRun::unavailable, [this](const QString& r) {
            failure = r;
            ++said;
        });
        QObject::connect(&run, &DebugRun::ended, [this](int code) { exitCode = code; });
    }
    bool waitUntil(const std::function<bool()>& done, int timeoutMs = 90000) {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < timeoutMs)
            QTest::qWait(10);
        return done();
    }
    const StepperMessage* stop(int index) const {
        int seen = 0;
        for (const StepperMessage& m : got)
            if (m.kind == Kind::Stop && seen++ == index)
                return &m;
        return nullptr;
    }
    QList<StepperMessage> got;
    QList<Diagnostic> diagnostics;
    QString failure;
    bool compileFailed = false;
    int said = 0; // failures told to the pupil
    std::optional<int> exitCode;
};

DebugJob jobFor(const QString& source, const QString& target) {
    DebugJob job;
    job.java = "java";
    job.checkerJar = QStringLiteral(OMBREL_CHECKER_JAR);
    job.stepperJar = QStringLiteral(OMBREL_STEPPER_JAR);
    job.sourceFile = source;
    job.runTarget = target;
    return job;
}

TEST(DebugRunTest, CompileErrorStartsNothingAndLeavesNoFolder) {
    TempIdeFolder pupil;
    const QString source = pupil.write("Main.java", "public class Main {\n"
                                                    "    public static void main(String[] a) {\n"
                                                    "        int x = 5\n"
                                                    "    }\n"
                                                    "}\n");
    DebugRun run;
    Recorder r(run);
    run.start(jobFor(source, "Main"));
    const QString classes = run.classFolder();
    ASSERT_TRUE(r.waitUntil([&] { return r.exitCode.has_value(); }));
    EXPECT_TRUE(r.compileFailed);
    ASSERT_FALSE(r.diagnostics.isEmpty());
    EXPECT_EQ(r.diagnostics.first().line, 3);
    EXPECT_EQ(*r.exitCode, -1);
    EXPECT_FALSE(run.stepper().running());
    EXPECT_FALSE(QDir(classes).exists());
}

TEST(DebugRunTest, PackagedProgramRunsFromOurFolderWhichGoesWhenItEnds) {
    TempIdeFolder pupil;
    pupil.makeDir("school");
    const QString source =
        pupil.write("school/Main.java", "package school;\n"
                                        "\n"
                                        "public class Main {\n"
                                        "    public static void main(String[] a) {\n"
                                        "        int x = 5;\n"
                                        "        System.out.println(x * 2);\n"
                                        "    }\n"
                                        "}\n");
    DebugRun run;
    Recorder r(run);
    DebugJob job = jobFor(source, "school.Main");
    job.marks = {6};
    run.start(job);
    const QString classes = run.classFolder();
    ASSERT_TRUE(r.waitUntil([&] { return r.stop(0) || r.exitCode; })) << r.failure.toStdString();
    ASSERT_TRUE(r.stop(0)) << r.failure.toStdString();
    EXPECT_EQ(r.stop(0)->line, 5);
    EXPECT_TRUE(QFileInfo(classes + "/school/Main.class").isFile());
    run.stepper().send("continue");
    ASSERT_TRUE(r.waitUntil([&] { return r.stop(1) != nullptr; }));
    EXPECT_EQ(r.stop(1)->reason, "break");
    EXPECT_EQ(r.stop(1)->line, 6);
    run.stepper().send("continue");
    ASSERT_TRUE(r.waitUntil([&] { return r.exitCode.has_value(); }));
    EXPECT_EQ(*r.exitCode, 0);
    EXPECT_FALSE(QDir(classes).exists());
    // Nothing was written beside the source.
    EXPECT_EQ(QDir(pupil.file("school")).entryList(QDir::Files), QStringList{"Main.java"});
    EXPECT_FALSE(run.stepper().running());
}

// A Java that cannot run the stepper: one message in the run's words, the run over, nothing of
// it left behind.
TEST(DebugRunTest, JavaThatCannotStepIsSaidOnceAndLeavesNothing) {
    const struct {
        const char* why;
        QString java;
        QString said;
    } cases[] = {
        {"no Java there", "/nonexistent/java",
         QString::fromUtf8(DebugTexts::kNoJava).arg("/nonexistent/java")},
        {"no such command", "java-that-is-not-installed",
         QString::fromUtf8(DebugTexts::kNoJava).arg("java-that-is-not-installed")},
        // A JDK cut without the debugging interface: the program compiles, the stepper refuses.
        {"no jdk.jdi", QStringLiteral(OMBREL_NO_JDI_JAVA), QString::fromUtf8(DebugTexts::kNoJdi)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        TempIdeFolder pupil;
        const QString source =
            pupil.write("Main.java", "public class Main {\n"
                                     "    public static void main(String[] a) {\n"
                                     "        System.out.println(1);\n"
                                     "    }\n"
                                     "}\n");
        DebugRun run;
        Recorder r(run);
        DebugJob job = jobFor(source, "Main");
        job.java = c.java;
        run.start(job);
        const QString classes = run.classFolder();
        ASSERT_TRUE(r.waitUntil([&] { return r.exitCode.has_value(); }));
        EXPECT_EQ(r.failure, c.said);
        EXPECT_EQ(r.said, 1);
        EXPECT_FALSE(r.compileFailed);
        EXPECT_EQ(*r.exitCode, -1);
        EXPECT_FALSE(run.active());
        EXPECT_FALSE(run.stepper().running());
        EXPECT_TRUE(classes.isEmpty() || !QDir(classes).exists()) << classes.toStdString();
        EXPECT_TRUE(r.got.isEmpty());
        EXPECT_EQ(QDir(pupil.path()).entryList(QDir::Files), QStringList{"Main.java"});
    }
}

} // namespace
