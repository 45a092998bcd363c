#pragma once

#include "check/CheckProtocol.h"

#include <QFrame>
#include <functional>

class QListWidget;
class QTextBrowser;

// The list of names by meaning: the entries that match the typed letters on the left, and
// beside them what the selected one is. It never takes the keyboard: the editor keeps typing,
// and the controller moves the selection. A window of its own, so that it may reach past the
// editor's edges.
class CompletionList : public QFrame {
    Q_OBJECT
public:
    // The description of a class's member, as HTML, or '' when there is none: the class's
    // binary name, the member's name ('' for the class itself, "<init>" for a constructor)
    // and the erased parameter types of a method.
    using Describe = std::function<QString(const QString& owner, const QString& member,
                                           const QStringList& parameterTypes)>;

    explicit CompletionList(QWidget* parent = nullptr);

    void setDescribe(Describe describe) { m_describe = std::move(describe); }
    // Shows these entries, in this order, the first selected.
    void setEntries(const QList<MemberEntry>& entries);
    const QList<MemberEntry>& entries() const { return m_entries; }
    int currentIndex() const;
    void moveSelection(int rows);
    QListWidget* list() const { return m_list; }
    QTextBrowser* side() const { return m_side; }

signals:
    void chosen(int index);

private:
    void describeCurrent();

    QListWidget* m_list;
    QTextBrowser* m_side;
    QList<MemberEntry> m_entries;
    Describe m_describe;
};
