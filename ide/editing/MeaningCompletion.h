#pragma once

#include "check/CheckProtocol.h"
#include "editing/CompletionList.h"

#include <QByteArray>
#include <QHash>
#include <QObject>

class CommandMap;
class ErrorCheck;
class JavaEditor;
class ParameterHint;
struct CommandContext;

// Completion by meaning, beside the word list of Ctrl+Space: typing "." after a value or a
// class opens the list of its members, Ctrl+Shift+Space (or three letters of a name, when
// "Подсказывать имена при наборе" is on) the names visible at the caret, and "(" of a call the
// tip with its parameters. The names come from the compile checker's members request; the
// typed letters filter them here, never waiting for the checker. Answers are kept by their
// text and place, so asking again about an unchanged text costs no request.
class MeaningCompletion : public QObject {
    Q_OBJECT
public:
    MeaningCompletion(CommandMap& commands, CommandContext& context, ErrorCheck& check,
                      QObject* parent = nullptr);

    // Where the description beside each entry comes from (see CompletionList::Describe).
    void setDescribe(CompletionList::Describe describe);
    void setNamesWhileTyping(bool on) { m_namesWhileTyping = on; }

    // The list and the tip are made when first shown: a session that never completes a name
    // keeps neither, nor the item-view and rich-text code they bring in at start.
    CompletionList* list();
    ParameterHint* hint();
    // The slot of the checker's requests, beside the error list's, the tests' and rename's.
    static constexpr int kCheckerSlot = 4;

    // Opens the list of the members of what stands left of the dot before the caret.
    void completeMembers();
    // Opens the list of the names visible at the caret.
    void completeNames();
    // Shows the tip of the call the caret is in.
    void showParameterHints();

signals:
    // A list or a tip was shown, or the answer had nothing to show: for tests and benchmarks.
    void shown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Pending {
        int id = 0;
        QString mode;
        int at = 0; // the place asked about
        QByteArray text;
    };
    void ask(const QString& mode, int at, int anchor);
    void onAnswer(const CheckAnswer& answer);
    void present(const QString& mode, int anchor, const QList<MemberEntry>& entries);
    void onCharAdded(int character);
    void onCaretMoved();
    // The tip follows the caret through the call's arguments, and closes with its ")".
    void followCall();
    void refilter();
    void accept(int index);
    void closeList();
    void closeHint();
    void place(QWidget* popup, int position);
    QByteArray textBefore(int position) const;
    int caret() const;

    CommandContext& m_context;
    ErrorCheck& m_check;
    JavaEditor& m_editor;
    CompletionList* m_list = nullptr;
    ParameterHint* m_hint = nullptr;
    CompletionList::Describe m_describe;
    bool m_namesWhileTyping = false;
    Pending m_pending;
    int m_pendingAnchor = -1;
    QHash<QByteArray, QList<MemberEntry>> m_answers; // by mode, place and text
    QList<MemberEntry> m_offered;                    // what the list filters
    QList<int> m_shownOrder; // the offered entries the list shows, in its order
    int m_anchor = -1;       // where the name being completed starts; -1: no list
    int m_hintBracket = -1;  // the "(" of the call the tip is for; -1: no tip
};
