#include "EnvironmentGuard.h"
#include "TempIdeFolder.h"
#include "XvfbServer.h"

#include <QDateTime>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

const QString kArchive = QStringLiteral(OMBREL_ARCHIVE);
const QString kBuiltFolder = QStringLiteral(OMBREL_DIST_DIR);
const QString kResources = QStringLiteral(OMBREL_RESOURCES_DIR);

// The starter button is the toolbar's first, just below the menu bar at the window's top
// left; this point lies inside it for any usual menu bar height.
constexpr int kStarterX = 16;
constexpr int kStarterY = 45;

// Runs a short helper program; its standard error, or "" when it succeeded.
QString run(const QString& program, const QStringList& arguments, QByteArray* output = nullptr) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000))
        return program + " did not finish";
    if (output)
        *output = process.readAllStandardOutput();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QString::fromLocal8Bit(process.readAllStandardError()) + " (" + program + ")";
    return QString();
}

// What a settings file beside the built editor looks like, to show that a run of the
// unpacked copy leaves it alone.
QString stateOf(const QString& path) {
    const QFileInfo file(path);
    return file.exists() ? file.lastModified().toString(Qt::ISODateWithMs) : "missing";
}

TEST(ArchiveTest, HoldsThePortableFolderUnderOneTopFolder) {
    QByteArray listing;
    ASSERT_EQ(run("tar", {"-tzf", kArchive}, &listing), "");
    QStringList entries = QString::fromUtf8(listing).split('\n', Qt::SkipEmptyParts);
    entries.sort();
    EXPECT_EQ(entries, (QStringList{"Ombrel-mini/", "Ombrel-mini/Ombrel-mini",
                                    "Ombrel-mini/Ombrel.png", "Ombrel-mini/README.txt",
                                    "Ombrel-mini/key_java.ini", "Ombrel-mini/launcher"}));
}

TEST(ArchiveTest, UnpackedEditorStartsAndKeepsItsFilesBesideItself) {
    XvfbServer x;
    if (!x.running())
        GTEST_SKIP() << "Xvfb is not installed: no end-to-end run on a real X server";

    TempIdeFolder unpacked;
    ASSERT_EQ(run("tar", {"-xzf", kArchive, "-C", unpacked.path()}), "");
    const QString folder = unpacked.file("Ombrel-mini");
    const QString editorPath = folder + "/Ombrel-mini";
    for (const char* program : {"Ombrel-mini", "launcher"})
        EXPECT_TRUE(QFileInfo(folder + "/" + program).isExecutable()) << program;
    for (const char* shipped : {"key_java.ini", "Ombrel.png", "README.txt"}) {
        QFile inArchive(folder + "/" + shipped), source(kResources + "/" + shipped);
        ASSERT_TRUE(inArchive.open(QIODevice::ReadOnly)) << shipped;
        ASSERT_TRUE(source.open(QIODevice::ReadOnly)) << shipped;
        EXPECT_EQ(inArchive.readAll(), source.readAll()) << shipped;
    }

    // Started from elsewhere, as a desktop shortcut would, so that only the executable's own
    // folder can be where its files go.
    TempIdeFolder work;
    const QString builtStarter = kBuiltFolder + "/first.java";
    const QString builtBefore = stateOf(builtStarter);
    QProcess editor;
    editor.setProcessEnvironment(x.environment());
    editor.setWorkingDirectory(work.path());
    editor.start(editorPath, {});
    ASSERT_TRUE(editor.waitForStarted(5000)) << editorPath.toStdString();

    const unsigned long window = x.waitForWindow("Ombrel-mini", 15000);
    ASSERT_NE(window, 0UL) << "no window titled Ombrel-mini; editor said: "
                           << editor.readAllStandardError().toStdString();
    // The starter button writes the starter program into the editor's folder.
    x.click(window, kStarterX, kStarterY);
    EXPECT_TRUE(WaitForFile(folder + "/first.java", 10000))
        << "no first.java beside the unpacked editor";
    x.requestClose(window);
    ASSERT_TRUE(editor.waitForFinished(10000)) << "the editor did not exit when closed";
    EXPECT_EQ(editor.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(editor.exitCode(), 0);

    EXPECT_EQ(stateOf(builtStarter), builtBefore) << "the build folder's copy was touched";
    EXPECT_FALSE(QFileInfo::exists(work.file("first.java")));
}

} // namespace
