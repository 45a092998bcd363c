#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

struct CheckAnswer;
class ErrorCheck;
class CommandMap;
struct CommandContext;

// "Правка" → "Переименовать…" (F2): renames the symbol whose name is under the caret, its
// declaration and every use, as found by the compile checker in javac's own trees; one step to
// undo. The checker answers in the background, twice: first whether the symbol can be renamed
// at all (so the pupil is not asked for a name that cannot be used), then, with the new name,
// its places. A refusal is said in the message pane and changes nothing.
class RenameCommand : public QObject {
    Q_OBJECT
public:
    RenameCommand(CommandMap& commands, CommandContext& context, ErrorCheck& check,
                  QObject* parent = nullptr);

    void start();
    // The slot of the checker's requests that rename uses, beside the error list's and the
    // tests'.
    static constexpr int kCheckerSlot = 3;

signals:
    // The answer to the request sent last was dealt with (renamed, refused or failed).
    void finished();

private:
    void send(const QString& newName);
    void askAndSend();
    void onAnswer(const CheckAnswer& answer);
    void rename(const CheckAnswer& answer);
    void onUnavailable(const QString& reason, int id);
    void say(const QString& text);
    void refuse(const QString& reason, const QString& symbol);

    CommandContext& m_context;
    ErrorCheck& m_check;
    int m_requestId = 0;
    bool m_probing = false; // the request asks only whether the symbol can be renamed
    int m_nameAt = 0;       // byte offset of the name in m_sentText
    QByteArray m_sentText;
    QString m_oldName;
    QString m_newName;
};
