#pragma once

#include "commands/Dialogs.h"

// The dialogs of a benchmark's main window: nothing may ask the pupil a question. An error is
// remembered, and ends the benchmark; a folder to choose is the one given.
class SilentDialogs : public Dialogs {
public:
    bool continueAfterError(const QString& text) override {
        error = text;
        return true;
    }
    QString openFile(const QString&) override { return {}; }
    QString saveFile(const QString&, const QString&, const QString&) override { return {}; }
    QString chooseFile(const QString&, const QString&) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return folderToChoose; }
    void message(const QString& text) override { lastMessage = text; }
    bool ask(const QString&, const QString&, const QString&) override { return false; }
    int ask(const QString&, const QStringList& answers) override { return answers.size() - 1; }
    std::optional<QString> askText(const QString&, const QString&) override { return {}; }
    UnsavedAnswer askToSaveChanges(const QString&) override { return unsaved; }
    bool askToRestore(const QString&) override { return false; }

    QString error;
    QString lastMessage;
    QString folderToChoose;
    UnsavedAnswer unsaved = UnsavedAnswer::Cancel;
};
