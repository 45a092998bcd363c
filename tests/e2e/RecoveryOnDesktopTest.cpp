#include "TempIdeFolder.h"
#include "WaitUntil.h"
#include "XvfbServer.h"
#include "app/RecoveryCopy.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QString kEditor = QStringLiteral(OMBREL_DIST_DIR "/Ombrel-mini");
const QString kQuestionTitle = QStringLiteral("Ombrel-mini");
const QByteArray kTyped = "int typed = 42;";

// The real editor on a private X server with a window manager, typed into with xdotool: what
// a pupil does before a crash, and what the next start does with it.
class RecoveryOnDesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!x.xvfbInstalled())
            GTEST_SKIP() << "Xvfb is not installed: no end-to-end run on a real X server";
        ASSERT_TRUE(x.running()) << x.problem().toStdString();
        xdotool = QStandardPaths::findExecutable("xdotool");
        if (xdotool.isEmpty())
            GTEST_SKIP() << "xdotool is not installed (scripts/setup installs it)";
        // The fixture's openbox manages the screen: a question box and the window behind it
        // behave as on a pupil's desktop.
        environment = x.environment();
        environment.insert("XDG_STATE_HOME", state.path());
        source = work.write("Hello.java", "public class Hello {\n}\n");
    }
    void TearDown() override {
        if (editor.state() != QProcess::NotRunning) {
            editor.kill();
            editor.waitForFinished(5000);
        }
    }

    QByteArray run(const QString& program, const QStringList& arguments) {
        QProcess p;
        p.setProcessEnvironment(environment);
        p.start(program, arguments);
        p.waitForFinished(10000);
        return p.readAllStandardOutput();
    }
    void xdo(const QStringList& arguments) { run(xdotool, arguments); }
    // Enter on the question box: its default answer ("Восстановить", "Сохранить").
    bool answerDefault() {
        QString box;
        if (!WaitUntil([&] { return !(box = questionBox()).isEmpty(); }, 15000))
            return false;
        xdo({"windowactivate", "--sync", box});
        xdo({"key", "Return"});
        return true;
    }
    // The shown question box ('' when there is none); Qt keeps hidden windows of the same title.
    QString questionBox() {
        return QString::fromLatin1(
                   run(xdotool, {"search", "--onlyvisible", "--name", "^" + kQuestionTitle + "$"}))
            .section('\n', 0, 0)
            .trimmed();
    }
    unsigned long startEditor() {
        editor.setProcessEnvironment(environment);
        editor.start(kEditor, {source});
        if (!editor.waitForStarted(5000))
            return 0;
        return x.waitForWindow(source, 15000);
    }
    QStringList copies() const {
        return QDir(state.path() + "/ombrel-mini/recovery").entryList({"*.recovery"}, QDir::Files);
    }
    QByteArray copyText() const {
        const QStringList names = copies();
        if (names.size() != 1)
            return {};
        QFile file(state.path() + "/ombrel-mini/recovery/" + names[0]);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const auto copy = Recovery::Decode(file.readAll());
        return copy ? copy->text : QByteArray();
    }

    XvfbServer x;
    QString xdotool;
    QProcessEnvironment environment;
    QProcess editor;
    TempIdeFolder work;
    TempIdeFolder state;
    QString source;
};

TEST_F(RecoveryOnDesktopTest, TextTypedBeforeAKillComesBackOnceAtTheNextStart) {
    unsigned long window = startEditor();
    ASSERT_NE(window, 0UL) << editor.readAllStandardError().toStdString();
    const QSize size = x.size(window);
    // A window just mapped may not take the pointer and keys yet: activate it and wait.
    xdo({"windowactivate", "--sync", QString::number(window)});
    xdo({"mousemove", "--window", QString::number(window), QString::number(size.width() / 2),
         QString::number(size.height() / 3), "click", "1"});
    xdo({"type", "--delay", "30", QString::fromLatin1(kTyped)});
    ASSERT_TRUE(WaitUntil([&] { return copyText().contains(kTyped); }, 5000))
        << "no recovery copy with the typed text; copies: " << copies().join(' ').toStdString();
    const QString firstCopy = copies().value(0);

    editor.kill(); // SIGKILL: nothing of the editor's own runs any more
    ASSERT_TRUE(editor.waitForFinished(5000));

    editor.setProcessEnvironment(environment);
    editor.start(kEditor, {source});
    ASSERT_TRUE(editor.waitForStarted(5000));
    ASSERT_TRUE(answerDefault()) << "no question about the unsaved text";
    window = x.waitForWindow(source, 15000);
    ASSERT_NE(window, 0UL) << "the restored text does not name its file";
    // The restarted editor copies the restored text from its own buffer at once.
    ASSERT_TRUE(WaitUntil([&] { return copies().size() == 1 && copies()[0] != firstCopy; }, 5000));
    EXPECT_TRUE(copyText().contains(kTyped));

    x.requestClose(window); // the text is modified: asked, and Enter saves it
    ASSERT_TRUE(answerDefault()) << "closing modified text asked nothing";
    ASSERT_TRUE(editor.waitForFinished(10000));
    EXPECT_EQ(editor.exitCode(), 0);
    EXPECT_TRUE(work.read("Hello.java").contains(kTyped));
    EXPECT_TRUE(copies().isEmpty());

    window = startEditor(); // nothing left to offer: the window comes straight up
    ASSERT_NE(window, 0UL);
    QThread::msleep(500);
    EXPECT_EQ(questionBox(), "");
    x.requestClose(window);
    EXPECT_TRUE(editor.waitForFinished(10000)) << "unmodified text must close without a question";
}

} // namespace
