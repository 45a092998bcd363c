/*
 * Puts Qt dialogs behind the Dialogs interface, so commands that hold a Dialogs reference can ask,
 * report and choose files without naming this class.
 */
#pragma once

#include "commands/Dialogs.h"

// The real dialogs: Qt's own, non-native, so they look and behave the same on every desktop.
class QtDialogs : public Dialogs {
public:
    bool continueAfterError(const QString& text) override;
    QString openFile(const QString& filter) override;
    QString saveFile(const QString& filter, const QString& defaultSuffix,
                     const QString& proposedName) override;
    QString chooseFile(const QString& filter, const QString& folder) override;
    // A default argument follows the static type: a call through Dialogs uses the title default
    // declared there, not this one.
    QString chooseFolder(const QString& folder, const QString& title = QString()) override;
    QString chooseNewFolder(const QString& folder, const QString& title) override;
    void message(const QString& text) override;
    bool ask(const QString& text, const QString& yes, const QString& no) override;
    int ask(const QString& text, const QStringList& answers) override;
    std::optional<QString> askText(const QString& text, const QString& value) override;
    UnsavedAnswer askToSaveChanges(const QString& question) override;
    // RecoveryKeeper restores on true; on false it deletes the copy.
    bool askToRestore(const QString& question) override;
};
