#include "editing/EditingCommands.h"

#include "app/Environment.h"
#include "commands/CommandContext.h"
#include "commands/CommandMap.h"
#include "editing/CommentToggle.h"
#include "editing/FindBar.h"
#include "editing/GotoLineBar.h"
#include "editing/PositionStatus.h"
#include "editing/RecentFiles.h"
#include "editing/RecentFilesMenu.h"
#include "editor/JavaEditor.h"

#include <QAction>
#include <QFileInfo>
#include <QMainWindow>
#include <QStatusBar>
#include <QTimer>

namespace {
constexpr int kRememberStartFileMs = 500;
}

EditingCommands::EditingCommands(CommandMap& commands, CommandContext& context, QMenu& recentMenu,
                                 std::function<void(QWidget*)> placeBar,
                                 std::function<void(const QString&)> open)
    : QObject(&context.window), m_context(context), m_placeBar(std::move(placeBar)),
      m_status(new PositionStatus(*context.window.statusBar(), context.editor)),
      m_recent(new RecentFilesMenu(recentMenu, [this, open = std::move(open)](const QString& path) {
          open(path);
          if (m_context.session.editing.ActiveFile == path)
              RecentFiles::Remember(path);
      })) {
    commands.bind("cmd.find", [this] { findBarMade().open(false); });
    commands.bind("cmd.replace", [this] { findBarMade().open(true); });
    // With nothing to find yet, the next and previous match are asked for first.
    commands.bind("cmd.find_next", [this] {
        if (m_findBar && m_findBar->isVisible())
            m_findBar->findNext();
        else
            findBarMade().open(false);
    });
    commands.bind("cmd.find_previous", [this] {
        if (m_findBar && m_findBar->isVisible())
            m_findBar->findPrevious();
        else
            findBarMade().open(false);
    });
    commands.bind("cmd.goto_line", [this] {
        if (!m_gotoLine) {
            m_gotoLine = new GotoLineBar(m_context.editor);
            m_placeBar(m_gotoLine);
        }
        // One bar at a time under the text.
        if (m_findBar && m_findBar->isVisible())
            m_findBar->close();
        m_gotoLine->open();
    });
    commands.bind("cmd.toggle_comment", [this] { toggleComment(); });

    for (const char* id : {"cmd.open", "cmd.save", "cmd.save_as", "cmd.starter"})
        connect(commands.action(id), &QAction::triggered, this, [this] { rememberActiveFile(); });
    // The file the editor started with counts as opened; kept a little after the window is up,
    // so that the start-up does not wait for the settings file.
    QTimer::singleShot(kRememberStartFileMs, this, &EditingCommands::rememberActiveFile);
}

FindBar& EditingCommands::findBarMade() {
    if (!m_findBar) {
        m_findBar = new FindBar(m_context.editor);
        m_placeBar(m_findBar);
    }
    if (m_gotoLine)
        m_gotoLine->hide();
    return *m_findBar;
}

void EditingCommands::rememberActiveFile() {
    const QString& file = m_context.session.editing.ActiveFile;
    if (!file.isEmpty() && QFileInfo(file).isFile())
        RecentFiles::Remember(file);
}

void EditingCommands::toggleComment() {
    JavaEditor& editor = m_context.editor;
    if (editor.isReadOnly())
        return;
    const long start = editor.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
    const long end = editor.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND);
    const int first = int(editor.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, start));
    int last = int(editor.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, end));
    // A selection of whole lines ends at the start of the next one, which it does not hold.
    if (last > first && editor.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, last) == end)
        --last;
    QList<QByteArray> lines;
    const QByteArray text = editor.bytes();
    for (int line = first; line <= last; ++line) {
        const long from = editor.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
        const long to = editor.SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, line);
        lines << text.mid(from, to - from);
    }
    const std::vector<LineChange> changes = CommentToggle::Toggle(lines, editor.tabWidth());
    if (changes.empty())
        return;
    // The selection is put back over the same characters: the component's own tracking
    // drops it when text goes in at one of its ends.
    long anchor = editor.SendScintilla(QsciScintillaBase::SCI_GETANCHOR);
    long caret = editor.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    editor.SendScintilla(QsciScintillaBase::SCI_BEGINUNDOACTION);
    // Last line first, so that each change leaves the positions of the lines above alone.
    for (auto change = changes.rbegin(); change != changes.rend(); ++change) {
        const long at =
            editor.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, first + change->line) +
            change->column;
        for (long* place : {&anchor, &caret}) {
            if (*place >= at + change->removed)
                *place += change->inserted.size() - change->removed;
            else if (*place > at)
                *place = at + change->inserted.size();
        }
        if (change->removed > 0)
            editor.SendScintilla(QsciScintillaBase::SCI_DELETERANGE, at, change->removed);
        if (!change->inserted.isEmpty())
            editor.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, at,
                                 change->inserted.constData());
    }
    editor.SendScintilla(QsciScintillaBase::SCI_ENDUNDOACTION);
    editor.SendScintilla(QsciScintillaBase::SCI_SETSEL, anchor, caret);
}
