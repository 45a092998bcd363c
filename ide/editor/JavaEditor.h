#pragma once

#include <QStringList>
#include <Qsci/qsciscintilla.h>

class JavaLexer;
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

    // The text as it now is was saved: the change bars of modified lines turn from "modified"
    // to "saved", and undoing or redoing back to this text counts as unmodified.
    void markSaved();
    // The text differs from what was last loaded or saved.
    bool isTextModified() const;
    bool lineMarkedModified(int line) const;
    bool lineMarkedSaved(int line) const;

    void setContextMenu(QMenu* menu) { m_contextMenu = menu; }
    void setCompletionWords(const QStringList& words) { m_completionWords = words; }
    const QStringList& completionWords() const { return m_completionWords; }
    // Ctrl+Space: completes the word left of the caret from the completion words.
    void showCompletion();
    // The open completion popup, or nullptr.
    QListWidget* completionPopup() const;

signals:
    void textModifiedChanged(bool modified);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void load(const QByteArray& bytes, bool unsavedCopy);
    void applyFont();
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

    JavaLexer* m_lexer;
    QFont m_font;
    QMenu* m_contextMenu = nullptr;
    QStringList m_completionWords;
    bool m_loading = false;
    bool m_trimming = false;
    bool m_unsavedCopy = false; // holds a recovered text that no file holds
    bool m_modified = false;    // as last announced by textModifiedChanged
    int m_editedLine = -1; // the line the pupil last typed in; trimmed when the caret leaves it
    Qt::KeyboardModifiers m_lastKeyModifiers; // Shift on the key that accepts a completion
};
