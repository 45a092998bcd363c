#include "templates/TemplateCommands.h"

#include "mainwindow/CommandContext.h"
#include "mainwindow/CommandMap.h"
#include "templates/TemplateWindow.h"

#include <QMainWindow>

namespace TemplateCommands {

void bind(CommandMap& commands, CommandContext& context) {
    // Lives as long as the main window, so the filter and the preview outlast each opening.
    auto* window = new TemplateWindow(context.editor, &context.window);
    commands.bind("cmd.templates", [window] { window->openMaximised(); });
}

} // namespace TemplateCommands
