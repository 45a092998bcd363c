#include "mainwindow/IoCommands.h"

#include "app/Environment.h"
#include "app/TextFiles.h"
#include "mainwindow/CommandContext.h"
#include "mainwindow/CommandMap.h"
#include "mainwindow/IoPanel.h"
#include "mainwindow/MainWindowTexts.h"
#include "run/DirectCommands.h"

#include <QAction>
#include <QFileInfo>
#include <QPlainTextEdit>

namespace IoCommands {

namespace {

// The data files stay with the file last opened, also after "save as" elsewhere: the pupil
// keeps one set of test data while trying copies of a program.
QString dataFile(const CommandContext& c, const char* name) {
    return c.session.editing.ActiveDir + QString::fromUtf8(name);
}

void load(QPlainTextEdit& page, const QString& path) {
    if (QFileInfo::exists(path))
        page.setPlainText(TextFiles::readLines(path).join('\n'));
}

void save(CommandContext& c) {
    // A failure stops here, so output.txt is never written when input.txt could not be.
    TextFiles::writeLines(dataFile(c, MainWindowTexts::kInputFile),
                          TextFiles::splitLines(c.ioPanel.input()->toPlainText()));
    TextFiles::writeLines(dataFile(c, MainWindowTexts::kOutputFile),
                          TextFiles::splitLines(c.ioPanel.output()->toPlainText()));
}

} // namespace

void Reload(CommandContext& c) {
    c.ioPanel.output()->clear();
    c.ioPanel.input()->clear();
    load(*c.ioPanel.output(), dataFile(c, MainWindowTexts::kOutputFile));
    load(*c.ioPanel.input(), dataFile(c, MainWindowTexts::kInputFile));
}

void bind(CommandMap& commands, CommandContext& context) {
    CommandContext* c = &context;
    QAction* toggle = commands.action("cmd.toggle_io");
    // The menu item has flipped its check mark before the handler runs.
    commands.bind("cmd.toggle_io", [c, toggle] {
        c->ioPanel.setVisible(toggle->isChecked());
        Reload(*c);
    });
    // The run is not waited for: this reload shows the files as they were before it.
    commands.bind("cmd.io_run", [c] {
        DirectCommands::Run(*c);
        Reload(*c);
    });
    commands.bind("cmd.io_save", [c] { save(*c); });
    commands.bind("cmd.io_reload", [c] { Reload(*c); });
}

} // namespace IoCommands
