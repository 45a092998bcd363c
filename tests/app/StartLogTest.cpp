// The log of the last start's failures in the user's state folder.
#include "app/StartLog.h"
#include "EnvironmentGuard.h"
#include "TempIdeFolder.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// A missing log gives a line of its own, so a failed comparison shows that the file was absent and
// not merely empty.
QStringList logLines(const QString& stateHome) {
    QFile log(stateHome + "/ombrel-mini/log");
    if (!log.open(QIODevice::ReadOnly))
        return {"<missing>"};
    return QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
}

TEST(StartLogTest, EachStartBeginsItAnewWithBoundedLinesForTheUserAlone) {
    VariableGuard stateHome{"XDG_STATE_HOME"};
    TempIdeFolder state;
    qputenv("XDG_STATE_HOME", state.path().toLocal8Bit());
    // Must be gone after Begin: the first line checked below is the new start's.
    state.write("ombrel-mini/log", "an earlier start's failure\n");
    EXPECT_EQ(StartLog::Path(), state.file("ombrel-mini/log"));

    StartLog::Begin();
    StartLog::Add("первая\nвторая строка");
    StartLog::Add("   "); // nothing to say: no line
    StartLog::Add(QString(1000, 'x'));
    for (int i = 0; i < StartLog::kMaxLines + 10; ++i)
        StartLog::Add(QStringLiteral("failure %1").arg(i));
    const QStringList lines = logLines(state.path());
    // The start line is not counted in the limit. The two texts above take two places, so failures
    // 0 to kMaxLines - 3 fit and the later ones are dropped: with a limit of 100 the last would be
    // "failure 97".
    ASSERT_EQ(lines.size(), 1 + StartLog::kMaxLines);
    // "2027-01-04 20:00:00 " before each text.
    const auto text = [](const QString& line) { return line.mid(20); };
    EXPECT_TRUE(text(lines[0]).startsWith("запуск редактора, процесс ")) << lines[0].toStdString();
    // The line break became a space, so one failure stays one line.
    EXPECT_EQ(text(lines[1]), "первая вторая строка");
    // The length limit is for the text alone, without the time before it.
    EXPECT_EQ(text(lines[2]), QString(StartLog::kMaxLineLength, 'x'));
    EXPECT_EQ(text(lines.last()), QStringLiteral("failure %1").arg(StartLog::kMaxLines - 3));
    struct stat info {};
    ::stat(QFile::encodeName(state.file("ombrel-mini")).constData(), &info);
    // The write above made the folder before Begin ran, so a mode given only on creating it would
    // not reach it. The mask drops the file type bits.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

// Started where there is no display, the editor cannot open its window: the log says why.
TEST(StartLogTest, AStartWithoutADisplayIsLogged) {
    TempIdeFolder home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name :
         {"DISPLAY", "WAYLAND_DISPLAY", "XDG_STATE_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        environment.remove(name);
    // Set outright, because a platform inherited from the test run, such as offscreen, could start
    // without a display.
    environment.insert("QT_QPA_PLATFORM", "xcb");
    // With XDG_STATE_HOME removed, the state folder falls back to .local/state below this home.
    environment.insert("HOME", home.path());
    QProcess editor;
    editor.setProcessEnvironment(environment);
    editor.setProcessChannelMode(QProcess::MergedChannels);
    editor.start(QStringLiteral(OMBREL_DIST_DIR "/Ombrel-mini"), {});
    ASSERT_TRUE(editor.waitForFinished(30000));
    // exitCode() means something only after a normal exit. An abort is counted as -1, so either
    // way of failing passes and only a clean exit with 0 does not.
    EXPECT_NE(editor.exitStatus() == QProcess::NormalExit ? editor.exitCode() : -1, 0);
    const QString log = logLines(home.file(".local/state")).join('\n');
    EXPECT_TRUE(log.contains("could not connect to display")) << log.toStdString();
}

} // namespace
