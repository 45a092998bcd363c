#include "templates/TemplateCommands.h"

#include "commands/CommandContext.h"
#include "commands/CommandMap.h"
#include "templates/TemplateWindow.h"

#include <QMainWindow>
#include <QPointer>

namespace TemplateCommands {

void bind(CommandMap& commands, CommandContext& context) {
    // Made on the first opening, not at start-up, and then kept as long as the main window,
    // so the filter and the preview outlast each opening.
    commands.bind("cmd.templates", [&context, window = QPointer<TemplateWindow>()]() mutable {
        if (!window)
            window = new TemplateWindow(context.editor, &context.window);
        window->openMaximised();
    });
}

} // namespace TemplateCommands
