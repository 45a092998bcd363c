#include "io/IoCommands.h"

#include "app/Environment.h"
#include "app/TextFiles.h"
#include "commands/CommandContext.h"
#include "commands/CommandMap.h"
#include "commands/Dialogs.h"
#include "io/DataFiles.h"
#include "io/IoPanel.h"
#include "io/IoTexts.h"
#include "run/DirectCommands.h"

#include <QAction>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>

namespace IoCommands {

namespace {

// The data files stay with the file last opened, also after "save as" elsewhere: the pupil
// keeps one set of test data while trying copies of a program.
QString dataFile(const CommandContext& c, const char* name) {
    return c.session.editing.ActiveDir + QString::fromUtf8(name);
}

QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

void clear(IoPanel& panel, QPlainTextEdit& page) {
    page.clear();
    page.document()->setModified(false);
    panel.setCutFileSize(&page, -1);
}

void load(IoPanel& panel, QPlainTextEdit& page, const QString& path) {
    if (!QFileInfo::exists(path))
        return;
    const DataFiles::Page shown = DataFiles::Read(path);
    page.setPlainText(shown.text);
    page.document()->setModified(false);
    panel.setCutFileSize(&page, shown.cut ? shown.fileSize : -1);
}

// A page that shows only the beginning of its file would cut the file when written: it is
// written only when the pupil has changed it and agrees.
bool mayWrite(CommandContext& c, const QPlainTextEdit& page, const char* name) {
    const qint64 fileSize = c.ioPanel.cutFileSize(&page);
    if (fileSize < 0)
        return true;
    if (!page.document()->isModified())
        return false;
    return c.dialogs.ask(
        text(IoTexts::kCutSaveQuestion).arg(text(name), DataFiles::SizeText(fileSize)),
        text(IoTexts::kCutSaveYes), text(IoTexts::kCutSaveNo));
}

void write(CommandContext& c, QPlainTextEdit& page, const char* name) {
    QStringList lines = TextFiles::splitLines(page.toPlainText());
    const qint64 cutFileSize = c.ioPanel.cutFileSize(&page);
    const bool noticeShown =
        cutFileSize >= 0 && !lines.isEmpty() &&
        lines.last() == DataFiles::CutNotice(DataFiles::kShownBytes, cutFileSize);
    if (noticeShown)
        lines.removeLast();
    TextFiles::writeLines(dataFile(c, name), lines);
    if (cutFileSize < 0)
        return;
    // The file now holds just what the page shows: the notice is no longer true.
    if (noticeShown) {
        QTextCursor cursor(page.document()->lastBlock());
        cursor.movePosition(QTextCursor::PreviousCharacter);
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    page.document()->setModified(false);
    c.ioPanel.setCutFileSize(&page, -1);
}

void save(CommandContext& c) {
    QPlainTextEdit& input = *c.ioPanel.input();
    QPlainTextEdit& output = *c.ioPanel.output();
    // Both questions come before any write, so no answer is asked after a file has changed.
    const bool writeInput = mayWrite(c, input, IoTexts::kInputFile);
    const bool writeOutput = mayWrite(c, output, IoTexts::kOutputFile);
    // A failure stops here, so output.txt is never written when input.txt could not be.
    if (writeInput)
        write(c, input, IoTexts::kInputFile);
    if (writeOutput)
        write(c, output, IoTexts::kOutputFile);
}

QString testData(CommandContext& c, const QPlainTextEdit& page, const char* name) {
    if (c.ioPanel.cutFileSize(&page) < 0)
        return page.toPlainText();
    return QString::fromUtf8(TextFiles::readBytes(dataFile(c, name)));
}

} // namespace

std::pair<QString, QString> TestData(CommandContext& c) {
    return {testData(c, *c.ioPanel.input(), IoTexts::kInputFile),
            testData(c, *c.ioPanel.output(), IoTexts::kOutputFile)};
}

void Reload(CommandContext& c) {
    clear(c.ioPanel, *c.ioPanel.output());
    clear(c.ioPanel, *c.ioPanel.input());
    load(c.ioPanel, *c.ioPanel.output(), dataFile(c, IoTexts::kOutputFile));
    load(c.ioPanel, *c.ioPanel.input(), dataFile(c, IoTexts::kInputFile));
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
