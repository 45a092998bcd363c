// The step-by-step run as the pupil does it: the real main window on a real X server with a
// real window manager, the keys pressed through the X server, the variables read the way a
// screen reader reads them. Runs in e2e_judge_tests, whose main() starts that X server.

#include "EnvironmentGuard.h"
#include "TempIdeFolder.h"
#include "WaitUntil.h"
#include "WindowFixture.h"
#include "debug/ArrayPicture.h"
#include "debug/DebugCommands.h"
#include "debug/DebugSession.h"
#include "debug/DebugTexts.h"
#include "debug/EditorMarks.h"
#include "debug/VariablesPanel.h"
#include "debug/WatchPanel.h"
#include "editor/JavaEditor.h"

#include <QAccessible>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTreeWidget>
#include <csignal>
#include <gtest/gtest.h>

namespace {

const QByteArray kCount = "public class Count {\n"
                          "    public static void main(String[] args) {\n"
                          "        for (int i = 0; i < 5; i++)\n"
                          "            System.out.println(i);\n"
                          "    }\n"
                          "}\n";

// The rows of "Переменные" as the accessibility tree names them.
QStringList heardRows(QTreeWidget* tree) {
    QStringList rows;
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(tree);
    if (!list)
        return rows;
    for (int i = 0; i < list->childCount(); ++i) {
        const QAccessibleInterface* row = list->child(i);
        if (row && row->role() != QAccessible::ColumnHeader)
            rows << row->text(QAccessible::Name);
    }
    return rows;
}

// The mark every process this test's editor starts inherits, whatever becomes of its parent:
// another editor on the machine (a developer's own, a second test run) carries another.
QByteArray ownMark() {
    static const QByteArray mark =
        "OMBREL_TEST_EDITOR=" + QByteArray::number(QCoreApplication::applicationPid()) + "-" +
        QByteArray::number(QDateTime::currentMSecsSinceEpoch());
    return mark;
}

bool carriesOwnMark(const QString& pid) {
    QFile environ("/proc/" + pid + "/environ");
    return environ.open(QIODevice::ReadOnly) && environ.readAll().split('\0').contains(ownMark());
}

// Java processes of this test's editor with a word of their command line ending in what: the
// stepper's jar or the pupil's class.
QList<qint64> javaNaming(const QByteArray& what) {
    QList<qint64> found;
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number || !carriesOwnMark(entry))
            continue;
        QFile file("/proc/" + entry + "/cmdline");
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> words = file.readAll().split('\0');
        if (words.isEmpty() || !words[0].endsWith("java"))
            continue;
        for (const QByteArray& word : words)
            if (word.endsWith(what)) {
                found << pid;
                break;
            }
    }
    return found;
}

// The window on source, in front with the keyboard in the code, the checker and the stepper
// beside the editor as in the portable folder.
bool openInFront(WindowFixture& f, const QString& source) {
    QFile::copy(QStringLiteral(OMBREL_CHECKER_JAR), f.ide.file("ombrel-checker.jar"));
    QFile::copy(QStringLiteral(OMBREL_STEPPER_JAR), f.ide.file("ombrel-stepper.jar"));
    f.start({source});
    f.window->show();
    if (!QTest::qWaitForWindowActive(f.window.get(), 10000))
        return false;
    f.window->editor()->setFocus();
    return true;
}

bool stoppedAtLine(WindowFixture& f, int line) {
    DebugSession* session = f.window->debug().session();
    return session && session->state() == DebugSession::State::Suspended &&
           f.window->debug().marks().currentLine() == line;
}

