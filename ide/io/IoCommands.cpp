#include "io/IoCommands.h"

#include "app/Environment.h"
#include "app/TextFiles.h"
#include "commands/CommandContext.h"
#include "commands/CommandMap.h"
#include "commands/Dialogs.h"
#include "commands/SourceSaving.h"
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

// A data file can be many megabytes (a program that printed in a loop); one bigger than a page
// shows is told apart by size and time, not read whole at every reload.
FileStamp stampOf(const QString& path) {
    return StampOf(path, DataFiles::kShownBytes);
}

void clear(IoPanel& panel, QPlainTextEdit& page) {
    page.clear();
    page.document()->setModified(false);
    panel.setCutFileSize(&page, -1);
    panel.setLoadedFile(&page, FileStamp());
}

void load(IoPanel& panel, QPlainTextEdit& page, const QString& path) {
    // Stamped before it is read: a change while it is read shows at the next save.
    panel.setLoadedFile(&page, stampOf(path));
    if (!QFileInfo::exists(path))
        return;
    const DataFiles::Page shown = DataFiles::Read(path);
    page.setPlainText(shown.text);
    page.document()->setModified(false);
    panel.setCutFileSize(&page, shown.cut ? shown.fileSize : -1);
}

enum class PageSave { Write, Keep, Stop };

// A page the pupil has not changed is never written: its file keeps its exact bytes (a
// cp1251 file with CR LF would not survive the trip through the page) and a missing file
// stays missing. A page that shows only the beginning of its file would cut the file when
// written: the pupil agrees first. A file changed on disk since the page was loaded (by the
// pupil's program, another editor) is not overwritten unasked.
PageSave mayWrite(CommandContext& c, QPlainTextEdit& page, const char* name) {
    if (!page.document()->isModified())
        return PageSave::Keep;
    const qint64 fileSize = c.ioPanel.cutFileSize(&page);
    if (fileSize >= 0 &&
        !c.dialogs.ask(
            text(IoTexts::kCutSaveQuestion).arg(text(name), DataFiles::SizeText(fileSize)),
            text(IoTexts::kCutSaveYes), text(IoTexts::kCutSaveNo)))
        return PageSave::Keep;
    const QString path = dataFile(c, name);
    const FileStamp loaded = c.ioPanel.loadedFile(&page);
    if (loaded.path != path || !ChangedSince(loaded, stampOf(path)))
        return PageSave::Write;
    switch (SourceSaving::AskAboutChangedFile(c.dialogs, path)) {
    case SourceSaving::ChangedFileAnswer::Overwrite:
        return PageSave::Write;
    case SourceSaving::ChangedFileAnswer::LoadFromDisk:
        clear(c.ioPanel, page);
        load(c.ioPanel, page, path);
        return PageSave::Keep;
    case SourceSaving::ChangedFileAnswer::Cancel:
        break;
    }
    return PageSave::Stop;
}

// The line of a cut page that holds the notice: the last that begins with it, since the
// pupil may have typed after it, on its line or below; -1 when the pupil removed it.
int noticeLine(const QStringList& lines, const QString& notice) {
    for (int i = int(lines.size()) - 1; i >= 0; --i)
        if (lines[i].startsWith(notice))
            return i;
    return -1;
}

// Takes the notice off the page once the file holds just what the page shows: it is no
// longer true. A line that held only the notice goes with its line break.
void removeNotice(QPlainTextEdit& page, int line, int length) {
    const QTextBlock block = page.document()->findBlockByNumber(line);
    QTextCursor cursor(block);
    if (block.length() - 1 > length) {
        cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor, length);
    } else if (block.next().isValid()) {
        cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
    } else {
        cursor.movePosition(QTextCursor::PreviousCharacter);
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    }
    cursor.removeSelectedText();
}

void write(CommandContext& c, QPlainTextEdit& page, const char* name) {
    QStringList lines = TextFiles::splitLines(page.toPlainText());
    const qint64 cutFileSize = c.ioPanel.cutFileSize(&page);
    const QString notice =
        cutFileSize >= 0 ? DataFiles::CutNotice(DataFiles::kShownBytes, cutFileSize) : QString();
    const int at = cutFileSize >= 0 ? noticeLine(lines, notice) : -1;
    if (at >= 0) {
        lines[at].remove(0, notice.size());
        if (lines[at].isEmpty())
            lines.removeAt(at);
    }
    const QString path = dataFile(c, name);
    TextFiles::writeLines(path, lines);
    if (at >= 0)
        removeNotice(page, at, int(notice.size()));
    page.document()->setModified(false);
    c.ioPanel.setCutFileSize(&page, -1);
    c.ioPanel.setLoadedFile(&page, stampOf(path));
}

void save(CommandContext& c) {
    QPlainTextEdit& input = *c.ioPanel.input();
    QPlainTextEdit& output = *c.ioPanel.output();
    // Both questions come before any write, so no answer is asked after a file has changed.
    const PageSave inputSave = mayWrite(c, input, IoTexts::kInputFile);
    if (inputSave == PageSave::Stop)
        return;
    const PageSave outputSave = mayWrite(c, output, IoTexts::kOutputFile);
    if (outputSave == PageSave::Stop)
        return;
    // A failure stops here, so output.txt is never written when input.txt could not be.
    if (inputSave == PageSave::Write)
        write(c, input, IoTexts::kInputFile);
    if (outputSave == PageSave::Write)
        write(c, output, IoTexts::kOutputFile);
}

TestPage testData(CommandContext& c, const QPlainTextEdit& page, const char* name) {
    if (c.ioPanel.cutFileSize(&page) < 0)
        return {page.toPlainText(), {}};
    return {{}, dataFile(c, name)};
}

} // namespace

std::pair<TestPage, TestPage> TestData(CommandContext& c) {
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
    // A run pressed while the compile goes on starts once it has ended, so it runs the class
    // just compiled. The run is not waited for: this reload shows the files as they were
    // before it.
    commands.bind("cmd.io_run", [c, &commands] {
        DirectCommands::WhenCompiled([c, &commands] {
            commands.run([c] {
                DirectCommands::Run(*c);
                Reload(*c);
            });
        });
    });
    commands.bind("cmd.io_save", [c] { save(*c); });
    commands.bind("cmd.io_reload", [c] { Reload(*c); });
}

} // namespace IoCommands
