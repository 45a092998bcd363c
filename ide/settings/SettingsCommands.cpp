#include "settings/SettingsCommands.h"

#include "app/Environment.h"
#include "commands/CommandContext.h"
#include "commands/CommandMap.h"
#include "run/Processes.h"
#include "settings/KeywordWindow.h"
#include "settings/SettingsWindow.h"

#include <QMainWindow>

namespace SettingsCommands {

// Each window is made once and lives as long as the main window. It is made on first use,
// after start-up has read jdk.ini, so that it shows the JDK folder start-up chose.
void bind(CommandMap& commands, CommandContext& context) {
    commands.bind("cmd.settings", [&commands, &context] {
        auto* window = context.window.findChild<SettingsWindow*>();
        if (!window)
            window =
                new SettingsWindow(context.session, context.processes.terminal, context.dialogs,
                                   commands, context.messages, &context.window);
        window->exec();
    });
    commands.bind("cmd.keywords", [&commands, &context] {
        auto* window = context.window.findChild<KeywordWindow*>();
        if (!window)
            window = new KeywordWindow(context.session.env, context.editor, commands,
                                       context.messages, &context.window);
        window->exec();
    });
}

} // namespace SettingsCommands
