/*
 * Checks what a screen reader hears from the built editor on a private X server. The test prepares
 * a folder with a program that does not compile and one test for it, then starts a Python AT-SPI
 * client in a D-Bus session of its own and hands it the editor's path. The client prints one JSON
 * object per line, which readSteps files by step name once the client has ended. All the checks
 * then work on that record, not on a live window, so a step the client never reported reads as an
 * empty object and fails its checks.
 */
#include "TempIdeFolder.h"
#include "XvfbServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <csignal>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

const QString kEditor = QStringLiteral(OMBREL_DIST_DIR "/Ombrel-mini");
const QString kClient = QStringLiteral(OMBREL_ATSPI_CLIENT);

// A missing or non-array value gives an empty list; an element that is no string becomes an empty
// one, so positions stay as reported.
QStringList strings(const QJsonValue& value) {
    QStringList out;
    for (const QJsonValue& v : value.toArray())
        out << v.toString();
    return out;
}

// The steps the AT-SPI client reported, by name.
QHash<QString, QJsonObject> readSteps(const QByteArray& output) {
    QHash<QString, QJsonObject> steps;
    // Stray text and the empty piece after the last newline parse to an empty object and are
    // skipped. When a step is reported twice, the later line wins.
    for (const QByteArray& line : output.split('\n')) {
        const QJsonObject step = QJsonDocument::fromJson(line).object();
        if (!step.isEmpty())
            steps[step.value("step").toString()] = step;
    }
    return steps;
}

// A screen reader on a desktop whose Qt picks the GTK platform theme: the editor's window,
// menus, panels and its other windows must all be reachable, and quickly.
class ScreenReaderTest : public testing::TestWithParam<const char*> {};

TEST_P(ScreenReaderTest, HearsTheWindowMenusPanelsAndTheTestsWindow) {
    // Declared first, so destroyed last: the client and the folder go while the display still
    // exists.
    XvfbServer x;
    if (!x.xvfbInstalled())
        GTEST_SKIP() << x.problem().toStdString();
    ASSERT_TRUE(x.running()) << x.problem().toStdString();
    // Unlike a missing Xvfb, which skips the test, a missing bus launcher fails it.
    ASSERT_FALSE(QStandardPaths::findExecutable("dbus-run-session").isEmpty())
        << "dbus-run-session is missing (scripts/setup installs dbus-daemon)";

    TempIdeFolder work;
    // The semicolon is missing on the third line of the file, which is where "Строка 3:" below
    // comes from.
    work.write("Broken.java", "public class Broken {\n"
                              "    public static void main(String[] args) {\n"
                              "        int x = 1\n"
                              "    }\n"
                              "}\n");
    // These two files are one test, the 1 in "Пройдено 0 из 1"; a program that does not compile
    // cannot pass it, hence the 0.
    work.write("tests/1", "5\n");
    work.write("tests/1.a", "5\n");

    QProcessEnvironment env = x.environment();
    env.insert("DESKTOP_SESSION", QString::fromLatin1(GetParam()));
    // Nothing else may choose the theme or the bridge for the editor: only the desktop does.
    for (const char* name : {"XDG_CURRENT_DESKTOP", "QT_QPA_PLATFORMTHEME", "NO_AT_BRIDGE",
                             "QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "QT_ACCESSIBILITY",
                             "DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS"})
        env.remove(QString::fromLatin1(name));
    QProcess client;
    client.setProcessEnvironment(env);
    client.setWorkingDirectory(work.path());
    // Its own process group, so the bus, the AT-SPI daemons and the editor go with it.
    client.setChildProcessModifier([] { ::setpgid(0, 0); });
    // Everything after "--" is the command run inside the new session; the last three words are
    // the client's own arguments.
    client.start("dbus-run-session", {"--", "/usr/bin/python3", kClient, kEditor, work.path(),
                                      work.file("Broken.java")});
    ASSERT_TRUE(client.waitForStarted(5000));
    const bool ended = client.waitForFinished(240000);
    // The minus addresses the whole group, whose number is the client's pid. This must come before
    // the wait below: processId() is 0 after the end, and kill with 0 would hit the test's own
    // group.
    if (!ended)
        ::kill(-pid_t(client.processId()), SIGKILL);
    client.waitForFinished(5000);
    // Only standard output is parsed; standard error joins it just for the failure messages.
    const QByteArray output = client.readAllStandardOutput();
    const std::string log = (output + client.readAllStandardError()).toStdString();
    ASSERT_TRUE(ended) << "the client did not finish; it said:\n" << log;
    const QHash<QString, QJsonObject> steps = readSteps(output);

    const QJsonObject window = steps.value("window");
    ASSERT_TRUE(window.value("shown").toBool()) << "the window never showed\n" << log;
    ASSERT_TRUE(window.value("found").toBool()) << log;
    EXPECT_LE(window.value("seconds_after_shown").toDouble(), 5.0) << log;
    EXPECT_EQ(window.value("role").toString(), "frame");

    // "Cкрипт" begins with a Latin capital C, as the menu itself does.
    EXPECT_EQ(
        strings(steps.value("menus").value("names")),
        QStringList({"Файл", "Правка", "Вставить", "Вид", "Cкрипт", "Запуск", "Сборка", "Утилиты",
                     "Настройка", "Проверка", "Отладка", "Справка", "О программе"}))
        << log;

    const QJsonObject io = steps.value("io panel");
    EXPECT_TRUE(io.value("activated").toBool()) << log;
    const QStringList panelButtons = {"Компилировать", "Запустить",
                                      "Сохранить input.txt и output.txt",
                                      "Загрузить input.txt и output.txt"};
    // Each button must be absent before the panel opens and present after, so a same-named item
    // elsewhere in the window cannot satisfy the check.
    for (const QString& button : panelButtons) {
        EXPECT_FALSE(strings(io.value("before")).contains(button)) << button.toStdString();
        EXPECT_TRUE(strings(io.value("after")).contains(button)) << button.toStdString() << log;
    }

    const QJsonObject errors = steps.value("errors");
    ASSERT_TRUE(errors.value("shown").toBool()) << log;
    // value(0) of an empty list is an empty string, so no rows means a failed check, not an
    // out-of-range read.
    EXPECT_TRUE(strings(errors.value("rows")).value(0).startsWith("Строка 3:")) << log;

    const QJsonObject tests = steps.value("tests");
    ASSERT_TRUE(tests.value("shown").toBool()) << log;
    EXPECT_EQ(tests.value("role").toString(), "dialog") << log;
    for (const char* button : {"Проверить", "Стоп", "Добавить тест", "Удалить тест"})
        EXPECT_TRUE(strings(tests.value("buttons")).contains(QString::fromUtf8(button)))
            << button << log;
    // The summary is heard by its text, whether as its name or as its description.
    const QJsonObject summary = tests.value("summary").toObject();
    EXPECT_TRUE((summary.value("name").toString() + summary.value("description").toString())
                    .contains("Пройдено 0 из 1"))
        << log;
}

// Each name becomes DESKTOP_SESSION in a full run with its own server, bus and client; the test
// names end in /0 for xfce and /1 for gnome.
INSTANTIATE_TEST_SUITE_P(Desktops, ScreenReaderTest, testing::Values("xfce", "gnome"));

} // namespace