TEST(DebugOnDisplayTest, F7ThenF8ThreeTimesShowsTheLoopVariableWithTheCodeInFront) {
    if (QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "Xvfb, openbox or xdotool is not installed: no run on a real X server";
    TempIdeFolder pupil;
    // Processes of this run carry the mark; another editor's on the same machine do not.
    VariableGuard markKept("OMBREL_TEST_EDITOR");
    const QByteArray mark = ownMark();
    qputenv("OMBREL_TEST_EDITOR", mark.mid(mark.indexOf('=') + 1));
    WindowFixture f;
    ASSERT_TRUE(openInFront(f, pupil.write("Count.java", kCount)));
    using State = DebugSession::State;
    const auto stoppedAt = [&](int line) { return stoppedAtLine(f, line); };
    // Each key goes to the focused window through the X server, as the pupil's keyboard would;
    // each stop is waited for before the next key, as the pupil reads before pressing again.
    const struct {
        const char* key;
        int line;
    } keys[] = {{"F7", 3}, {"F8", 4}, {"F8", 3}, {"F8", 4}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.key);
        ASSERT_EQ(QProcess::execute("xdotool", {"key", k.key}), 0);
        ASSERT_TRUE(WaitUntil([&] { return stoppedAt(k.line); }, 120000))
            << f.window->messagePane()->toPlainText().toStdString();
        // The code stays in front with the keyboard, so the next key steps again.
        EXPECT_EQ(QApplication::activeWindow(), f.window.get());
        EXPECT_EQ(QApplication::focusWidget(), f.window->editor());
    }
    VariablesPanel& variables = f.window->debug().session()->variables();
    EXPECT_EQ(heardRows(variables.variables()), (QStringList{"args = String[0]", "i = 1"}));
    EXPECT_TRUE(variables.isVisible());
    // The new value is marked.
    EXPECT_TRUE(variables.variables()->topLevelItem(1)->font(0).bold());
    if (qEnvironmentVariableIsSet("OMBREL_SHOT"))
        QProcess::execute("import", {"-window", "root", qEnvironmentVariable("OMBREL_SHOT")});

    // Another editor's stepper on the same machine, without this test's mark: it runs on
    // after this run's stop and must not count.
    QProcess other;
    QProcessEnvironment otherEnvironment = QProcessEnvironment::systemEnvironment();
    otherEnvironment.remove("OMBREL_TEST_EDITOR");
    other.setProcessEnvironment(otherEnvironment);
    other.start("bash", {"-c", "exec -a java perl -e 'sleep 120' ombrel-stepper.jar"});
    ASSERT_TRUE(other.waitForStarted(5000));
    const QList<qint64> run = javaNaming("Count") + javaNaming("ombrel-stepper.jar");
    ASSERT_GE(run.size(), 2) << "the stepper and the program run";
    ASSERT_EQ(QProcess::execute("xdotool", {"key", "ctrl+F2"}), 0);
    ASSERT_TRUE(
        WaitUntil([&] { return f.window->debug().session()->state() == State::Idle; }, 10000));
    EXPECT_TRUE(WaitUntil(
        [&] { return javaNaming("Count").isEmpty() && javaNaming("ombrel-stepper.jar").isEmpty(); },
        5000))
        << "a java of the run runs on after «Остановить»";
    EXPECT_EQ(other.state(), QProcess::Running);
    other.kill();
    other.waitForFinished(5000);
    EXPECT_FALSE(f.window->editor()->isReadOnly());
    EXPECT_TRUE(f.dialogs.errors.isEmpty()) << f.dialogs.errors.join('\n').toStdString();
}

const QByteArray kBubble = "public class Bubble {\n"
                           "    public static void main(String[] args) {\n"
                           "        int[] a = {3, 1, 2};\n"
                           "        for (int i = 0; i < a.length - 1; i++)\n"
                           "            for (int j = 0; j < a.length - 1 - i; j++)\n"
                           "                if (a[j] > a[j + 1]) {\n"
                           "                    int t = a[j];\n"
                           "                    a[j] = a[j + 1];\n"
                           "                    a[j + 1] = t;\n"
                           "                }\n"
                           "        System.out.println(a[0] + \" \" + a[1] + \" \" + a[2]);\n"
                           "    }\n"
                           "}\n";

