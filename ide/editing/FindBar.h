#pragma once

#include "editing/TextSearch.h"

#include <QFrame>

class JavaEditor;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The find and replace bar under the editor. Not a dialog: the pupil types on in the text
// while it stays open. Typing in "Найти" finds as it goes and marks every match; Enter goes to
// the next, Shift+Enter to the previous, round past either end; Escape, in the bar or in the
// text, closes it and gives the keyboard back to the editor at the place found.
class FindBar : public QFrame {
    Q_OBJECT
public:
    explicit FindBar(JavaEditor& editor, QWidget* parent = nullptr);

    // Shows the bar, with "Заменить на" when replace is true and the text may be changed.
    // A selection within one line becomes the text to find.
    void open(bool replace);
    void close();
    void findNext();
    void findPrevious();
    void replaceOne();
    void replaceAll();

    QLineEdit* findField() const { return m_find; }
    QLineEdit* replaceField() const { return m_replace; }
    QCheckBox* matchCaseBox() const { return m_matchCase; }
    QCheckBox* wholeWordBox() const { return m_wholeWord; }
    QLabel* resultLabel() const { return m_result; }
    int matchCount() const { return int(m_matches.size()); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void search();
    void refresh();
    void markShown();
    void followReadOnly();
    void step(bool forward);
    void show(int index, const char* wrapped);
    int matchAt(long start, long end) const;
    SearchOptions options() const;

    JavaEditor& m_editor;
    QLineEdit* m_find;
    QLineEdit* m_replace;
    QCheckBox* m_matchCase;
    QCheckBox* m_wholeWord;
    QPushButton* m_replaceButton;
    QPushButton* m_replaceAllButton;
    QWidget* m_replaceRow;
    QLabel* m_replaceLabel;
    QLabel* m_result;
    std::vector<TextMatch> m_matches;
    long m_origin = 0;    // where finding as one types starts from
    bool m_stale = false; // the text changed since the matches were found
};
