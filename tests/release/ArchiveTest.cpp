#include "TempIdeFolder.h"
#include "XvfbServer.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPoint>
#include <QProcess>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QString kArchive = QStringLiteral(OMBREL_ARCHIVE);
const QString kBuiltFolder = QStringLiteral(OMBREL_DIST_DIR);
const QString kResources = QStringLiteral(OMBREL_RESOURCES_DIR);

// Points inside the toolbar's first button (the starter program) and its fifth (the settings
// window), just below the menu bar at the window's top left, for any usual menu bar height.
constexpr int kToolbarY = 42;
constexpr int kStarterX = 16;
constexpr int kSettingsX = 138;
// The settings window's "Сохранить", left of "Закрыть" in its bottom right corner.
constexpr int kSaveFromRight = 138;
constexpr int kSaveFromBottom = 22;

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

// What a file beside the built editor looks like, to show that a run of the
// unpacked copy leaves it alone.
QString stateOf(const QString& path) {
    const QFileInfo file(path);
    return file.exists() ? file.lastModified().toString(Qt::ISODateWithMs) : "missing";
}

// Clicks at a point of the window until done() holds; a window that has only just appeared
// may miss the first click.
bool clickUntil(XvfbServer& x, unsigned long window, QPoint at, const std::function<bool()>& done) {
    for (int attempt = 0; attempt < 5; ++attempt) {
        x.click(window, at.x(), at.y());
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 3000) {
            if (done())
                return true;
            QThread::msleep(50);
        }
    }
    return false;
}

TEST(ArchiveTest, HoldsThePortableFolderUnderOneTopFolder) {
    QByteArray listing;
    ASSERT_EQ(run("tar", {"-tzf", kArchive}, &listing), "");
    QStringList entries = QString::fromUtf8(listing).split('\n', Qt::SkipEmptyParts);
    entries.sort();
    EXPECT_EQ(entries,
              (QStringList{"Ombrel-mini/", "Ombrel-mini/LICENSE", "Ombrel-mini/Ombrel-mini",
                           "Ombrel-mini/Ombrel.png", "Ombrel-mini/README.txt",
                           "Ombrel-mini/key_java.ini", "Ombrel-mini/launcher",
                           "Ombrel-mini/ombrel-checker.jar", "Ombrel-mini/ombrel-stepper.jar"}));
}

TEST(ArchiveTest, UnpackedEditorStartsAndKeepsItsFilesBesideItself) {
    XvfbServer x;
    if (!x.xvfbInstalled())
        GTEST_SKIP() << x.problem().toStdString();
    ASSERT_TRUE(x.running()) << x.problem().toStdString();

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
        EXPECT_TRUE(inArchive.readAll() == source.readAll())
            << shipped << " differs from its source";
    }

    // Started from elsewhere, as a desktop shortcut would, so that only the executable's own
    // folder can be where its files go.
    TempIdeFolder work;
    const QStringList written = {"first.java", "jdk.ini"};
    QStringList builtBefore;
    for (const QString& name : written)
        builtBefore << stateOf(kBuiltFolder + "/" + name);
    QProcess editor;
    editor.setProcessEnvironment(x.environment());
    editor.setWorkingDirectory(work.path());
    editor.start(editorPath, {});
    ASSERT_TRUE(editor.waitForStarted(5000)) << editorPath.toStdString();

    const unsigned long window = x.waitForWindow("Ombrel-mini", 15000);
    ASSERT_NE(window, 0UL) << "no window titled Ombrel-mini; editor said: "
                           << editor.readAllStandardError().toStdString();
    // The starter button writes the starter program into the editor's folder.
    EXPECT_TRUE(clickUntil(x, window, {kStarterX, kToolbarY}, [&] {
        return QFileInfo::exists(folder + "/first.java");
    })) << "no first.java beside the unpacked editor";
    // The settings window's "Сохранить" writes jdk.ini there too.
    unsigned long settings = 0;
    ASSERT_TRUE(clickUntil(x, window, {kSettingsX, kToolbarY}, [&] {
        settings = x.waitForWindow("Параметры", 1);
        return settings != 0;
    })) << "the settings window did not open";
    const QSize box = x.size(settings);
    ASSERT_TRUE(clickUntil(x, settings,
                           {box.width() - kSaveFromRight, box.height() - kSaveFromBottom},
                           [&] { return QFileInfo::exists(folder + "/jdk.ini"); }))
        << "no jdk.ini beside the unpacked editor";
    QFile jdkIni(folder + "/jdk.ini");
    ASSERT_TRUE(jdkIni.open(QIODevice::ReadOnly));
    EXPECT_EQ(jdkIni.readAll(), "\n\n"); // the system's JDK, a detected terminal
    x.requestClose(window);
    ASSERT_TRUE(editor.waitForFinished(10000)) << "the editor did not exit when closed";
    EXPECT_EQ(editor.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(editor.exitCode(), 0);

    for (int i = 0; i < written.size(); ++i) {
        EXPECT_EQ(stateOf(kBuiltFolder + "/" + written[i]), builtBefore[i])
            << "the build folder's " << written[i].toStdString() << " was touched";
        EXPECT_FALSE(QFileInfo::exists(work.file(written[i]))) << written[i].toStdString();
    }
}

} // namespace