// A sort stepped with F8 as a pupil studies it: "Наблюдение" shows the comparison change with
// the swap, and "Шаг назад" shows the moment before it again.
TEST(DebugOnDisplayTest, ABubbleSortSteppedWithF8ShowsTheWatchedComparisonAndStepsBack) {
    if (QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "Xvfb, openbox or xdotool is not installed: no run on a real X server";
    TempIdeFolder pupil;
    WindowFixture f;
    ASSERT_TRUE(openInFront(f, pupil.write("Bubble.java", kBubble)));
    using State = DebugSession::State;
    const auto stoppedAt = [&](int line) { return stoppedAtLine(f, line); };
    const auto press = [&](const char* key, int line) {
        SCOPED_TRACE(key);
        EXPECT_EQ(QProcess::execute("xdotool", {"key", key}), 0);
        return WaitUntil([&] { return stoppedAt(line); }, 120000);
    };
    ASSERT_TRUE(press("F8", 3)) << f.window->messagePane()->toPlainText().toStdString();

    // The watch typed on its line, through the X server like the keys.
    WatchPanel& watches = f.window->debug().session()->watches();
    watches.addLine()->setFocus();
    ASSERT_TRUE(WaitUntil([&] { return watches.addLine()->hasFocus(); }, 5000));
    ASSERT_EQ(QProcess::execute("xdotool", {"type", "--delay", "20", "a[j] > a[j + 1]"}), 0);
    ASSERT_EQ(QProcess::execute("xdotool", {"key", "Return"}), 0);
    ASSERT_TRUE(WaitUntil([&] { return watches.watches().size() == 1; }, 5000));
    const auto row = [&] {
        return watches.list()->item(0)->data(Qt::AccessibleTextRole).toString();
    };
    // Before "int[] a" has run there is no "a" yet.
    ASSERT_TRUE(WaitUntil([&] { return row().contains("«a»"); }, 10000)) << row().toStdString();
    EXPECT_EQ(row(), "a[j] > a[j + 1] — переменная «a» здесь не видна");

    ASSERT_TRUE(press("F8", 4));
    // The array opened as a click on its arrow does: its picture comes with it.
    QTreeWidget* tree = f.window->debug().session()->variables().variables();
    const QList<QTreeWidgetItem*> arrays = tree->findItems("a = int[3]", Qt::MatchExactly);
    ASSERT_EQ(arrays.size(), 1);
    arrays[0]->setExpanded(true);
    for (int line : {5, 6, 7, 8})
        ASSERT_TRUE(press("F8", line));
    EXPECT_EQ(row(), "a[j] > a[j + 1] = true");
    ASSERT_TRUE(press("F8", 9)); // a[j] = a[j + 1] ran: {1, 1, 2}
    EXPECT_EQ(row(), "a[j] > a[j + 1] = false");
    EXPECT_TRUE(watches.list()->item(0)->font().bold());
    // The swapped box stands out, i and j under the box they index.
    ArrayPicture* picture = tree->findChild<ArrayPicture*>();
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->isVisible());
    QStringList changed, under;
    for (QLabel* label : picture->findChildren<QLabel*>()) {
        if (label->objectName() == "debug.array_box_changed")
            changed << label->accessibleName();
        if (label->objectName() == "debug.array_index")
            under << label->text();
    }
    EXPECT_EQ(changed, QStringList{"a[0] = 1"});
    EXPECT_EQ(under, QStringList{"i, j"});

    ASSERT_TRUE(press("shift+F7", 8));
    EXPECT_TRUE(f.window->debug().marks().showsPast());
    EXPECT_EQ(row(), "a[j] > a[j + 1] = true");
    EXPECT_TRUE(f.window->messagePane()->toPlainText().endsWith(
        QString::fromUtf8(DebugTexts::kPast).arg(6).arg(7)));
    if (qEnvironmentVariableIsSet("OMBREL_SHOT"))
        QProcess::execute("import", {"-window", "root", qEnvironmentVariable("OMBREL_SHOT")});
    ASSERT_TRUE(press("F8", 9)); // back in the present, nothing run
    EXPECT_FALSE(f.window->debug().marks().showsPast());
    EXPECT_EQ(row(), "a[j] > a[j + 1] = false");

    ASSERT_EQ(QProcess::execute("xdotool", {"key", "ctrl+F2"}), 0);
    ASSERT_TRUE(
        WaitUntil([&] { return f.window->debug().session()->state() == State::Idle; }, 10000));
    EXPECT_TRUE(f.dialogs.errors.isEmpty()) << f.dialogs.errors.join('\n').toStdString();
}

} // namespace
