#include "app/GtkBridgeBlock.h"

#include <QProcess>
#include <gtest/gtest.h>
#include <optional>

namespace {

constexpr char kVariable[] = "NO_AT_BRIDGE";

std::optional<QByteArray> current() {
    if (!qEnvironmentVariableIsSet(kVariable))
        return std::nullopt;
    return qgetenv(kVariable);
}

void put(const std::optional<QByteArray>& value) {
    if (value)
        qputenv(kVariable, *value);
    else
        qunsetenv(kVariable);
}

// What a program started by the editor finds: "unset", or the value between brackets.
QByteArray seenByChild() {
    QProcess child;
    child.start("bash", {"-c", "if [ -n \"${NO_AT_BRIDGE+set}\" ]; then "
                               "printf '[%s]' \"$NO_AT_BRIDGE\"; else printf unset; fi"});
    if (!child.waitForFinished(10000))
        return "no answer";
    return child.readAllStandardOutput();
}

QByteArray shown(const std::optional<QByteArray>& value) {
    return value ? "[" + *value + "]" : QByteArray("unset");
}

TEST(GtkBridgeBlockTest, HoldsTheBridgeOffWhileTheApplicationIsMadeThenGivesBackTheEnvironment) {
    const std::optional<QByteArray> saved = current();
    // Unset, a pupil's own "0" (GTK's bridge wanted), an empty value, and already "1".
    const std::optional<QByteArray> before[] = {std::nullopt, QByteArray("0"), QByteArray(""),
                                                QByteArray("1")};
    for (const std::optional<QByteArray>& value : before) {
        SCOPED_TRACE(shown(value).toStdString());
        put(value);
        {
            GtkBridgeBlock block;
            EXPECT_EQ(current(), std::optional<QByteArray>("1"));
            block.restore();
            EXPECT_EQ(current(), value);
            EXPECT_EQ(seenByChild(), shown(value));
            // A second restore (the destructor's) must not undo a change made since.
            qputenv(kVariable, "changed later");
        }
        EXPECT_EQ(current(), std::optional<QByteArray>("changed later"));
        put(value);
        {
            GtkBridgeBlock block; // left without restore(): the destructor gives it back
        }
        EXPECT_EQ(current(), value);
    }
    put(saved);
}

} // namespace
