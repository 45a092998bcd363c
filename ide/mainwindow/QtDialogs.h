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
    QString chooseFolder(const QString& folder) override;
    void message(const QString& text) override;
    bool ask(const QString& text, const QString& yes, const QString& no) override;
    int ask(const QString& text, const QStringList& answers) override;
    QString askText(const QString& prompt, const QString& text) override;
    UnsavedAnswer askToSaveChanges(const QString& question) override;
    bool askToRestore(const QString& question) override;
};
