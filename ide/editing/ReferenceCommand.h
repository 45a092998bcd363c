#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

struct CheckAnswer;
class CommandMap;
struct CommandContext;
class ErrorCheck;
class ReferenceBook;
class ReferencePanel;
class QWidget;

// "Справка" → "Справка по имени" (F1): asks the compile checker what the name at the caret
// means (the class and member javac resolved it to) and shows that member's Russian page in
// the panel "Справка" beside the editor. The panel is made on the first F1, so the reference
// costs nothing before it is asked for. Nothing waits: the answer comes as a signal.
class ReferenceCommand : public QObject {
    Q_OBJECT
public:
    // place puts the new panel beside the editor.
    ReferenceCommand(CommandMap& commands, CommandContext& context, ErrorCheck& check,
                     std::function<void(QWidget*)> place, QObject* parent = nullptr);
    ~ReferenceCommand() override;

    void start();
    ReferencePanel* panel() const { return m_panel; }
    // The reference, made on the first question; the completion list's descriptions come
    // from the same book (describeHtml).
    ReferenceBook& book();
    // The short page of a member for the completion list's side area; '' without one.
    QString describeHtml(const QString& owner, const QString& member,
                         const QStringList& parameterTypes);
    // The slot of the checker's requests that F1 uses, beside the error list's, the tests'
    // and rename's.
    static constexpr int kCheckerSlot = 6;

signals:
    // The answer to the request sent last was dealt with (shown, or said why not).
    void finished();

private:
    void onAnswer(const CheckAnswer& answer);
    void onUnavailable(const QString& reason, int id);
    void say(const QString& text);

    CommandContext& m_context;
    ErrorCheck& m_check;
    std::function<void(QWidget*)> m_place;
    ReferencePanel* m_panel = nullptr;
    std::unique_ptr<ReferenceBook> m_book;
    int m_requestId = 0;
    QString m_word; // the name under the caret when F1 was pressed
};
