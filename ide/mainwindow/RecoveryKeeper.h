#pragma once

#include "app/RecoveryCopy.h"

#include <QObject>
#include <QTimer>
#include <optional>

class Dialogs;
class JavaEditor;
struct Session;

// Keeps a copy of the editor's modified text in the user's state folder: written at most
// kDelay after a change, from the event loop, and removed as soon as the text is saved or
// loaded again. The copy also names ActiveFile, so a restored text goes back to its file.
class RecoveryKeeper : public QObject {
    Q_OBJECT
public:
    static constexpr int kDelayMs = 1500; // with the timer's slack still within two seconds

    RecoveryKeeper(const Session& session, JavaEditor& editor);
    // An editor torn down without a normal close (the error dialog's "Завершить программу")
    // leaves its latest text behind.
    ~RecoveryKeeper() override;

    // At start-up: offers, newest first, each copy whose editor no longer runs. "Удалить"
    // removes it and goes on to the next; "Восстановить" returns it, the rest stay for later.
    std::optional<Recovery::LeftCopy> offerLeftCopies(Dialogs& dialogs) const;
    // Once the restored text is in the editor: this editor's own copy replaces the old one.
    void takeOver(const Recovery::LeftCopy& left);

    // The pupil chose to throw the text away: the copy goes until the text changes again.
    void dropCopy();
    // Writes the copy now when there is a change not yet written.
    void writePending();

    QString copyPath() const { return m_path; }

signals:
    // A copy could not be written, so the text is not being kept; sent once until a copy is
    // written again. folder is where copies go.
    void copyNotWritten(const QString& folder);

private:
    void writeNow();
    void removeCopy();

    const Session& m_session;
    JavaEditor& m_editor;
    QTimer m_timer;
    QString m_folder;
    QString m_path;         // known from the first write on
    bool m_written = false; // a copy of ours is on disk
    bool m_dropped = false;
    bool m_failureTold = false;
    int m_number;
};
