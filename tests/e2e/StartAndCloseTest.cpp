#include "TempIdeFolder.h"
#include "XvfbServer.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

const QString kEditor = QStringLiteral(OMBREL_DIST_DIR "/Ombrel-mini");

TEST(StartAndCloseTest, OpensTheFileTitledByItsPathAndExitsCleanlyWhenClosed) {
    XvfbServer x;
    if (!x.xvfbInstalled())
        GTEST_SKIP() << x.problem().toStdString();
    ASSERT_TRUE(x.running()) << x.problem().toStdString();

    TempIdeFolder work;
    work.write("Hello.java", "public class Hello {\n}\n");
    QProcess editor;
    editor.setProcessEnvironment(x.environment());
    editor.setWorkingDirectory(work.path());
    editor.start(kEditor, {"Hello.java"});
    ASSERT_TRUE(editor.waitForStarted(5000)) << kEditor.toStdString();

    // A name typed relative to the starting folder names the file by its whole path.
    const QString title = work.file("Hello.java");
    const unsigned long window = x.waitForWindow(title, 15000);
    ASSERT_NE(window, 0UL) << "no window titled " << title.toStdString()
                           << "; editor said: " << editor.readAllStandardError().toStdString();
    x.requestClose(window);
    ASSERT_TRUE(editor.waitForFinished(10000)) << "the editor did not exit when closed";
    // In the sanitized build a finding at exit, a leak included, shows here as a failing status.
    const std::string said = editor.readAllStandardError().toStdString();
    EXPECT_EQ(editor.exitStatus(), QProcess::NormalExit) << said;
    EXPECT_EQ(editor.exitCode(), 0) << said;
}

} // namespace
