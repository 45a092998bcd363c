#pragma once

#include "mainwindow/Dialogs.h"

#include <QStringList>

// Answers the main window's questions from a script and records what was asked.
class ScriptedDialogs : public Dialogs {
public:
    struct SaveQuestion {
        QString filter, defaultSuffix, proposedName;
    };
    struct ChooseQuestion {
        QString filter, folder;
    };

    bool continueAfterError(const QString& text) override {
        errors << text;
        return goOnAfterError;
    }
    QString openFile(const QString& filter) override {
        openFilters << filter;
        return fileToOpen;
    }
    QString saveFile(const QString& filter, const QString& defaultSuffix,
                     const QString& proposedName) override {
        saveQuestions.push_back({filter, defaultSuffix, proposedName});
        return fileToSave;
    }
    QString chooseFile(const QString& filter, const QString& folder) override {
        chooseFileQuestions.push_back({filter, folder});
        return fileToChoose;
    }
    QString chooseFolder(const QString& folder) override {
        chooseFolderStarts << folder;
        return folderToChoose;
    }
    void message(const QString& text) override { messages << text; }
    UnsavedAnswer askToSaveChanges(const QString& question) override {
        saveChangesQuestions << question;
        return unsavedAnswer;
    }
    bool askToRestore(const QString& question) override {
        restoreQuestions << question;
        return restore;
    }

    bool goOnAfterError = true;
    QString fileToOpen;     // '' answers with Cancel
    QString fileToSave;     // '' answers with Cancel
    QString fileToChoose;   // '' answers with Cancel
    QString folderToChoose; // '' answers with Cancel
    // "Не сохранять": commands go on as they do with text that was never changed.
    UnsavedAnswer unsavedAnswer = UnsavedAnswer::Discard;
    bool restore = false; // "Удалить"

    QStringList errors;
    QStringList openFilters;
    std::vector<SaveQuestion> saveQuestions;
    QStringList messages;
    std::vector<ChooseQuestion> chooseFileQuestions;
    QStringList chooseFolderStarts;
    QStringList saveChangesQuestions;
    QStringList restoreQuestions;
};
