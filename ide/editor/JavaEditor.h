#pragma once

#include "editor/JavaTokenizer.h"

#include <QStringList>
#include <Qsci/qsciscintilla.h>
#include <functional>

class JavaLexer;

// A compile finding shown in the text: a squiggle over [start, end) of a line (bytes), a mark
// in the bookmark margin and a tooltip over both.
struct ProblemMark {
    int line = 0; // from 0
    int start = 0;
    int end = 0;
    bool warning = false;
    QString tip;
};
class QListWidget;
class QMenu;

// The source editor. Its text is bytes: what a file holds reaches the editor unchanged and
// comes back unchanged, even when it is not valid UTF-8 (a cp1251 file must survive until
// the pupil converts it).
class JavaEditor : public QsciScintilla {
    Q_OBJECT
public:
    explicit JavaEditor(QWidget* parent = nullptr);

    QByteArray bytes() const;
    // Replaces the whole text, as opening a file does: no undo history, no change bars, and
    // the text counts as unmodified.
    void setBytes(const QByteArray& bytes);
    // Puts in a text that no file holds (a recovered copy): like setBytes, but it counts as
    // modified until it is saved, whatever is undone.
    void setUnsavedBytes(const QByteArray& bytes);
    // Replaces the whole text as one edit the pupil can undo.
    void replaceAllBytes(const QByteArray& bytes);
    QStringList textLines() const;

    int fontPointSize() const { return m_font.pointSize(); }
    void stepFontSize(int delta);

    // Writes the text to path with every line ended by LF (see TextFiles::withLineFeeds) and
    // marks its lines saved: the one way the pupil's source is saved. Throws CommandError.
    void saveTo(const QString& path);
    // The text as it now is was saved: the change bars of modified lines turn from "modified"
    // to "saved", and undoing or redoing back to this text counts as unmodified.
    void markSaved();
    // The text differs from what was last loaded or saved.
    bool isTextModified() const;
    bool lineMarkedModified(int line) const;
    bool lineMarkedSaved(int line) const;

    // Replaces the compile findings shown; an empty list removes them.
    void setProblemMarks(const QList<ProblemMark>& marks);
    int problemMarkCount() const { return m_problemTips.size(); }
    // Where mark i is now (edits since it was set move it along); false when it is gone.
    bool problemMarkPlace(int index, int* line, int* index0) const;
    bool lineHasProblemMark(int line, bool warning) const;
    // What the tooltip shows over a place in the text ('' where no squiggle lies), and over a
    // line's margin mark (the tips of all its marks, one per line).
    QString problemTipAt(long position) const;
    QString problemTipsOfLine(int line) const;

    // Selects a line's text (line from 0) without its indentation and line end, scrolls to
    // it and takes the focus: the place a message about that line points at. A line past
    // the end does nothing.
    void showLine(int line);

    // The menu a right click opens, asked for at the first click: made at start, its entries
    // cost the start memory for a menu most pupils open late, if ever.
    void setContextMenu(std::function<QMenu*()> menu) { m_contextMenu = std::move(menu); }
    void setCompletionWords(const QStringList& words) { m_completionWords = words; }
    const QStringList& completionWords() const { return m_completionWords; }
    // Ctrl+Space: completes the word left of the caret from the completion words.
    void showCompletion();
    // The open completion popup, or nullptr.
    QListWidget* completionPopup() const;

    // Typing an opening bracket or quote puts its closer in too (see TypingRules).
    void setAutoClose(bool on);
    bool autoClose() const { return m_autoClose; }

signals:
    // The whole text is about to be replaced, as opening a file does: the last moment the old
    // text is there (a step-by-step run that holds it read-only ends here).
    void aboutToLoad();
    // The whole text was replaced, as opening a file does.
    void bytesLoaded();
    void textModifiedChanged(bool modified);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void load(const QByteArray& bytes, bool unsavedCopy);
    void applyFont();
    void setUpProblemMarks();
    void onDwellStart(int position, int x, int y);
    void setUpMargins();
    void setUpSelection();
    void updateLineNumberWidth();
    void onModified(int position, int type, const char* text, int length, int linesAdded);
    void onCaretMoved(int line);
    void updateModified();
    void frameSelection();
    void trimTrailingBlanks(int line);
    int smartTabWidth() const;
    QByteArray lineUpToCaret(long* lineStart) const;
    void followWordInCompletion(int previousRow);
    void onCompletionChosen(const char* entry, int method);
    void insertCompletion(const QByteArray& entry, bool replaceRightPart);
    void setUpTypingRules();
    bool typeWithRules(QKeyEvent* event);
    bool breakLine();
    bool reindentClosingBrace();
    bool insertPair(char typed);
    bool stepOverCloser(char typed);
    bool stepOverClosingLine();
    bool removePair();
    bool isAutoCloserAt(long position) const;
    void forgetAutoClosers(long position, long length);
    QByteArray lineBytes(int line) const;
    JavaLineState lineStartState(int line);

    JavaLexer* m_lexer;
    QFont m_font;
    std::function<QMenu*()> m_contextMenu;
    QStringList m_completionWords;
    QStringList m_problemTips;
    QList<int> m_problemHandles; // margin marker handles, by mark
    QList<int> m_problemColumns; // byte offset of each squiggle in its line
    bool m_loading = false;
    bool m_trimming = false;
    bool m_unsavedCopy = false; // holds a recovered text that no file holds
    bool m_modified = false;    // as last announced by textModifiedChanged
    bool m_autoClose = false;
    int m_editedLine = -1; // the line the pupil last typed in; trimmed when the caret leaves it
    Qt::KeyboardModifiers m_lastKeyModifiers; // Shift on the key that accepts a completion
};
