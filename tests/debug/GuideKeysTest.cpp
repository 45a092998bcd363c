#include "commands/CommandTable.h"

#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// The guide's section on the step-by-step run names each command's key as the menu shows it:
// a line with the command's caption in «» and its key, the key not a part of a longer one
// ("F7" is not "Shift+F7").
TEST(GuideKeysTest, TheGuideGivesTheKeysTheMenuShowsForTheStepByStepRun) {
    QFile guide(QStringLiteral(OMBREL_DOCS_DIR "/руководство.md"));
    ASSERT_TRUE(guide.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(guide.readAll());
    const qsizetype from = text.indexOf(QStringLiteral("## Выполнение по шагам"));
    ASSERT_GE(from, 0);
    const QStringList lines = text.mid(from, text.indexOf("\n## ", from + 1) - from).split('\n');
    for (const char* id :
         {"cmd.debug_start", "cmd.step_into", "cmd.step_over", "cmd.step_out", "cmd.step_back",
          "cmd.run_to_cursor", "cmd.debug_continue", "cmd.debug_stop", "cmd.toggle_breakpoint"}) {
        SCOPED_TRACE(id);
        const CommandSpec* command = nullptr;
        for (const CommandSpec& c : CommandTable::commands())
            if (std::strcmp(c.id, id) == 0)
                command = &c;
        ASSERT_NE(command, nullptr);
        ASSERT_NE(command->shortcut, nullptr);
        const QString key = QString::fromUtf8(command->shortcut).section(';', 0, 0);
        const QString caption = "«" + QString::fromUtf8(command->caption) + "»";
        const QRegularExpression alone("(^|[^+\\w])" + QRegularExpression::escape(key) + "($|\\W)");
        bool found = false;
        for (const QString& line : lines)
            found = found || (line.contains(caption) && line.contains(alone));
        EXPECT_TRUE(found) << "no line of the guide gives " << caption.toStdString() << " with "
                           << key.toStdString();
    }
}

} // namespace
