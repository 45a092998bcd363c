#include "TempIdeFolder.h"
#include "templates/Skeletons.h"
#include "templates/Snippets.h"
#include "templates/TemplateCatalogue.h"

#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Debian's openjfx puts the JavaFX modules here; the JDK itself carries none.
const QString kJavaFxModules = "/usr/share/openjfx/lib";

struct JavaSource {
    QString className;
    QStringList lines;
};

// Saves every text as a pupil would, under its class name, and compiles them in one run of
// the real javac; returns javac's output when it fails.
QString compile(const std::vector<JavaSource>& sources, const QStringList& options) {
    TempIdeFolder folder;
    QStringList arguments = options;
    arguments << "-encoding"
              << "UTF-8"
              << "-d" << folder.file("classes");
    for (const JavaSource& source : sources)
        arguments << folder.write(source.className + ".java", Snippets::textOfLines(source.lines));
    QProcess javac;
    javac.setProcessChannelMode(QProcess::MergedChannels);
    javac.start("javac", arguments);
    if (!javac.waitForFinished(120000))
        return "javac did not finish: " + javac.errorString();
    if (javac.exitStatus() != QProcess::NormalExit || javac.exitCode() != 0)
        return QString::fromUtf8(javac.readAll());
    for (const JavaSource& source : sources)
        if (!QFileInfo::exists(folder.file("classes/" + source.className + ".class")))
            return "no class file for " + source.className;
    return QString();
}

TEST(JavaCompileTest, ConsoleSwingAppletAndSumProgramsCompile) {
    const std::vector<JavaSource> sources = {
        {"Shablon", Skeletons::ConsoleSkeleton()},
        {"HelloWorldGUI", Skeletons::SwingSkeleton()},
        {"Main", Skeletons::InputOutputSkeleton()},
        {"BasicAppletExample", Skeletons::AppletSkeleton()},
        {"Sum", Snippets::sumProgram().lines},
        {"ButtonDemo", TemplateCatalogue::entries()[0].lines},
        {"Adapters", TemplateCatalogue::entries()[1].lines},
        {"Benchmark", TemplateCatalogue::entries()[2].lines},
        {"SwingDemo", TemplateCatalogue::entries()[4].lines},
    };
    // The applet API is deprecated in newer JDKs; a warning, not a failure.
    EXPECT_EQ(compile(sources, {}).toStdString(), "");
}

TEST(JavaCompileTest, JavaFxProgramsCompileAgainstTheOpenJfxModules) {
    if (!QFileInfo::exists(kJavaFxModules + "/javafx.controls.jar"))
        GTEST_SKIP() << "JavaFX modules not found in " << kJavaFxModules.toStdString()
                     << " (Debian package openjfx); the JavaFX texts are not compiled";
    const std::vector<JavaSource> sources = {
        {"HelloWorldApplicationFX", Skeletons::FxSkeleton()},
        {"TextExample", TemplateCatalogue::entries()[3].lines},
    };
    EXPECT_EQ(
        compile(sources, {"--module-path", kJavaFxModules, "--add-modules", "javafx.controls"})
            .toStdString(),
        "");
}

} // namespace
