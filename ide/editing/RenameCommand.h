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
// undo. The checker answers in the background; a refusal is said in the message pane and
// changes nothing.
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
    void onAnswer(const CheckAnswer& answer);
    void onUnavailable(const QString& reason, int id);
    void say(const QString& text);

    CommandContext& m_context;
    ErrorCheck& m_check;
    int m_requestId = 0;
    QByteArray m_sentText;
    QString m_oldName;
    QString m_newName;
};
